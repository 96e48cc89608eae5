#include "platform/core/InputScript.h"
#include "tests/platform/storage/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// What the test verbs saw: a label and the frame time they were applied at.
struct Applied {
  std::string label;
  double frame_time;
  // Lets the tests compare whole lists, with frame times matched exactly.
  bool operator==(const Applied&) const = default;
};
// Filled by the actions of the test verbs. It outlives each test, so the fixture empties it before
// the next one.
std::vector<Applied> g_applied;

void PrintTo(const Applied& a, std::ostream* os) { *os << a.label << "@" << a.frame_time; }

// Test verbs: "test-record LABEL" records itself; "test-click LABEL" records LABEL now and
// LABEL+"-next" in the next frame; "test-fail" throws when applied.
void RegisterTestVerbs() {
  // A verb works in two steps. The outer function runs while the script is parsed and refuses
  // wrong arguments there; the function it returns runs later, in the frame where the action is
  // due. The label is copied into its own string because the arguments belong to the parsing step.
  InputScript::RegisterVerb("test-record", [](const ScriptArgs& args) -> ScriptApplyFn {
    args.ExpectCount(1);
    return [label = std::string(args.Word(0))](ScriptContext& c) { g_applied.push_back({label, c.FrameTime()}); };
  });
  InputScript::RegisterVerb("test-click", [](const ScriptArgs& args) -> ScriptApplyFn {
    args.ExpectCount(1);
    return [label = std::string(args.Word(0))](ScriptContext& c) {
      g_applied.push_back({label, c.FrameTime()});
      // The follow-up takes its own copy of the label, as it runs one frame after this action has
      // finished.
      c.NextFrame([label](ScriptContext& next) { g_applied.push_back({label + "-next", next.FrameTime()}); });
    };
  });
  // Parses without complaint and fails only when applied, so it tests errors at run time and not
  // in the text.
  InputScript::RegisterVerb("test-fail", [](const ScriptArgs& args) -> ScriptApplyFn {
    args.ExpectCount(0);
    return [](ScriptContext&) { throw std::runtime_error("boom"); };
  });
  // Reaches past its arguments: the std::out_of_range must still come out as a located error.
  InputScript::RegisterVerb("test-sloppy", [](const ScriptArgs& args) -> ScriptApplyFn {
    (void)args.Word(3);
    // Not reached for the line in the tests, which has no arguments, since asking for word 3 has
    // already thrown.
    return {};
  });
}

// Returns the message of a refused script, or a fixed text when it parsed. Only InputScriptError
// is caught, so any other kind of exception escapes and fails the calling test.
std::string ParseError(std::string_view text) {
  try {
    InputScript::Parse(text, "s.txt");
  } catch (const InputScriptError& e) {
    return e.what();
  }
  return "(parsed)";
}

TEST(InputScriptParse, ReadsEveryBuiltInVerbWithCommentsBlanksAndLineEndings) {
  // Starts with a UTF-8 byte order mark, mixes tabs, spaces and both kinds of line ending, and
  // leaves the last line without one. Key names may contain several blanks and any case.
  const std::string text =
      "\xEF\xBB\xBF# a swipe up\n"
      "0 press 540 400   # finger down\r\n"
      "\n"
      "   \t\n"
      "0.25 move 540 -20.5\n"
      "0.5\trelease\n"
      "0.5 release 1 2\r\n"
      "1 key-down Left   Shift\n"
      "1.0 key-up left shift # trailing comment\n"
      "+2 quit";
  InputScript script = InputScript::Parse(text, "swipe.txt");
  EXPECT_EQ(script.FileName(), "swipe.txt");
  struct Expected {
    double time;
    int line;
    const char* verb;
  };
  const std::vector<Expected> expected = {
      {0, 2, "press"},    {0.25, 5, "move"},  {0.5, 6, "release"}, {0.5, 7, "release"},
      {1, 8, "key-down"}, {1, 9, "key-up"},   {2, 10, "quit"},
  };
  // Must hold before the loop, which indexes both lists by the same number.
  ASSERT_EQ(script.Actions().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(script.Actions()[i].time, expected[i].time);
    EXPECT_EQ(script.Actions()[i].line, expected[i].line);
    EXPECT_EQ(script.Actions()[i].verb, expected[i].verb);
  }
}

