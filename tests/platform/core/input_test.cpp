/*
 * Exercises an input layer that is fed by queued events and read by polling. The Queue calls only
 * record what happened; Snapshot folds the queue into one frame's down, held and up state, and the
 * getters then read that same state until the next Snapshot. The state is static, so it has to be
 * reset around the tests that use it. The last tests check the two-way mapping between Key values
 * and their text names.
 */
#include "platform/core/Input.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace platform {
namespace {

// Resets on both sides, so no test starts with state from another one or leaves its own behind.
// Reset does not touch the screen size, so a test that sets it has to put it back itself.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
};

// Groups the three flags so that one comparison checks them together and a failure shows all of
// them. Down and up may both be true while held is false: that is a press and release within one
// frame.
struct PointerState {
  bool down, held, up;
  bool operator==(const PointerState&) const = default;
};

// Reads the last snapshot, so the result changes only after Snapshot or Reset, not after a Queue
// call.
PointerState Pointer() { return {Input::PointerDown(), Input::PointerHeld(), Input::PointerUp()}; }

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PointerState.
void PrintTo(const PointerState& s, std::ostream* os) {
  *os << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
}

TEST_F(InputTest, PressAndReleaseInOneFrameReportBothEdgesInThatFrameOnly) {
  Input::QueuePress({10.0f, 20.0f});
  // Carries no position, so the pointer must still be at the place of the press, (10, 20).
  Input::QueueRelease();
  Input::Snapshot();
  EXPECT_EQ(Pointer(), (PointerState{true, false, true}));
  EXPECT_EQ(Input::PointerPosition(), glm::vec3(10.0f, 20.0f, 0.0f));

  // Nothing carries over: no held pointer and no edge in the next frame.
  Input::Snapshot();
  EXPECT_EQ(Pointer(), (PointerState{false, false, false}));
}

TEST_F(InputTest, ReadingAnEdgeDoesNotUseItUp) {
  Input::QueuePress({1.0f, 2.0f});
  Input::QueueKeyDown(Key::N);
  Input::Snapshot();
  // Two pollers in one frame both see the press.
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::GetKeyDown(Key::N));
  EXPECT_TRUE(Input::GetKeyDown(Key::N));
}

TEST_F(InputTest, EdgesLastOneFrameAndHoldLastsUntilRelease) {
  Input::QueuePress({100.0f, 200.0f});
  EXPECT_FALSE(Input::PointerDown()) << "queued events wait for the snapshot";
  Input::Snapshot();
  EXPECT_EQ(Pointer(), (PointerState{true, true, false}));

  // An empty queue still makes a new frame: the down edge goes away, but held stays because no
  // release came.
  Input::Snapshot();
  EXPECT_EQ(Pointer(), (PointerState{false, true, false}));

  Input::QueueMove({150.0f, 260.0f});
  Input::Snapshot();
  EXPECT_EQ(Pointer(), (PointerState{false, true, false}));
  EXPECT_EQ(Input::PointerPosition(), glm::vec3(150.0f, 260.0f, 0.0f));

  // A release may carry its own position, which replaces the last move: (151, 300) is expected,
  // not (150, 260).
  Input::QueueRelease(glm::vec2{151.0f, 300.0f});
  Input::Snapshot();
  EXPECT_EQ(Pointer(), (PointerState{false, false, true}));
  EXPECT_EQ(Input::PointerPosition(), glm::vec3(151.0f, 300.0f, 0.0f));

  Input::Snapshot();
  EXPECT_EQ(Pointer(), (PointerState{false, false, false}));
  EXPECT_EQ(Input::PointerPosition(), glm::vec3(151.0f, 300.0f, 0.0f)) << "the pointer stays where it was let go";
}

