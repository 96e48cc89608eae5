#pragma once
// The framework's entry point: a game's main() hands it the game's name, its types and its own
// command-line options; it reads the command line, finds the assets, makes the world and its
// systems (storage, physics, audio, rendering, interface, scripted input), loads the build list
// and runs the frame loop.
//
//   int main(int argc, char** argv) {
//     game::GameSetup setup;
//     setup.name = "spinner";
//     setup.register_types = [] { platform::TypeRegistry::Register<CSpinner>(); };
//     return game::Main(argc, argv, setup);
//   }
//
// A game's own option is declared in `add_options` (CLI11) into the game's own variables, and
// used in `start`, which may add frame systems for the run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}
namespace platform {
class FrameSystem;
class RenderSystem;
class Resources;
class World;
}  // namespace platform

namespace game {

// Exit codes of Main, RunGame and ParseCommandLine (docs/command-line.md).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;      // a scripted action failed; a game's own check failed
inline constexpr int kExitBadStart = 2;    // bad command line, script, log file, assets or data folder

struct GameOptions {
  bool headless = false;
  long long frames = -1;            // -1: until quit
  std::optional<double> fixed_dt;   // set: the fixed clock, deterministic
  std::optional<uint64_t> seed;     // unset: from the clock
  int screen_width = 1080;
  int screen_height = 1920;
  std::string data_dir;    // empty: the platform's data folder for the game (Folders::DefaultDataFolder)
  std::string assets_dir;  // empty: looked for next to the executable, then under share/<name>
  std::string log_file;
  std::string input_script;
  bool keep_log = false;           // keep the system's log on when the pooling system starts
  std::string screenshot;          // a PNG of frame `screenshot_frame` (then the run goes on)
  long long screenshot_frame = 1;
  bool gles = false;               // an OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core
  // Headless frames are drawn offscreen (not skipped) because something of the run takes pictures.
  bool draws_pictures = false;
};

// What a game's `start` hook works with: the run's options and world, made and wired, before the
// first scene is loaded.
class GameRun {
 public:
  GameRun(const GameOptions& options, platform::World& world, platform::RenderSystem& renderer,
          platform::Resources& resources, std::filesystem::path assets);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  const GameOptions& Options() const { return options_; }
  platform::World& GetWorld() const { return world_; }
  platform::RenderSystem& Renderer() const { return renderer_; }
  platform::Resources& GetResources() const { return resources_; }
  const std::filesystem::path& Assets() const { return assets_; }

  // Added to the world now, in this order after the framework's own systems; removed and
  // destroyed when the run ends, after the world has destroyed its objects.
  platform::FrameSystem& AddSystem(std::unique_ptr<platform::FrameSystem> system);
  // The game ends the run by itself (quits the world when it is done): a headless run without
  // --frames then runs until that instead of the default 600 frames.
  void SetEndsByItself() { ends_by_itself_ = true; }
  bool EndsByItself() const { return ends_by_itself_; }
  // The game builds its world itself (a sandbox): the build list is not loaded.
  void SkipBuildList() { skip_build_list_ = true; }
  bool BuildListSkipped() const { return skip_build_list_; }

  // Removes the game's systems from the world (the runtime calls it once the world is shut down).
  void RemoveSystems();

 private:
  const GameOptions& options_;
  platform::World& world_;
  platform::RenderSystem& renderer_;
  platform::Resources& resources_;
  std::filesystem::path assets_;
  std::vector<std::unique_ptr<platform::FrameSystem>> systems_;
  bool ends_by_itself_ = false;
  bool skip_build_list_ = false;
};

// The framework's version (the CMake project's), and the prefix it was configured to install to.
const char* FrameworkVersion();
const char* FrameworkInstallPrefix();

// What a game hands to the entry point. Every hook may be empty.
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
  // Declares the game's own options beside the framework's; `options` may be set from them.
  std::function<void(CLI::App& app, GameOptions& options)> add_options;
  // Once the world and the framework's systems exist, before the build list is loaded. A code
  // returned ends the run at once with it (the hook has said why).
  std::function<std::optional<int>(GameRun& run)> start;
};

// Registers every type of the framework (engine components, resources, the framework's
// components); once per process.
void RegisterFrameworkTypes();

// Parses the command line. Returns an exit code when the program should stop at once (help,
// --version, a bad option), with the message already printed.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, GameOptions& out,
                                    const GameSetup& setup = {});

// Where the assets are: the folder --assets names, else the first of the folders GameSetup
// lists that holds a project.json. Nothing when there is none; `looked_in` then lists the folders.
std::optional<std::filesystem::path> FindAssets(const GameOptions& options, const GameSetup& setup,
                                                std::vector<std::filesystem::path>* looked_in = nullptr);

// Runs the game with those options; the process exit code.
int RunGame(const GameOptions& options, const GameSetup& setup = {});

// ParseCommandLine, then RunGame.
int Main(int argc, const char* const* argv, const GameSetup& setup);

}  // namespace game