TEST(InputScriptParse, AcceptsPlainDecimalNumbers) {
  // Leading zeros do not mean octal: "0012" is 12. A negative zero passes because it is not less
  // than zero.
  const std::vector<std::pair<std::string, double>> cases = {
      {"0", 0.0}, {"-0", 0.0}, {"+1.5", 1.5}, {".5", 0.5}, {"1.", 1.0}, {"1e-3", 0.001}, {"2E1", 20.0},
      {"0012", 12.0},
  };
  for (const auto& [word, value] : cases) {
    InputScript script = InputScript::Parse(word + " quit", "s.txt");
    ASSERT_EQ(script.Actions().size(), 1u) << word;
    EXPECT_EQ(script.Actions()[0].time, value) << word;
  }
  // A script without any action is valid, whether it is empty or holds only comments.
  EXPECT_TRUE(InputScript::Parse("", "s.txt").Actions().empty());
  EXPECT_TRUE(InputScript::Parse("# nothing\n\n  # at all\n", "s.txt").Actions().empty());
}

TEST(InputScriptParse, MalformedLinesAreRefusedWithTheLineAndWhatIsWrong) {
  const std::string long_word(100000, 'a');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"press 1 2", "s.txt:1: time \"press\" is not a number"},
      {"-1 press 1 2", "s.txt:1: time \"-1\" is negative"},
      {"nan press 1 2", "s.txt:1: time \"nan\" is not a finite number"},
      {"inf quit", "s.txt:1: time \"inf\" is not a finite number"},
      {"1e999 quit", "s.txt:1: time \"1e999\" is out of range"},
      {"0x10 quit", "s.txt:1: time \"0x10\" is not a number"},
      {"1,5 quit", "s.txt:1: time \"1,5\" is not a number"},
      {"++1 quit", "s.txt:1: time \"++1\" is not a number"},
      {"+-1 quit", "s.txt:1: time \"+-1\" is not a number"},
      {"2", "s.txt:1: no action after the time \"2\""},
      {"2 # quit", "s.txt:1: no action after the time \"2\""},
      {"1 press 10", "s.txt:1: press takes 2 arguments, got 1"},
      {"1 press 10 20 30", "s.txt:1: press takes 2 arguments, got 3"},
      {"1 press x 20", "s.txt:1: X \"x\" is not a number"},
      {"1 move 10 nan", "s.txt:1: Y \"nan\" is not a finite number"},
      {"1 move 1e39 0", "s.txt:1: X \"1e39\" is out of range"},
      {"1 release 5", "s.txt:1: release takes 0 or 2 arguments, got 1"},
      {"1 release 5 6 7", "s.txt:1: release takes 0 or 2 arguments, got 3"},
      {"1 quit now", "s.txt:1: quit takes 0 arguments, got 1"},
      {"1 key-down", "s.txt:1: key-down takes a key name"},
      {"1 key-up # Left Shift", "s.txt:1: key-up takes a key name"},
      {"1 key-up Left Shif", "s.txt:1: unknown key name \"Left Shif\""},
      {"1 key-down LeftShift", "s.txt:1: unknown key name \"LeftShift\""},
      {"# header\n\n1 quit\n0.5 quit",
       "s.txt:4: time \"0.5\" is earlier than \"1\" on line 3 (times must not decrease)"},
      {"1 quit\r\n\r\n2 press 1", "s.txt:3: press takes 2 arguments, got 1"},
      {"1 quit\n2 quit\n3 press 1 2 3\n4 press", "s.txt:3: press takes 2 arguments, got 3"},
      {std::string("1 press \x01\xff\"\\ 2"), "s.txt:1: X \"\\x01\\xff\\\"\\\\\" is not a number"},
      {std::string("1 press 1\0 2", 12), "s.txt:1: X \"1\\x00\" is not a number"},
      {"1 press " + long_word + " 2", "s.txt:1: X \"" + long_word.substr(0, 40) + "...\" is not a number"},
      {"1e300 quit", "s.txt:1: time \"1e300\" is later than the limit of 86400 s"},
      // Old Mac line ends: each "\r" ends a line, so the fault is on the line it is on.
      {"1 press 1 2\r2 press 1\r3 quit", "s.txt:2: press takes 2 arguments, got 1"},
      {"1 stall", "s.txt:1: stall takes 1 argument, got 0"},
      {"1 stall -5", "s.txt:1: stall takes 0 to 10000 milliseconds, got \"-5\""},
      {"1 stall 10001", "s.txt:1: stall takes 0 to 10000 milliseconds, got \"10001\""},
      {"1 test-sloppy", ""},  // checked by prefix below
  };
  RegisterTestVerbs();
  for (const auto& [text, message] : cases) {
    if (message.empty()) {
      EXPECT_THAT(ParseError(text), StartsWith("s.txt:1: ")) << text;
      EXPECT_NE(ParseError(text), "(parsed)");
    } else {
      EXPECT_EQ(ParseError(text), message) << text.substr(0, 80);
    }
  }
}

