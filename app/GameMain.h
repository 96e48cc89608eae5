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
#include <filesystem>
#include <optional>
#include <vector>

#include "app/GameOptions.h"
#include "app/GameRun.h"
#include "app/GameSetup.h"

namespace game {

// Exit codes of Main, RunGame and ParseCommandLine (docs/command-line.md).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;      // a scripted action failed; a game's own check failed
inline constexpr int kExitBadStart = 2;    // bad command line, script, log file, assets or project file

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
