#pragma once
// The game's start-up, shared by the executable and the end-to-end tests.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct GameOptions {
  bool headless = false;
  long long frames = -1;            // -1: until quit
  std::optional<double> fixed_dt;   // set: the fixed clock, deterministic
  std::optional<uint64_t> seed;     // unset: from the clock
  int screen_width = 1080;
  int screen_height = 1920;
  std::string data_dir;  // empty: $XDG_DATA_HOME/discpass (or ~/.local/share/discpass)
  std::string assets_dir = "assets";
  std::string log_file;
  std::string input_script;
  bool sandbox = false;            // the physics sandbox instead of the game's scenes
  bool keep_log = false;           // keep the system's log on when the pooling system starts
  std::string screenshot;          // a PNG of frame `screenshot_frame` (then the run goes on)
  long long screenshot_frame = 1;
  bool autoplay = false;           // the autoplay player plays every level, then the run ends
  std::string autoplay_overview;   // set: the autoplay pictures every level from above into this folder
  bool show_touches = false;       // the grab and tap hand wherever the pointer presses, drags and releases
};

// Parses the command line. Returns an exit code when the program should stop at once (help,
// a bad option), with the message already printed.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, GameOptions& out);

// Runs the game with those options; the process exit code.
int RunGame(const GameOptions& options);

}  // namespace game