TEST(InputScriptParse, AScriptPastItsLimitsIsRefusedBeforeTheRun) {
  std::string many;
  for (size_t i = 0; i <= InputScript::kMaxActions; ++i) many += "0 quit\n";
  EXPECT_EQ(ParseError(many), "s.txt:" + std::to_string(InputScript::kMaxActions + 1) + ": more than " +
                                  std::to_string(InputScript::kMaxActions) +
                                  " actions; a script may have at most that many");
  EXPECT_THAT(ParseError(std::string(InputScript::kMaxBytes + 1, '#')), testing::HasSubstr("over the limit of 8 MiB"));
  // A device never ends: the read stops at the limit.
  try {
    InputScript::Load("/dev/zero");
    ADD_FAILURE() << "/dev/zero loaded";
  } catch (const InputScriptError& e) {
    EXPECT_THAT(e.what(), StartsWith("/dev/zero: larger than the limit of 8 MiB"));
  }
}

TEST(InputScriptParse, UnknownVerbIsRefusedNamingTheKnownOnes) {
  // Verbs are matched whole and by exact case, so neither "PRESS" nor a longer name that begins
  // with "press" will do.
  for (const char* text : {"1 jump 2 3", "1 PRESS 1 2", "1 press-world 1 2"}) {
    std::string message = ParseError(text);
    EXPECT_THAT(message, StartsWith("s.txt:1: unknown action \"")) << text;
    const size_t open = message.find("(known: ");
    ASSERT_NE(open, std::string::npos) << message;
    // Eight is the length of "(known: ", so the list begins at the first name.
    std::string list = message.substr(open + 8);
    ASSERT_EQ(list.back(), ')') << message;
    // With a separator at both ends, each name can be searched for as ", name, ". That keeps
    // "press" from being found inside a longer verb.
    list = ", " + list.substr(0, list.size() - 1) + ", ";
    for (const char* verb : {"press", "move", "release", "key-down", "key-up", "quit"})
      EXPECT_THAT(list, HasSubstr(std::string(", ") + verb + ", ")) << text;
  }
}

