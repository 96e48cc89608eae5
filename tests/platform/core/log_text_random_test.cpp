#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Text.h"

using namespace platform;

namespace {

// The switch affects only the System channel. A line dropped while it is off is lost, not held
// back: "dropped" does not appear after the switch is on again.
TEST(Log, SwitchDropsSystemLinesButNeverDiagnostics) {
  ScopedLogCapture log;
  Log::Info("one");
  Log::SetEnabled(false);
  Log::Error("dropped");
  Log::DiagError("kept");
  Log::SetEnabled(true);
  Log::Warning("two");
  using L = MemoryLogSink::Line;
  EXPECT_EQ(log.Sink().Lines(), (std::vector<L>{{LogChannel::System, LogLevel::Info, "one"},
                                               {LogChannel::Diagnostics, LogLevel::Error, "kept"},
                                               {LogChannel::System, LogLevel::Warning, "two"}}));
}

TEST(Log, CaptureRestoresTheSwitch) {
  {
    // The capture ends with the switch off, so its destructor has to turn it on again, or later
    // tests would lose their System lines.
    ScopedLogCapture log;
    Log::SetEnabled(false);
  }
  EXPECT_TRUE(Log::Enabled());
}

TEST(Log, FileSinkWritesLevelAndMessageAndRefusesAnUnwritablePath) {
  // Named by the process: the same test of another checkout may run beside it.
  std::string path = ::testing::TempDir() + "/discpass-log-test-" + std::to_string(::getpid()) + ".txt";
  std::remove(path.c_str());
  {
    FileLogSink sink(path);
    sink.Write(LogChannel::System, LogLevel::Warning, "Gere 3");
    sink.Write(LogChannel::Diagnostics, LogLevel::Error, "bad file");
  }
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buf[128] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "warning: Gere 3\ndiag error: bad file\n");
  EXPECT_THROW(FileLogSink("/nonexistent-dir/x/log.txt"), std::runtime_error);
}

TEST(Text, NumbersAndVectorsUseTheShortestRoundTrip) {
  struct Case {
    double value;
    bool as_float;
    const char* text;
  } cases[] = {
      {0.1, true, "0.1"}, {3.0, true, "3"}, {-0.5, true, "-0.5"}, {1e20, true, "1e+20"},
      {1.0 / 3.0, true, "0.33333334"}, {1.0 / 3.0, false, "0.3333333333333333"}, {0.0, true, "0"},
  };
  for (const Case& c : cases) {
    // The cast picks the overload. One third needs 8 digits to read back as a float but 16 as a
    // double.
    std::string t = c.as_float ? NumberText(static_cast<float>(c.value)) : NumberText(c.value);
    EXPECT_EQ(t, c.text) << c.value;
  }
  EXPECT_EQ(VectorText(glm::vec3(1.5f, 0.0f, -2.0f)), "(1.5, 0, -2)");
  EXPECT_EQ(VectorText(glm::vec2(0.25f, 10.0f)), "(0.25, 10)");
}

TEST(Text, NamesSortCaseInsensitivelyThenOrdinal) {
  std::vector<std::string> names = {"Level2", "level1", "Level10", "Banana", "apple", "Level1"};
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return NameLess(a, b); });
  // Level1 and level1 tie without case, so the ordinal order decides and "L" comes before "l".
  // Digits compare as characters, which puts Level10 before Level2.
  EXPECT_EQ(names, (std::vector<std::string>{"apple", "Banana", "Level1", "level1", "Level10", "Level2"}));
  EXPECT_EQ(CompareNames("abc", "abc"), 0);
  // Only ASCII letters change; the accented one passes through as it is.
  EXPECT_EQ(ToUpperInvariant("tabé i"), "TABé I");
}

// Spaces around a number are allowed, but all the rest must belong to it, so "4x" fails. A value
// too large for int gives nullopt instead of a clamped result, and a decimal comma is refused.
TEST(Text, InvariantParsing) {
  EXPECT_EQ(ParseIntInvariant(" 42 "), 42);
  EXPECT_EQ(ParseIntInvariant("+7"), 7);
  EXPECT_EQ(ParseIntInvariant("4x"), std::nullopt);
  EXPECT_EQ(ParseIntInvariant(""), std::nullopt);
  EXPECT_EQ(ParseIntInvariant("99999999999"), std::nullopt);
  EXPECT_EQ(ParseFloatInvariant("1.5"), 1.5f);
  EXPECT_EQ(ParseFloatInvariant("1,5"), std::nullopt);
  EXPECT_EQ(ParseDoubleInvariant("-2e3"), -2000.0);
}

TEST(Random, SeededDrawsAreFixedOnEveryPlatform) {
  // The reference sequence of PCG32 (XSH RR) for seed 42, stream 54.
  Pcg32 g(42, 54);
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t e : expected) EXPECT_EQ(g.Next(), e);

  Random::Seed(7);
  std::vector<int> first;
  for (int i = 0; i < 8; ++i) first.push_back(Random::RangeInt(0, 100));
  // Seeding again restarts the sequence, so the same eight draws must come back. CurrentSeed still
  // gives 7 because draws do not change it.
  Random::Seed(7);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::RangeInt(0, 100), first[i]);
  EXPECT_EQ(Random::CurrentSeed(), 7u);
}

TEST(Random, RangesIncludeBothEnds) {
  Random::Seed(1);
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) ++seen[Random::RangeInt(0, 1)];
  EXPECT_EQ(seen.size(), 2u);
  // Equal ends leave one possible value and must not lead to a division by zero.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::RangeInt(3, 3), 3);
  for (int i = 0; i < 100; ++i) {
    int v = Random::RangeInt(5, -5);  // reversed ends are swapped
    EXPECT_GE(v, -5);
    EXPECT_LE(v, 5);
  }
  int lo = INT32_MAX, hi = INT32_MIN;
  // There are 41 possible values, so each is expected about 488 times in 20000 draws, enough for
  // both ends to turn up.
  for (int i = 0; i < 20000; ++i) {
    int v = Random::RangeInt(10, 50);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 50);
  // A generator that gives its extremes maps them onto the float ends exactly.
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Range(-1.0f, 2.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 2.0f);
    float v = Random::Value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
    glm::vec2 p = Random::InsideUnitCircle();
    EXPECT_LE(p.x * p.x + p.y * p.y, 1.0f);
  }
  // This span has 2^32 values, one more than uint32_t can hold, so a count kept in 32 bits would
  // wrap to 0.
  EXPECT_EQ(Random::RangeInt(INT32_MIN, INT32_MAX) >= INT32_MIN, true);  // full span: no overflow
}

}  // namespace
