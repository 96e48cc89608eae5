#include "game/Game.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {

std::optional<int> ParseCommandLine(int argc, const char* const* argv, GameOptions& out) {
  CLI::App app{"Disc Pass: flick the disc between the other two."};
  app.add_flag("--headless", out.headless, "Run without a window or audio device");
  app.add_option("--frames", out.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--fixed-dt", out.fixed_dt, "Simulate every clock with S seconds per frame (deterministic)")
      ->check(CLI::Range(1e-4, 1.0));
  app.add_option("--seed", out.seed, "Seed of the random generator (default: from the clock)");
  std::string screen;
  app.add_option("--screen", screen, "The game's screen in pixels, WxH (default 1080x1920)");
  app.add_option("--data-dir", out.data_dir, "Where stored settings and analytics are written");
  app.add_option("--assets", out.assets_dir, "The assets folder");
  app.add_option("--log-file", out.log_file, "Also write the log to FILE");
  app.add_option("--input-script", out.input_script, "Play scripted input from FILE")->check(CLI::ExistingFile);
  try {
    app.parse(argc, argv);
    if (!screen.empty()) {
      int w = 0, h = 0;
      char x = 0, extra = 0;
      if (std::sscanf(screen.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 ||
          h < 16 || w > 16384 || h > 16384)
        throw CLI::ValidationError("--screen", "'" + screen + "' is not WxH with sizes from 16 to 16384, e.g. 1080x1920");
      out.screen_width = w;
      out.screen_height = h;
    }
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return std::nullopt;
}

int RunGame(const GameOptions& options) {
  using platform::Log;
  if (!options.log_file.empty()) {
    try {
      Log::AddSink(std::make_unique<platform::FileLogSink>(options.log_file));
      Log::AddSink(std::make_unique<platform::StreamLogSink>(stderr));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "discpass: %s\n", e.what());
      return 2;
    }
  }

  std::unique_ptr<platform::Clock> clock;
  if (options.fixed_dt) {
    clock = std::make_unique<platform::FixedClock>(*options.fixed_dt);
  } else {
    clock = std::make_unique<platform::RealClock>();
  }
  platform::World world(std::move(clock));
  platform::Input::SetScreen({options.screen_width, options.screen_height});

  uint64_t seed = options.seed ? *options.seed
                               : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  platform::Random::Seed(seed);
  Log::DiagInfo("random seed " + std::to_string(seed));

  std::unique_ptr<platform::InputScriptSystem> script;
  if (!options.input_script.empty()) {
    try {
      script = std::make_unique<platform::InputScriptSystem>(platform::InputScript::Load(options.input_script));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "discpass: %s\n", e.what());
      return 2;
    }
    world.AddSystem(*script);
  }

  if (!options.headless) {
    Log::DiagWarning("no window back-end is built yet: running headless");
  }

  std::vector<platform::SceneEntry> scenes;  // filled from the project file once scenes exist
  world.SetBuildList(std::move(scenes));
  if (world.SceneCount() == 0) {
    Log::DiagInfo("the build list is empty: running an empty world");
  } else {
    world.LoadScene(0);
  }

  long long frames = options.frames;
  if (frames < 0 && options.headless && !script) {
    Log::DiagInfo("headless with no --frames and no input script: running 600 frames");
    frames = 600;
  }
  if (frames < 0 && options.headless && script) {
    // Headless and unbounded: the script is the whole run; stop the frame after its last action.
    while (!world.QuitRequested()) {
      world.Step();
      if (script->Exhausted()) break;
    }
  } else {
    world.Run(frames);
  }
  if (script) world.RemoveSystem(*script);
  Log::DiagInfo("ran " + std::to_string(platform::Time::FrameCount() + 1) + " frames, game time " +
                platform::NumberText(platform::Time::Now()) + " s");
  return world.QuitCode();
}

}  // namespace game
