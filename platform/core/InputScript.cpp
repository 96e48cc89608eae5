#include "platform/core/InputScript.h"

#include <fmt/format.h>

#include <csignal>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/ScriptLines.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

constexpr int kMaxStallMs = 10000;

std::string Quoted(std::string_view word) { return QuotedScriptWord(word); }

// The key name is looked up while parsing, so a misspelt key fails before the run and the closure
// carries only the resolved key. Rest() is used because a key name may contain spaces.
ScriptParseFn KeyVerb(bool down) {
  return [down](const ScriptArgs& args) -> ScriptApplyFn {
    std::string name = args.Rest();
    if (name.empty()) ScriptArgs::Fail(fmt::format("{} takes a key name", args.Verb()));
    std::optional<Key> key = KeyFromName(name);
    if (!key) ScriptArgs::Fail(fmt::format("unknown key name {}", Quoted(name)));
    if (down) return [k = *key](ScriptContext&) { Input::QueueKeyDown(k); };
    return [k = *key](ScriptContext&) { Input::QueueKeyUp(k); };
  };
}

struct Registry {
  std::map<std::string, ScriptParseFn, std::less<>> verbs;

  Registry() {
    verbs["press"] = [](const ScriptArgs& args) -> ScriptApplyFn {
      args.ExpectCount(2);
      glm::vec2 p{args.Coordinate(0, "X"), args.Coordinate(1, "Y")};
      return [p](ScriptContext&) { Input::QueuePress(p); };
    };
    verbs["move"] = [](const ScriptArgs& args) -> ScriptApplyFn {
      args.ExpectCount(2);
      glm::vec2 p{args.Coordinate(0, "X"), args.Coordinate(1, "Y")};
      return [p](ScriptContext&) { Input::QueueMove(p); };
    };
    verbs["release"] = [](const ScriptArgs& args) -> ScriptApplyFn {
      args.ExpectCount({0, 2});
      if (args.Count() == 0) return [](ScriptContext&) { Input::QueueRelease(); };
      glm::vec2 p{args.Coordinate(0, "X"), args.Coordinate(1, "Y")};
      return [p](ScriptContext&) { Input::QueueRelease(p); };
    };
    verbs["key-down"] = KeyVerb(true);
    verbs["key-up"] = KeyVerb(false);
    verbs["quit"] = [](const ScriptArgs& args) -> ScriptApplyFn {
      args.ExpectCount(0);
      return [](ScriptContext& context) { context.GetWorld().RequestQuit(); };
    };
    // Holds the game thread for MS milliseconds of real time, as a hitch of a slow device does;
    // the game's other threads (the store's writer) go on. Game time stands still meanwhile.
    verbs["stall"] = [](const ScriptArgs& args) -> ScriptApplyFn {
      args.ExpectCount(1);
      const float ms = args.Coordinate(0, "MS");
      if (ms < 0.0f || ms > kMaxStallMs)
        ScriptArgs::Fail(fmt::format("stall takes 0 to {} milliseconds, got {}", kMaxStallMs, Quoted(args.Word(0))));
      return [ms](ScriptContext&) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); };
    };
    // Ends the process at once, as a phone's system ends a game in the background: nothing is
    // closed or written on the way out. For tests of what a kill leaves behind.
    verbs["kill"] = [](const ScriptArgs& args) -> ScriptApplyFn {
      args.ExpectCount(0);
      return [](ScriptContext&) { ::raise(SIGKILL); };
    };
  }
};

// Built on first use, so verbs registered from other files' static initialisers find it ready.
Registry& VerbRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