// Throws thousands of mixed-up scripts and a few huge ones at the parser. Each must either parse
// or be refused with an InputScriptError of limited length; any other exception fails the test.
TEST(InputScriptParse, NeverCrashesOrHangsOnAnyContent) {
  const std::vector<std::string> pieces = {
      "0",    "1.5",  "-",      "+",       ".",     "e",      "1e999",   "1e-999", "nan",  "inf",
      "press", "move", "release", "key-down", "key-up", "quit", "Left",   "Shift",  " ",    "\t",
      "\n",   "\r\n", "#",      std::string(1, '\0'), "\xff", "\x80\x80", "9999999999999999999999",
      "0.0000000000000000000000001", "A",
  };
  // A fixed start makes each run try the same scripts, so a failure can be repeated. It must not
  // be zero, because the shifts and xors below would then give zero for ever.
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Between 0 and 39 pieces, so the empty script turns up as well.
    const int count = static_cast<int>(next() % 40);
    for (int i = 0; i < count; ++i) {
      // About one piece in four is a single random byte; the others come from the list, which
      // makes lines that get past the first checks far more likely than pure noise would.
      if (next() % 4 == 0)
        text += static_cast<char>(next() & 0xff);
      else
        text += pieces[next() % pieces.size()];
    }
    try {
      InputScript script = InputScript::Parse(text, "fuzz.txt");
      // Begins at 1 to compare each action with the one before. Scripts with fewer than two
      // actions have nothing to compare.
      for (size_t i = 1; i < script.Actions().size(); ++i)
        EXPECT_LE(script.Actions()[i - 1].time, script.Actions()[i].time);
    } catch (const InputScriptError& e) {
      EXPECT_THAT(e.what(), StartsWith("fuzz.txt:"));
      // Holds even for long words, because the quoted part is shortened.
      EXPECT_LT(std::string(e.what()).size(), 400u);
    }
  }

  // Sizes that overflow careless parsers.
  const std::vector<std::string> big = {
      "1" + std::string(100000, '0') + " quit",
      "0." + std::string(100000, '0') + "1 quit",
      std::string(1000000, ' ') + "1 quit",
      "1 key-down " + std::string(1000000, 'x'),
      std::string(1000000, '\n') + "x",
  };
  // Whether these parse is left open; what counts is that each one finishes and that no message
  // grows with its input.
  for (const std::string& text : big) {
    try {
      InputScript::Parse(text, "big.txt");
    } catch (const InputScriptError& e) {
      EXPECT_LT(std::string(e.what()).size(), 400u);
    }
  }
  EXPECT_EQ(ParseError(std::string(1000000, '\n') + "x"), "s.txt:1000001: time \"x\" is not a number");
}

TEST(InputScriptLoad, ReadsTheFileAndNamesItInErrors) {
  testutil::TempDir dir;
  const std::string path = (dir / "input_script_load_test.txt").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << "0 press 1 2\n0.5 release\n";
  }
  InputScript script = InputScript::Load(path);
  EXPECT_EQ(script.FileName(), path);
  EXPECT_EQ(script.Actions().size(), 2u);

  {
    std::ofstream out(path, std::ios::binary);
    out << "0 press 1 2\n0.5 jump\n";
  }
  try {
    InputScript::Load(path);
    ADD_FAILURE() << "a bad line loaded";
  } catch (const InputScriptError& e) {
    EXPECT_THAT(e.what(), StartsWith(path + ":2: unknown action \"jump\""));
  }
  std::remove(path.c_str());

  for (const std::string& bad : {path, dir.Path().string()}) {
    try {
      InputScript::Load(bad);
      ADD_FAILURE() << bad << " loaded";
    } catch (const InputScriptError& e) {
      EXPECT_THAT(e.what(), StartsWith(bad + ": cannot "));
    }
  }
}

TEST(InputScriptVerbs, RegisteredVerbsAreParsedLikeBuiltInOnes) {
  RegisterTestVerbs();
  EXPECT_TRUE(InputScript::HasVerb("test-record"));
  // A name that is merely the beginning of a registered verb does not count.
  EXPECT_FALSE(InputScript::HasVerb("test"));
  // The singular "argument" is part of the expected text.
  EXPECT_EQ(ParseError("0 test-record"), "s.txt:1: test-record takes 1 argument, got 0");
  EXPECT_EQ(InputScript::Parse("0 test-record a", "s.txt").Actions().at(0).verb, "test-record");

  // Each of these could not be written as one word of a script line: blanks and line ends split
  // it, # starts a comment, and an empty name has no word at all.
  for (const char* name : {"", "two words", "a#b", "tab\there", "new\nline"})
    EXPECT_THROW(InputScript::RegisterVerb(name, [](const ScriptArgs&) { return ScriptApplyFn{}; }),
                 std::invalid_argument)
        << name;
  EXPECT_THROW(InputScript::RegisterVerb("test-empty", nullptr), std::invalid_argument);
  // The refused call must not leave an entry without a function behind.
  EXPECT_FALSE(InputScript::HasVerb("test-empty"));
}

