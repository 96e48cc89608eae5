#pragma once
// The framework's command-line options of one run, read by ParseCommandLine (app/GameMain.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class FrameTimer;
}

namespace game {

struct GameOptions {
  bool headless = false;
  long long frames = -1;            // -1: until quit
  std::optional<double> fixed_dt;   // set: the fixed clock, deterministic
  std::optional<uint64_t> seed;     // unset: from the clock
  int screen_width = 1080;
  int screen_height = 1920;
  bool screen_given = false;       // --screen: a window draws at that size too (else 540 x 960)
  std::string data_dir;  // empty: the platform's data folder for the game (Folders::DefaultDataFolder)
  std::string assets_dir;  // empty: looked for next to the executable, then under share/<name>
  std::string log_file;
  std::string input_script;
  bool keep_log = false;           // keep the system's log on when the pooling system starts
  std::string screenshot;          // a PNG of frame `screenshot_frame` (then the run goes on)
  long long screenshot_frame = 1;
  bool show_touches = false;       // the grab and tap hand wherever the pointer presses, drags and releases
  bool gles = false;               // an OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core
  // Headless frames are drawn offscreen (not skipped) because something of the run takes pictures.
  bool draws_pictures = false;
  bool frame_stats = false;        // print the frames' median and 90th-percentile time at the end
  platform::FrameTimer* frame_timer = nullptr;  // set (benchmarks): times the frames; outlives the run

  // ---- Record, replay, check, watch (docs/replay-format.md, docs/command-line.md) ----
  std::string record;              // --record FILE: the replay of this run, written as it plays
  std::string replay;              // --replay FILE: play a recorded run back
  bool check = false;              // --check: load every asset of the build list and report each problem
  bool watch = false;              // --watch: reload the current level when a file under the assets changes
  std::string debug_crash;         // debug builds: --debug-crash KIND arms the F12 crash trigger
  // The words of this command line that shape a run (e.g. "--show-touches"), so its replay gives
  // them again.
  std::vector<std::string> replayed_words;
  bool debug_keys = false;         // the development key chords (level keys, coins, wiping the store)
};

}  // namespace game