std::string ScriptArgs::Rest() const {
  std::string out;
  for (std::string_view w : words_) {
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

void ScriptArgs::ExpectCount(std::initializer_list<size_t> allowed) const {
  for (size_t n : allowed)
    if (n == words_.size()) return;
  std::string counts;
  size_t i = 0;
  for (size_t n : allowed) {
    // {0, 2} reads "0 or 2" and {1, 2, 3} reads "1, 2 or 3".
    if (i > 0) counts += (i + 1 == allowed.size()) ? " or " : ", ";
    counts += std::to_string(n);
    ++i;
  }
  const bool one = allowed.size() == 1 && *allowed.begin() == 1;
  Fail(fmt::format("{} takes {} argument{}, got {}", verb_, counts, one ? "" : "s", words_.size()));
}

float ScriptArgs::Coordinate(size_t i, std::string_view what) const {
  if (i >= words_.size()) Fail(fmt::format("{} is missing", what));
  double value = 0.0;
  ScriptNumberFault fault = ParseScriptNumber(words_[i], value);
  if (fault == ScriptNumberFault::None && std::fabs(value) > std::numeric_limits<float>::max())
    fault = ScriptNumberFault::OutOfRange;
  if (fault != ScriptNumberFault::None) Fail(ScriptNumberFaultText(what, words_[i], fault));
  return static_cast<float>(value);
}

InputScript InputScript::Parse(std::string_view text, std::string file_name) {
  InputScript script;
  script.file_name_ = std::move(file_name);
  auto error = [&](int line, std::string_view what) {
    return InputScriptError(fmt::format("{}:{}: {}", script.file_name_, line, what));
  };

  std::string_view previous_time_word;
  int previous_line = 0;
  if (text.size() > kMaxBytes)
    throw InputScriptError(fmt::format("{}: {} bytes, over the limit of {} MiB", script.file_name_, text.size(),
                                       kMaxBytes >> 20));
  ForEachScriptLine(text, [&](int line, const std::vector<std::string_view>& words, bool) {
    double time = 0.0;
    ScriptNumberFault fault = ParseScriptNumber(words[0], time);
    if (fault != ScriptNumberFault::None) throw error(line, ScriptNumberFaultText("time", words[0], fault));
    if (time < 0.0) throw error(line, fmt::format("time {} is negative", Quoted(words[0])));
    if (time > kMaxTimeSec)
      throw error(line, fmt::format("time {} is later than the limit of {} s", Quoted(words[0]), kMaxTimeSec));
    if (script.actions_.size() >= kMaxActions)
      throw error(line, fmt::format("more than {} actions; a script may have at most that many", kMaxActions));
    if (!script.actions_.empty() && time < script.actions_.back().time)
      throw error(line, fmt::format("time {} is earlier than {} on line {} (times must not decrease)",
                                    Quoted(words[0]), Quoted(previous_time_word), previous_line));
    if (words.size() < 2) throw error(line, fmt::format("no action after the time {}", Quoted(words[0])));

    std::string_view verb = words[1];
    const Registry& registry = VerbRegistry();
    auto it = registry.verbs.find(verb);
    if (it == registry.verbs.end()) {
      std::string known;
      for (const auto& [name, parse] : registry.verbs) known += (known.empty() ? "" : ", ") + name;
      throw error(line, fmt::format("unknown action {} (known: {})", Quoted(verb), known));
    }

    ScriptArgs args(verb, std::vector<std::string_view>(words.begin() + 2, words.end()));
    ScriptApplyFn apply;
    try {
      apply = it->second(args);
    } catch (const std::exception& e) {
      throw error(line, e.what());
    }
    script.actions_.push_back(Action{time, line, std::string(verb), std::move(apply)});
    previous_time_word = words[0];
    previous_line = line;
  });
  return script;
}

std::string ReadScriptFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw InputScriptError(fmt::format("{}: cannot open ({})", path, std::strerror(errno)));
  std::string text;
  char buffer[65536];
  size_t n = 0;
  // Read one byte past the limit at most: a device or an endless pipe ends in a message.
  while (text.size() <= InputScript::kMaxBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  const int saved_errno = errno;
  std::fclose(file);
  if (failed) throw InputScriptError(fmt::format("{}: cannot read ({})", path, std::strerror(saved_errno)));
  if (text.size() > InputScript::kMaxBytes)
    throw InputScriptError(fmt::format("{}: larger than the limit of {} MiB", path, InputScript::kMaxBytes >> 20));
  return text;
}

InputScript InputScript::Load(const std::string& path) { return Parse(ReadScriptFile(path), path); }

void InputScript::RegisterVerb(std::string verb, ScriptParseFn parse) {
  bool well_formed = !verb.empty() && verb.find('#') == std::string::npos;
  for (char c : verb) well_formed = well_formed && !IsScriptBlank(c) && c != '\n';
  if (!well_formed) throw std::invalid_argument(fmt::format("input script verb {} is not one word", Quoted(verb)));
  if (!parse) throw std::invalid_argument(fmt::format("input script verb {} has no parse function", Quoted(verb)));
  VerbRegistry().verbs[std::move(verb)] = std::move(parse);
}

bool InputScript::HasVerb(std::string_view verb) {
  const auto& verbs = VerbRegistry().verbs;
  return verbs.find(verb) != verbs.end();
}

std::vector<std::string> InputScript::Verbs() {
  std::vector<std::string> names;
  for (const auto& [name, parse] : VerbRegistry().verbs) names.push_back(name);
  return names;
}

void InputScriptSystem::BeforeInput(World& world) {
  ScriptContext context(world, Time::State().frame_time);
  // Follow-ups were promised to this frame, so they go before what falls due in it.
  std::vector<FollowUp> follow_ups = std::move(follow_ups_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. Apply adds to
  // follow_ups_ during the loop below; working from a separate list keeps the iteration valid and
  // makes new follow-ups wait for the next frame.
  follow_ups_.clear();
  for (const FollowUp& f : follow_ups) Apply(world, context, f.line, f.apply);

  const auto& actions = script_.Actions();
  // An action at 0.5 is due in a frame that reads 0.4999999995. After a long frame, several
  // actions may run in one call.
  while (next_ < actions.size() && actions[next_].time <= context.FrameTime() + kTimeTolerance) {
    // next_ moves on before the action runs, so one that throws is not tried again.
    const InputScript::Action& action = actions[next_++];
    Apply(world, context, action.line, action.apply);
  }
}

// A failure is caught here and does not stop the caller's loop: the remaining due actions of the
// frame still run.
void InputScriptSystem::Apply(World& world, ScriptContext& context, int line, const ScriptApplyFn& apply) {
  try {
    if (apply) apply(context);
  } catch (const std::exception& e) {
    Log::DiagError(fmt::format("{}:{}: {}", script_.FileName(), line, e.what()));
    world.SetQuitCode(1);
    world.RequestQuit();
  }
  // Follow-ups queued before a throw are kept too. Each carries the line of the action that queued
  // it, so a later failure still points into the script.
  for (ScriptApplyFn& fn : context.next_frame_) follow_ups_.push_back({line, std::move(fn)});
  // The context is shared by the whole frame; without this, the next action would queue these
  // emptied functions again.
  context.next_frame_.clear();
}

}  // namespace platform