// The system driven frame by frame with hand-set frame times, so the timing rule is tested exactly.
class InputScriptSystemTest : public ::testing::Test {
 protected:
  // Input, time and the list of applied actions are global, so a key still held or a clock left
  // running by another test would change the results here.
  void SetUp() override {
    RegisterTestVerbs();
    g_applied.clear();
    Input::Reset();
    Time::Reset();
  }
  void TearDown() override {
    Input::Reset();
    Time::Reset();
  }
  // Plays one frame by hand, in the order the timing depends on: set the time, let the script act,
  // then take the snapshot. With the snapshot first, a press would become visible one frame late.
  void Frame(InputScriptSystem& system, double frame_time) {
    Time::State().frame_time = frame_time;
    system.BeforeInput(world_);
    Input::Snapshot();
  }

  // Passed to the system for requests such as quit. It is never stepped here, so the frame times
  // set by the tests are not overwritten.
  World world_;
};

TEST_F(InputScriptSystemTest, ActionsApplyInTheFirstFrameAtOrAfterTheirTimeInFileOrder) {
  InputScriptSystem system(InputScript::Parse(
      "0 test-record a\n"
      "0.1 test-record b\n"
      "0.1 test-record c\n"
      "0.25 test-record d\n"
      "0.5 test-record e\n"
      "2 test-record f\n"
      "2.5 test-record g\n",
      "s.txt"));
  // An action at 0.1 must not run at 0.1 - 1e-6 but must run at 0.1 - 1e-12, so the tolerance
  // absorbs rounding and not a real difference in time. The frame at 3.0 comes after both 2 and
  // 2.5, so it has to apply the two of them, in file order.
  const double frames[] = {0.0, 0.05, 0.1 - 1e-6, 0.1 - 1e-12, 0.3, 0.49, 0.5 - 1e-10, 0.6, 3.0, 4.0};
  for (double t : frames) Frame(system, t);
  // The times are those of the frames, not those written in the script: d was due at 0.25 and ran
  // in the frame at 0.3.
  const std::vector<Applied> expected = {
      {"a", 0.0},   {"b", 0.1 - 1e-12}, {"c", 0.1 - 1e-12}, {"d", 0.3},
      {"e", 0.5 - 1e-10}, {"f", 3.0}, {"g", 3.0},
  };
  EXPECT_EQ(g_applied, expected);
  EXPECT_TRUE(system.Exhausted());
}

TEST_F(InputScriptSystemTest, PointerAndKeyActionsReachTheSnapshotOfTheirFrame) {
  InputScriptSystem system(InputScript::Parse(
      "1 press 100 200\n"
      "1 release\n"
      "1 key-down left shift\n"
      "2 press 10 20\n"
      "2 key-up Left Shift\n"
      "3 move 30 40\n"
      "4 release 50 60\n",
      "s.txt"));
  Frame(system, 0.5);
  EXPECT_FALSE(Input::PointerDown());

  // Press and release fall in the same frame. Both edges must show, while held must not, as the
  // pointer is already up again when the snapshot is taken.
  Frame(system, 1.0);
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
  // The release gave no position, so the pointer stays where the press put it.
  EXPECT_EQ(Input::PointerPosition(), glm::vec3(100, 200, 0));
  EXPECT_TRUE(Input::GetKeyDown(Key::LeftShift));

  Frame(system, 2.0);
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::GetKeyUp(Key::LeftShift));

  Frame(system, 3.0);
  // Nothing in the script repeats the press of the frame before; the pointer counts as held
  // because no release has come since.
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerPosition(), glm::vec3(30, 40, 0));

  Frame(system, 4.0);
  EXPECT_TRUE(Input::PointerUp());
  // A release with arguments moves the pointer as well as lifting it.
  EXPECT_EQ(Input::PointerPosition(), glm::vec3(50, 60, 0));
}

