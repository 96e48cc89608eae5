#pragma once
// What a game hands to the framework's entry point (app/GameMain.h): its name, its types, its own
// command-line options and its own frame systems. Every hook may be empty.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "app/GameRun.h"

namespace CLI {
class App;
}

namespace game {

// The framework's version (the CMake project's), and the prefix it was configured to install to.
const char* FrameworkVersion();
const char* FrameworkInstallPrefix();

struct GameSetup {
  std::string name = "game";    // the program's name in messages, --version, the data folder, share/<name>
  std::string title = "Game";   // the window's title
  std::string organization;     // the data folder's parent off Linux (SDL_GetPrefPath), may be empty
  std::string description;      // the first line of --help
  std::string version = FrameworkVersion();
  // Assets are looked for in <executable folder>/assets, <executable folder>/../share/<name>,
  // then <install_prefix>/share/<name>, unless --assets names the folder.
  std::string install_prefix = FrameworkInstallPrefix();
  // After the framework's own types; runs once per process.
  std::function<void()> register_types;
  // Declares the game's own options beside the framework's (CLI11); `options` may be set from them.
  std::function<void(CLI::App& app, GameOptions& options)> add_options;
  // Once the world and the framework's systems exist, before the build list is loaded. A code
  // returned ends the run at once with it (the hook has said why).
  std::function<std::optional<int>(GameRun& run)> start;
  // The game's own options that shape a run (a world of its own, say), recorded in every replay and
  // given again when it is played; options whose effect reaches the game only as input (an
  // autoplay) stay out.
  std::vector<std::string> replayed_options;
};

}  // namespace game
