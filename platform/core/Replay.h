#pragma once
// A recorded run (--record FILE, a crash report's replay.txt; docs/replay-format.md): what shaped
// the run at its start and, frame by frame, the clock's step and the input events the frame's
// snapshot applied. Text in the input-script family: one entry a line, "FRAME VERB ARGS...",
// comments after '#', so a tester can read, cut and edit one.
//
//   0 replay 1
//   0 build discpass 0.9.0
//   0 seed 7
//   0 screen 1080 1920
//   0 setting TotalCoins 120
//   0 step 0.016666666666666666
//   1 step 0.0171
//   1 press 540 300
//   ...
//   812 end
//
// The formatting functions write into a caller's buffer and allocate nothing, so the crash
// handler uses them too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/InputScript.h"

namespace platform {

// What a replay must set up before its first frame for the run to come out the same.
struct ReplayHeader {
  std::string program = "game";
  std::string version;
  uint64_t seed = 0;
  ScreenSize screen;
  // Command-line words that shape the run ("--show-touches", "--sandbox"), given again on replay.
  std::vector<std::string> options;
  // The stored settings as the run found them.
  std::vector<std::pair<std::string, int>> settings;

  // The header lines, each ended by '\n'.
  std::string Text() const;
};

class Replay {
 public:
  static constexpr int kFormat = 1;

  struct Frame {
    double dt = 0.0;           // the clock's step of the frame, in unscaled seconds
    uint32_t first_event = 0;  // its events: events()[first_event, first_event + event_count)
    uint32_t event_count = 0;
    int line = 0;              // of its step line
  };

  // Parses a whole replay; `file_name` only names it in messages. Throws InputScriptError
  // ("FILE:LINE: what is wrong").
  static Replay Parse(std::string_view text, std::string file_name);
  // Reads and parses a file ("FILE: cannot open (reason)").
  static Replay Load(const std::string& path);

  const std::string& FileName() const { return file_name_; }
  const ReplayHeader& Header() const { return header_; }
  const std::vector<Frame>& Frames() const { return frames_; }
  const std::vector<InputEvent>& Events() const { return events_; }
  // The file has its end line: the run ended there. Without it the file was cut short (a
  // recording whose program was killed, or one a tester cut).
  bool Ended() const { return ended_; }
  // A last line that was torn off mid-way (no newline, not readable) and was left out.
  bool DroppedTornLine() const { return dropped_torn_line_; }

 private:
  std::string file_name_;
  ReplayHeader header_;
  std::vector<Frame> frames_;
  std::vector<InputEvent> events_;
  bool ended_ = false;
  bool dropped_torn_line_ = false;
};

// ---- Writing, without allocation ----
// Each writes one line (ended by '\n') into `out` and returns its length; 0 when `capacity` is too
// small. kReplayLineMax is always enough.
inline constexpr size_t kReplayLineMax = 160;
size_t FormatReplayStep(char* out, size_t capacity, uint32_t frame, double dt);
size_t FormatReplayEvent(char* out, size_t capacity, uint32_t frame, const InputEvent& event);
size_t FormatReplayEnd(char* out, size_t capacity, uint64_t frames);

// A word of the header made safe for the line format: bytes other than letters, digits and
// "_.:/+-=," written as %XX (a key or an option value with a blank or a '#' in it).
std::string EncodeReplayWord(std::string_view word);
// The reverse; false for a malformed %XX.
bool DecodeReplayWord(std::string_view word, std::string& out);

}  // namespace platform