TEST_F(InputScriptSystemTest, QuitRequestsItInItsFrame) {
  InputScriptSystem system(InputScript::Parse("0.5 quit\n", "s.txt"));
  Frame(system, 0.4);
  EXPECT_FALSE(world_.QuitRequested());
  // An action still waiting for its time keeps the script from being exhausted.
  EXPECT_FALSE(system.Exhausted());
  Frame(system, 0.5);
  EXPECT_TRUE(world_.QuitRequested());
  EXPECT_EQ(world_.QuitCode(), 0);
  EXPECT_TRUE(system.Exhausted());
}

TEST_F(InputScriptSystemTest, FollowUpsRunNextFrameBeforeThatFramesActions) {
  InputScriptSystem system(InputScript::Parse(
      "1 test-click x\n"
      "1.5 test-record y\n",
      "s.txt"));
  Frame(system, 1.0);
  // Each action of the script that is due has run, but a pending follow-up counts as work left.
  EXPECT_FALSE(system.Exhausted()) << "the click's release is still to come";
  Frame(system, 2.0);
  EXPECT_TRUE(system.Exhausted());
  // The frame jumps from 1.0 to 2.0, past the time of y. Even so the follow-up goes first, which
  // keeps a click complete before newer actions begin.
  const std::vector<Applied> expected = {{"x", 1.0}, {"x-next", 2.0}, {"y", 2.0}};
  EXPECT_EQ(g_applied, expected);
}

TEST_F(InputScriptSystemTest, AnActionThatFailsIsReportedAndEndsTheRun) {
  ScopedLogCapture capture;
  InputScriptSystem system(InputScript::Parse(
      "0 test-record a\n"
      "# then\n"
      "0 test-fail\n"
      "0 test-record b\n",
      "s.txt"));
  Frame(system, 0.0);
  EXPECT_EQ(capture.Sink().Messages(LogChannel::Diagnostics), std::vector<std::string>{"s.txt:3: boom"});
  EXPECT_TRUE(world_.QuitRequested());
  // Differs from the 0 of a scripted quit, so the caller can tell a failed run from a finished
  // one.
  EXPECT_EQ(world_.QuitCode(), 1);
  EXPECT_EQ(g_applied.size(), 2u) << "the frame's other actions still apply";
}

// Through the world's own frame loop: the script is read before the frame's snapshot.
TEST(InputScriptInWorld, TheFirstFrameSeesActionsAtTimeZero) {
  Input::Reset();
  Time::Reset();
  World world;
  InputScriptSystem system(InputScript::Parse(
      "0 press 100 200\n"
      "0 release\n"
      "0 key-down Left GUI\n"
      "0.05 quit\n",
      "s.txt"));
  // From here on the world calls the system itself, where the fixture above did it by hand.
  world.AddSystem(system);
  // The first step must already apply the actions at time 0 and show them in its own snapshot.
  world.Step();
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_TRUE(Input::GetKeyDown(Key::LeftGUI));
  EXPECT_FALSE(world.QuitRequested());

  double previous = Time::State().frame_time;
  // The bound of 100 steps ends the test even if quit is never requested.
  for (int i = 0; i < 100 && !world.QuitRequested(); ++i) {
    // Checks the time of the frame just finished. If it had reached 0.05 without a quit request,
    // the action would have missed its frame.
    EXPECT_LT(previous, 0.05) << "quit came late";
    world.Step();
    previous = Time::State().frame_time;
  }
  EXPECT_TRUE(world.QuitRequested());
  // The tolerance is subtracted because an action may run in a frame that is early by that much.
  EXPECT_GE(Time::State().frame_time, 0.05 - InputScriptSystem::kTimeTolerance);
  EXPECT_TRUE(system.Exhausted());
  // The system is declared after the world and so is destroyed first; removing it keeps the world
  // from holding on to an object that is gone.
  world.RemoveSystem(system);
  Input::Reset();
  Time::Reset();
}

}  // namespace
}  // namespace platform