// Held is the state after the last event, while down and up gather every edge met on the way.
// Press, release, press from an idle start gives down, up, down, so both edges are set and the
// pointer ends held. A press while already held makes no new edge.
TEST_F(InputTest, EventSequencesWithinOneFrame) {
  enum Ev { Press, Release, ReleaseAt };
  struct Case {
    const char* name;
    bool held_before;
    std::vector<Ev> events;
    PointerState expected;
    // Start, press and positioned release use (1, 1), (5, 5) and (7, 7), so the final place shows
    // which event moved the pointer last.
    glm::vec2 position;
  };
  const std::vector<Case> cases = {
      {"press while held moves only", true, {Press}, {false, true, false}, {5, 5}},
      {"release while not held moves only", false, {ReleaseAt}, {false, false, false}, {7, 7}},
      {"release without position keeps the place", true, {Release}, {false, false, true}, {1, 1}},
      {"release then press while held", true, {Release, Press}, {true, true, true}, {5, 5}},
      {"press, release, press", false, {Press, Release, Press}, {true, true, true}, {5, 5}},
      {"press, release, press, release", false, {Press, Release, Press, Release}, {true, false, true}, {5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so each case needs its own reset.
    Input::Reset();
    // Each branch takes its own snapshot, which puts the setup in an earlier frame. Otherwise the
    // down edge of the setup press would count in the frame under test.
    if (c.held_before) {
      Input::QueuePress({1.0f, 1.0f});
      Input::Snapshot();
    } else {
      Input::QueueMove({1.0f, 1.0f});
      Input::Snapshot();
    }
    for (Ev e : c.events) {
      if (e == Press) Input::QueuePress({5.0f, 5.0f});
      if (e == Release) Input::QueueRelease();
      if (e == ReleaseAt) Input::QueueRelease(glm::vec2{7.0f, 7.0f});
    }
    Input::Snapshot();
    EXPECT_EQ(Pointer(), c.expected);
    EXPECT_EQ(Input::PointerPosition(), glm::vec3(c.position, 0.0f));
  }
}

TEST_F(InputTest, KeysHaveTheirOwnEdges) {
  Input::QueueKeyDown(Key::LeftShift);
  Input::Snapshot();
  Input::QueueKeyDown(Key::C);
  Input::QueueKeyDown(Key::LeftShift);  // a repeat while held
  Input::Snapshot();
  EXPECT_TRUE(Input::GetKey(Key::LeftShift));
  EXPECT_FALSE(Input::GetKeyDown(Key::LeftShift)) << "a repeat is no second press";
  EXPECT_TRUE(Input::GetKeyDown(Key::C));
  EXPECT_TRUE(Input::GetKey(Key::C));
  EXPECT_FALSE(Input::GetKey(Key::R));

  Input::QueueKeyUp(Key::C);
  Input::QueueKeyUp(Key::R);  // never pressed: no edge
  Input::Snapshot();
  EXPECT_TRUE(Input::GetKeyUp(Key::C));
  EXPECT_FALSE(Input::GetKey(Key::C));
  EXPECT_FALSE(Input::GetKeyUp(Key::R));
  // Releasing C must not affect Shift, which has had no key-up event.
  EXPECT_TRUE(Input::GetKey(Key::LeftShift));

  Input::Snapshot();
  EXPECT_FALSE(Input::GetKeyUp(Key::C));
}

TEST_F(InputTest, KeyDownAndUpInOneFrameReportBothEdges) {
  Input::QueueKeyDown(Key::Y);
  Input::QueueKeyUp(Key::Y);
  Input::Snapshot();
  EXPECT_TRUE(Input::GetKeyDown(Key::Y));
  EXPECT_TRUE(Input::GetKeyUp(Key::Y));
  EXPECT_FALSE(Input::GetKey(Key::Y));
  Input::Snapshot();
  EXPECT_FALSE(Input::GetKeyDown(Key::Y));
  EXPECT_FALSE(Input::GetKeyUp(Key::Y));
}

TEST_F(InputTest, NoKeyIsNeverPressed) {
  Input::QueueKeyDown(Key::None);
  Input::QueueKeyDown(Key::Count);
  // Real keys run from 1 to Count - 1. Other values must be ignored both when queued and when
  // asked for, instead of being used as an index.
  Input::QueueKeyDown(static_cast<Key>(60000));
  Input::Snapshot();
  EXPECT_FALSE(Input::GetKeyDown(Key::None));
  EXPECT_FALSE(Input::GetKey(Key::Count));
  EXPECT_FALSE(Input::GetKey(static_cast<Key>(60000)));
}

TEST_F(InputTest, TouchCountIsTheLastReportedAndNeverNegative) {
  Input::QueueTouchCount(3);
  // Two reports before one snapshot do not add up: the last one wins, so the count is 5 and not 8.
  // It also persists through a frame without a report, and -2 is clamped to 0.
  Input::QueueTouchCount(5);
  Input::Snapshot();
  EXPECT_EQ(Input::TouchCount(), 5);
  Input::Snapshot();
  EXPECT_EQ(Input::TouchCount(), 5);
  Input::QueueTouchCount(-2);
  Input::Snapshot();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ResetForgetsStateAndQueueButKeepsTheScreen) {
  Input::SetScreen({720, 1280});
  Input::QueuePress({1.0f, 1.0f});
  Input::QueueKeyDown(Key::A);
  Input::Snapshot();
  // Left in the queue on purpose, so that Reset meets applied state and a pending event at once.
  Input::QueueRelease();
  Input::Reset();
  Input::Snapshot();
  EXPECT_EQ(Pointer(), (PointerState{false, false, false}));
  EXPECT_FALSE(Input::GetKey(Key::A));
  EXPECT_EQ(Input::Screen().width, 720);
  EXPECT_EQ(Input::Screen().height, 1280);
  // An empty size selects the default of 1080 by 1920. This also restores the static screen for
  // later tests.
  Input::SetScreen({});
  EXPECT_EQ(Input::Screen().width, 1080);
  EXPECT_EQ(Input::Screen().height, 1920);
}

TEST(KeyNames, EveryKeyHasADistinctNameThatReadsBack) {
  std::set<std::string> seen;
  // Starts at 1 to skip None. A key added to the enum without a name, or with a name already
  // taken, fails here.
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    auto key = static_cast<Key>(i);
    std::string_view name = KeyName(key);
    ASSERT_FALSE(name.empty()) << "key " << i;
    EXPECT_TRUE(seen.insert(std::string(name)).second) << "duplicate name " << name;
    EXPECT_EQ(KeyFromName(name), key) << name;
  }
  EXPECT_EQ(KeyName(Key::None), "");
  EXPECT_EQ(KeyName(Key::Count), "");
}

// Fixes the exact spelling, since the round trip alone would accept any distinct name. Modifier
// names contain a space, while PageUp and PageDown do not.
TEST(KeyNames, SpeltAsSdlSpellsThem) {
  const std::vector<std::pair<Key, std::string_view>> names = {
      {Key::A, "A"},           {Key::Z, "Z"},           {Key::Num0, "0"},
      {Key::Num9, "9"},        {Key::Space, "Space"},   {Key::Return, "Return"},
      {Key::Escape, "Escape"}, {Key::Backspace, "Backspace"},
      {Key::PageUp, "PageUp"}, {Key::PageDown, "PageDown"},
      {Key::Up, "Up"},         {Key::Right, "Right"},
      {Key::LeftShift, "Left Shift"}, {Key::RightShift, "Right Shift"},
      {Key::LeftCtrl, "Left Ctrl"},   {Key::RightAlt, "Right Alt"},
      {Key::LeftGUI, "Left GUI"},     {Key::RightGUI, "Right GUI"},
      {Key::F1, "F1"},         {Key::F12, "F12"},
      {Key::Minus, "-"},       {Key::Equals, "="},      {Key::LeftBracket, "["},
      {Key::RightBracket, "]"}, {Key::Backslash, "\\"}, {Key::Semicolon, ";"},
      {Key::Apostrophe, "'"},  {Key::Grave, "`"},       {Key::Comma, ","},
      {Key::Period, "."},      {Key::Slash, "/"},
  };
  for (const auto& [key, name] : names) {
    EXPECT_EQ(KeyName(key), name);
    EXPECT_EQ(KeyFromName(name), key) << name;
  }
}

// Only letter case is ignored; spaces count, and there are no aliases, so "Enter" does not find
// Return. Unknown names give nullopt rather than Key::None. The view of length 2 holds an embedded
// null, which must not be taken as the end of "A".
TEST(KeyNames, MatchedWithoutRegardToCaseButOtherwiseExactly) {
  const std::vector<std::pair<std::string_view, std::optional<Key>>> cases = {
      {"left shift", Key::LeftShift}, {"LEFT SHIFT", Key::LeftShift}, {"lEfT gUi", Key::LeftGUI},
      {"a", Key::A},                  {"pageup", Key::PageUp},         {"f10", Key::F10},
      {"", std::nullopt},             {"LeftShift", std::nullopt},     {"Left  Shift", std::nullopt},
      {" A", std::nullopt},           {"Shift", std::nullopt},         {"Enter", std::nullopt},
      {"F13", std::nullopt},          {std::string_view("A\0", 2), std::nullopt},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(KeyFromName(name), key) << '"' << name << '"';
}

}  // namespace
}  // namespace platform
