#pragma once
// The scripted input source (--input-script FILE): a text file of timed actions that drive the
// game without a person, for tests and recorded runs. docs/input-script.md is its public format.
//
//   # comment            blank lines and everything after '#' are ignored
//   0.5 press 540 960    T VERB ARGS...: T in game seconds since the program started
//
// Parsing checks the whole file before the run starts; the first fault throws InputScriptError
// with "FILE:LINE: what is wrong". Times must be non-decreasing: a script out of order is far
// more likely a typo than an intent, so it is refused rather than sorted.
//
// Verbs come from a registry, so later layers add their own (press-world, click, screenshot...)
// without touching the parser: a verb's parse function checks its arguments and returns what to
// do when the action comes due.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace platform {

// A script that cannot be used; what() is "FILE:LINE: what is wrong" (or "FILE: ..." when the
// file itself cannot be read).
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole of a file of the input-script family (scripts, replays). Throws InputScriptError
// ("FILE: cannot open (reason)", "FILE: cannot read (reason)").
std::string ReadScriptFile(const std::string& path);

// Thrown by a verb's parse function (directly or through ScriptArgs) with what is wrong; the
// parser adds the file and line.
class ScriptArgError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptContext;
// What an action does when it comes due, at the input phase of its frame (before the snapshot).
using ScriptApplyFn = std::function<void(ScriptContext&)>;

// The arguments of one line: the words after the verb, split on blanks.
class ScriptArgs {
 public:
  ScriptArgs(std::string_view verb, std::vector<std::string_view> words)
      : verb_(verb), words_(std::move(words)) {}

  std::string_view Verb() const { return verb_; }
  size_t Count() const { return words_.size(); }
  // Throws std::out_of_range past the last word (reported like any refusal).
  std::string_view Word(size_t i) const { return words_.at(i); }
  // Every word after the verb joined by single spaces ("Left   Shift" reads "Left Shift").
  std::string Rest() const;

  // Fails with "press takes 2 arguments, got 3" (or "release takes 0 or 2 arguments, got 1").
  void ExpectCount(size_t count) const { ExpectCount({count}); }
  void ExpectCount(std::initializer_list<size_t> allowed) const;
  // Word i as a finite number that fits a float; fails naming it (`what`, e.g. "X").
  float Coordinate(size_t i, std::string_view what) const;
  [[noreturn]] static void Fail(std::string what) { throw ScriptArgError(std::move(what)); }

 private:
  std::string_view verb_;
  std::vector<std::string_view> words_;
};

// Checks a line's arguments (throwing ScriptArgError, or any std::exception, to refuse it) and
// returns what the action does.
using ScriptParseFn = std::function<ScriptApplyFn(const ScriptArgs&)>;

class InputScript {
 public:
  // Bounds of a script (docs/input-script.md): a larger file, more actions or a later time is
  // refused before the run, so a broken script cannot eat the memory or run for ever.
  static constexpr size_t kMaxBytes = size_t{8} << 20;
  static constexpr size_t kMaxActions = 100'000;
  static constexpr double kMaxTimeSec = 86'400.0;  // one day of game time

  struct Action {
    double time = 0.0;  // game seconds
    int line = 0;       // 1-based line in the file
    std::string verb;
    ScriptApplyFn apply;
  };

  // Parses a whole script; `file_name` only names it in messages. Throws InputScriptError.
  static InputScript Parse(std::string_view text, std::string file_name);
  // Reads and parses a file. Throws InputScriptError ("FILE: cannot open (reason)" and the like).
  static InputScript Load(const std::string& path);

  // Adds a verb, or replaces the one of that name. The name is one word without '#'; anything
  // else throws std::invalid_argument. Register before parsing.
  static void RegisterVerb(std::string verb, ScriptParseFn parse);
  static bool HasVerb(std::string_view verb);
  // Every registered verb, sorted.
  static std::vector<std::string> Verbs();

  const std::string& FileName() const { return file_name_; }
  const std::vector<Action>& Actions() const { return actions_; }

 private:
  std::string file_name_;
  std::vector<Action> actions_;
};

// Handed to an action when it is applied.
class ScriptContext {
 public:
  ScriptContext(World& world, double frame_time) : world_(world), frame_time_(frame_time) {}
  World& GetWorld() const { return world_; }
  // This frame's game time.
  double FrameTime() const { return frame_time_; }
  // Runs `fn` at the next frame's input phase, before that frame's due actions (a click
  // presses in one frame and releases in the next).
  void NextFrame(ScriptApplyFn fn) { next_frame_.push_back(std::move(fn)); }

 private:
  friend class InputScriptSystem;
  World& world_;
  double frame_time_;
  std::vector<ScriptApplyFn> next_frame_;
};

// Plays a script: at each frame's input phase, before the snapshot, it applies every action whose
// time has come (the frame's game time is at or after T, within 1e-9 s), in file order. An action
// that fails when applied is reported on the diagnostics log as "FILE:LINE: what", and ends the
// run with quit code 1: a script that cannot be followed must not pass quietly.
class InputScriptSystem final : public FrameSystem {
 public:
  explicit InputScriptSystem(InputScript script) : script_(std::move(script)) {}

  void BeforeInput(World& world) override;

  // Every action applied and no follow-up waiting for the next frame.
  bool Exhausted() const { return next_ == script_.Actions().size() && follow_ups_.empty(); }
  const InputScript& Script() const { return script_; }

  // How early, in seconds, an action may come due: frame times are sums of frame lengths, so a
  // frame meant to start at T may read a hair less.
  static constexpr double kTimeTolerance = 1e-9;

 private:
  struct FollowUp {
    int line;
    ScriptApplyFn apply;
  };
  void Apply(World& world, ScriptContext& context, int line, const ScriptApplyFn& apply);

  InputScript script_;
  size_t next_ = 0;
  std::vector<FollowUp> follow_ups_;
};

}  // namespace platform
