#include "game/DiscPassGame.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/CommandLineLimits.h"
#include "disc/RegisterDisc.h"
#include "game/SandboxPath.h"
#include "game/autoplay/Autoplay.h"
#include "platform/core/Log.h"
#include "platform/render/FlickSandbox.h"
#include "ui/RegisterDiscUiTypes.h"

namespace game {

void RegisterDiscPassTypes() {
  RegisterDiscTypes();
  RegisterDiscUiTypes();
}

GameSetup DiscPassGame(DiscPassOptions& options) {
  GameSetup setup;
  setup.name = "discpass";
  setup.title = "Disc Pass";
  setup.organization = "Disc Pass";
  setup.description = "Disc Pass: flick the disc between the other two.";
  setup.version = DP_GAME_VERSION;
  setup.register_types = RegisterDiscPassTypes;
  // The sandbox builds a world of its own; the autoplay reaches the game only as input, which a
  // replay carries.
  setup.replayed_options = {"--sandbox"};
  DiscPassOptions* o = &options;
  setup.add_options = [o](CLI::App& app, GameOptions& common) {
    app.add_flag("--sandbox", o->sandbox, "A ground, walls and three discs to flick with the mouse (tuning)");
    auto* autoplay = app.add_flag("--autoplay", o->autoplay,
                                  "Play every level through pointer input, print one line per level and a summary, then quit");
    app.add_option("--autoplay-overview", o->autoplay_overview,
                   "With the autoplay: picture every level from above into DIR (LevelNN.png) instead of playing")
        ->check(WritableFolder())
        ->excludes(autoplay)
        // The pictures need drawn frames, headless too.
        ->each([&common](const std::string&) { common.draws_pictures = true; });
  };
  setup.start = [o](GameRun& run) -> std::optional<int> {
    if (!run.Options().replay.empty() && (o->autoplay || !o->autoplay_overview.empty())) {
      platform::Log::DiagWarning("--autoplay is left out of a replay: the recording is the run's input");
    } else if (o->autoplay || !o->autoplay_overview.empty()) {
      // Beside any script, before the window's events: its input reaches the frame like a finger's.
      AutoplayOptions autoplay_options;
      autoplay_options.overview_dir = o->autoplay_overview;
      // The level check plays every level too and fails when one is not won.
      autoplay_options.lost_level_fails_run = run.Options().check;
      if (!autoplay_options.overview_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(autoplay_options.overview_dir, ec);
        if (ec) {
          std::fprintf(stderr, "discpass: --autoplay-overview '%s' cannot be created: %s\n",
                       autoplay_options.overview_dir.c_str(), ec.message().c_str());
          return kExitBadStart;
        }
      }
      run.AddSystem(std::make_unique<AutoplaySystem>(autoplay_options));
      run.SetEndsByItself();
    }
    if (o->sandbox) {
      platform::BuildFlickSandbox(run.GetWorld());
      AddSandboxPath(run.GetWorld());
      platform::Log::DiagInfo("physics sandbox: drag a disc back and release to flick it");
      run.SkipBuildList();
    }
    return std::nullopt;
  };
  return setup;
}

}  // namespace game
