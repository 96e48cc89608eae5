// The replay format (docs/replay-format.md): what the recorder writes reads back as the same
// steps and events, a malformed file is refused naming its line, and the player stands in for
// every live input source.
#include "platform/core/Replay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/ReplayPlayer.h"
#include "platform/core/ReplayRecorder.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

using ::testing::HasSubstr;

void AppendTo(void* context, const char* data, size_t size) { static_cast<std::string*>(context)->append(data, size); }

std::string DumpOf(const ReplayRecorder& recorder, bool with_end = true) {
  std::string out;
  recorder.Dump(AppendTo, &out, with_end);
  return out;
}

// A clock whose steps differ, as the real clock's do.
class UnevenClock final : public Clock {
 public:
  double NextFrameSeconds() override { return 0.01 + 0.001 * (n_++ % 7) + 1e-9 / 3.0; }
  bool IsFixed() const override { return true; }

 private:
  int n_ = 0;
};

ReplayHeader OddHeader() {
  ReplayHeader h;
  h.program = "discpass";
  h.version = "0.9.0";
  h.seed = 18446744073709551615ull;
  h.screen = {720, 1280};
  h.options = {"--show-touches", "--level-name=My Level #2"};
  h.settings = {{"TotalCoins", -5}, {"Skin 3%", 2147483647}};
  return h;
}

// Frames with every kind of event, a key whose name has a space, positions that need all of a
// float's digits: the dump reads back as the very steps and events the snapshots applied.
TEST(ReplayFormat, WhatTheRecorderWritesReadsBackTheSame) {
  Input::Reset();
  ReplayRecorder recorder(OddHeader(), 64);
  {
    World world(recorder.Wrap(std::make_unique<UnevenClock>()));
    world.AddSystem(recorder);
    const std::vector<std::function<void()>> frames = {
        [] { Input::QueuePress({540.123456f, 0.1f}); },
        [] {
          Input::QueueMove({-3.5f, 1e-7f});
          Input::QueueRelease();
          Input::QueueKeyDown(Key::LeftShift);
        },
        [] {},
        [] {
          Input::QueueRelease(glm::vec2{1080.0f, 1920.0f});
          Input::QueueKeyUp(Key::LeftShift);
          Input::QueueTouchCount(2);
        },
    };
    for (const auto& queue : frames) {
      queue();
      world.Step();
    }
    world.RemoveSystem(recorder);
  }
  const Replay r = Replay::Parse(DumpOf(recorder), "r.txt");
  EXPECT_TRUE(r.Ended());
  EXPECT_EQ(r.Header().program, "discpass");
  EXPECT_EQ(r.Header().seed, 18446744073709551615ull);
  EXPECT_EQ(r.Header().screen.width, 720);
  EXPECT_EQ(r.Header().options, OddHeader().options);
  EXPECT_EQ(r.Header().settings, OddHeader().settings);
  ASSERT_EQ(r.Frames().size(), 4u);
  UnevenClock expected;
  for (const Replay::Frame& f : r.Frames()) EXPECT_EQ(f.dt, expected.NextFrameSeconds());
  const std::vector<uint32_t> counts = {1, 3, 0, 3};
  for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(r.Frames()[i].event_count, counts[i]) << i;
  const auto& e = r.Events();
  ASSERT_EQ(e.size(), 7u);
  EXPECT_EQ(e[0].kind, InputEvent::Kind::Press);
  EXPECT_EQ(e[0].position, glm::vec2(540.123456f, 0.1f));
  EXPECT_EQ(e[1].position, glm::vec2(-3.5f, 1e-7f));
  EXPECT_FALSE(e[2].has_position);
  EXPECT_EQ(e[3].key, Key::LeftShift);
  EXPECT_TRUE(e[4].has_position);
  EXPECT_EQ(e[5].kind, InputEvent::Kind::KeyUp);
  EXPECT_EQ(e[6].count, 2);
  Input::Reset();
}

// A ring that has wrapped no longer holds the start of the run: its dump says so, and reading it
// refuses it rather than play a run from the middle.
TEST(ReplayFormat, ARingThatLostTheStartGivesAReplayThatIsRefused) {
  Input::Reset();
  ReplayRecorder recorder(ReplayHeader{}, 8);
  {
    World world(recorder.Wrap(std::make_unique<FixedClock>(0.02)));
    for (int i = 0; i < 5; ++i) {
      Input::QueueMove({float(i), 0.0f});
      world.Step();
    }
  }
  std::string out;
  EXPECT_FALSE(recorder.Dump(AppendTo, &out, true));
  EXPECT_THAT(out, HasSubstr("The start of this run is missing"));
  try {
    Replay::Parse(out, "ring.txt");
    FAIL() << "a replay without its start was read";
  } catch (const InputScriptError& e) {
    EXPECT_THAT(e.what(), HasSubstr("the start of the run is missing"));
  }
  Input::Reset();
}

// --record's file: while the run goes on it holds whole frames, written out every kFlushFrames
// frames (a frame of more events than one write block holds included); at the end it is the
// very replay the ring dumps.
TEST(ReplayFormat, TheRecordedFileHoldsWholeFramesAndEndsAsTheDump) {
  Input::Reset();
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("replay-stream-" + std::to_string(::getpid()) + ".txt");
  const auto read = [&] {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  ReplayRecorder recorder(OddHeader(), 4096);
  recorder.StreamTo(file.string());
  {
    World world(recorder.Wrap(std::make_unique<UnevenClock>()));
    world.AddSystem(recorder);
    const int frames = static_cast<int>(ReplayRecorder::kFlushFrames) + 5;
    for (int i = 0; i < frames; ++i) {
      const int events = i == 3 ? 200 : 1;  // about 6 KB of lines in frame 3
      for (int k = 0; k < events; ++k) Input::QueueMove({123.456789f + float(k), 987.654321f});
      world.Step();
    }
    const Replay part = Replay::Parse(read(), "part.txt");
    EXPECT_FALSE(part.Ended());
    EXPECT_FALSE(part.DroppedTornLine());
    EXPECT_EQ(part.Frames().size(), ReplayRecorder::kFlushFrames);
    EXPECT_EQ(part.Events().size(), ReplayRecorder::kFlushFrames - 1 + 200);
    world.RemoveSystem(recorder);
  }
  recorder.FinishStream(recorder.FramesRecorded());
  EXPECT_EQ(read(), DumpOf(recorder));
  std::filesystem::remove(file);
  Input::Reset();
}

struct Malformed {
  const char* what;
  const char* text;
  const char* message;
};

class ReplayRefused : public ::testing::TestWithParam<Malformed> {};

TEST_P(ReplayRefused, NamingTheLine) {
  try {
    Replay::Parse(GetParam().text, "f.txt");
    FAIL() << "read: " << GetParam().text;
  } catch (const InputScriptError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayRefused,
    ::testing::Values(
        Malformed{"not a replay", "0.5 press 1 2\n", "f.txt:1: frame \"0.5\" is not a whole number from 0"},
        Malformed{"no format line", "0 seed 1\n", "f.txt:1: not a replay: the first entry must be \"0 replay 1\""},
        Malformed{"an unknown format", "0 replay 2\n", "f.txt:1: replay format \"2\" is not known (this build reads format 1)"},
        Malformed{"a frame skipped", "0 replay 1\n0 step 0.02\n2 step 0.02\n",
                  "f.txt:3: step of frame 2 after frame 0 (frames go one by one)"},
        Malformed{"an event on another frame", "0 replay 1\n0 step 0.02\n1 press 1 2\n",
                  "f.txt:3: \"press\" on frame 1, but the last step is frame 0 (an event follows its frame's step)"},
        Malformed{"the start after a step", "0 replay 1\n0 step 0.02\n0 seed 4\n",
                  "f.txt:3: seed belongs to the start, before frame 0's step"},
        Malformed{"a step of no time", "0 replay 1\n0 step 0\n", "f.txt:2: step \"0\" is not above 0 seconds"},
        Malformed{"an end that miscounts", "0 replay 1\n0 step 0.02\n2 end\n",
                  "f.txt:3: end at frame 2, but the replay has 1 frame"},
        Malformed{"something after the end", "0 replay 1\n0 step 0.02\n1 end\n1 step 0.02\n",
                  "f.txt:4: nothing may follow the end line (line 3)"},
        Malformed{"an unknown key", "0 replay 1\n0 step 0.02\n0 key-down Hyper\n", "f.txt:3: unknown key name \"Hyper\""},
        Malformed{"a bad escape", "0 replay 1\n0 option --a%G1\n", "f.txt:2: option \"--a%G1\" has a malformed %XX escape"},
        Malformed{"an unknown entry", "0 replay 1\n0 step 0.02\n0 click Button\n",
                  "f.txt:3: unknown entry \"click\" (known: build, end, key-down, key-up, move, option, press, release, "
                  "replay, screen, seed, setting, step, touches)"}),
    [](const auto& info) {
      std::string name;
      for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// A file cut short reads as far as it goes: a last line without its newline that does not read is
// left out, and the replay has no end.
TEST(ReplayFormat, ACutFileReadsAsFarAsItGoes) {
  const Replay r = Replay::Parse("0 replay 1\n0 step 0.02\n1 step 0.02\n1 pre", "cut.txt");
  EXPECT_FALSE(r.Ended());
  EXPECT_TRUE(r.DroppedTornLine());
  EXPECT_EQ(r.Frames().size(), 2u);
}

// The player drops what the live sources queued, queues the recorded frame's events, gives the
// world the recorded steps and asks it to quit after the last recorded frame.
TEST(ReplayPlayer, StandsInForTheLiveSourcesAndEndsAtTheLastFrame) {
  Input::Reset();
  ReplayPlayer player(Replay::Parse("0 replay 1\n0 step 0.5\n1 step 0.25\n1 press 10 20\n2 step 0.125\n3 end\n", "p.txt"));
  World world(player.MakeClock(false));
  world.AddSystem(player);
  std::vector<double> times;
  std::vector<bool> down;
  while (!world.QuitRequested() && times.size() < 10) {
    Input::QueuePress({99.0f, 99.0f});  // a live finger the replay must not see
    world.Step();
    times.push_back(Time::State().unscaled_time);
    down.push_back(Input::PointerDown());
  }
  EXPECT_EQ(times, (std::vector<double>{0.0, 0.25, 0.375}));
  EXPECT_EQ(down, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Input::PointerPosition(), glm::vec3(10.0f, 20.0f, 0.0f));
  EXPECT_TRUE(player.Done());
  world.RemoveSystem(player);
  Input::Reset();
}

}  // namespace
}  // namespace platform
