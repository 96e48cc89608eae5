// The analytics sinks: the JSON line format, its escaping, and the append-only file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/device/Analytics.h"
#include "platform/storage/Folders.h"
#include "tests/platform/storage/TempDir.h"

using platform::AnalyticsArg;
using platform::AnalyticsJsonLine;

TEST(AnalyticsJsonLine, WritesTheEventThenItsArgumentsInOrder) {
  EXPECT_EQ(AnalyticsJsonLine("LevelComplete", {{"level", 7}, {"score", 120}}),
            R"({"event": "LevelComplete", "level": 7, "score": 120})");
  EXPECT_EQ(AnalyticsJsonLine("TutorialComplete", {}), R"({"event": "TutorialComplete"})");
  // Mixes strings, a bool, a number and null in one call to show that each is written as its own
  // JSON type. 0.1 must come out as short text, without a tail of rounding digits.
  EXPECT_EQ(AnalyticsJsonLine("LogCustomEvent", {{"eventName", "shop"},
                                                  {"paramName", "open"},
                                                  {"value", true},
                                                  {"paramName2", "ratio"},
                                                  {"value2", 0.1},
                                                  {"paramName3", "none"},
                                                  {"value3", nullptr}}),
            R"({"event": "LogCustomEvent", "eventName": "shop", "paramName": "open", "value": true, )"
            R"("paramName2": "ratio", "value2": 0.1, "paramName3": "none", "value3": null})");
}

// Runs each text through the writer twice over: the raw line must hold the expected escapes, and a
// separate JSON parser must read the text back.
TEST(AnalyticsJsonLine, EveryStringIsEscapedSoEachLineStaysOneValidJsonObject) {
  struct Case {
    std::string text;
    std::string expected_json;  // as written between the quotes
    std::string reads_back;
  };
  // Control characters are escaped, while valid non-ASCII letters pass unchanged. Malformed UTF-8
  // becomes one U+FFFD per bad byte, so the two-byte overlong form gives two and the three-byte
  // surrogate gives three. The explicit length of 9 keeps the text after the embedded NUL, which a
  // plain literal would cut off.
  const Case cases[] = {
      {"say \"hi\"", R"(say \"hi\")", "say \"hi\""},
      {"back\\slash", R"(back\\slash)", "back\\slash"},
      {"two\nlines\r\t", R"(two\nlines\r\t)", "two\nlines\r\t"},
      {std::string("nul\0bell\x07", 9), R"(nul\u0000bell\u0007)", std::string("nul\0bell\x07", 9)},
      {"TABBBé Fİlter", "TABBBé Fİlter", "TABBBé Fİlter"},
      {"bad \xC3 byte \xFF", "bad \xEF\xBF\xBD byte \xEF\xBF\xBD", "bad \xEF\xBF\xBD byte \xEF\xBF\xBD"},
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    // The text serves as event name, key and value at once, so an escape missing in one of these
    // places shows up.
    std::string line = AnalyticsJsonLine(c.text, {{c.text, c.text}});
    EXPECT_NE(line.find("\"" + c.expected_json + "\""), std::string::npos) << line;
    // A raw newline would split the record in two for a reader that goes line by line.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    nlohmann::json j = nlohmann::json::parse(line);
    EXPECT_EQ(j["event"], c.reads_back);
    EXPECT_EQ(j[c.reads_back], c.reads_back);
  }
}

TEST(AnalyticsJsonLine, NumbersJsonCannotHoldAreNull) {
  // JSON has no NaN or infinity. The big value is 2^53 + 1, which a double cannot hold, so it
  // keeps its last digit only if it stays an integer all the way.
  std::string line = AnalyticsJsonLine("E", {{"nan", std::nan("")},
                                             {"inf", std::numeric_limits<double>::infinity()},
                                             {"big", int64_t{9007199254740993}},
                                             {"neg", -2.5f}});
  EXPECT_EQ(line, R"({"event": "E", "nan": null, "inf": null, "big": 9007199254740993, "neg": -2.5})");
  EXPECT_TRUE(nlohmann::json::accept(line));
}

TEST(JsonLinesAnalytics, AppendsOneLinePerEventAcrossRuns) {
  testutil::TempDir dir;
  platform::Folders folders(dir / "data", dir / "assets");
  {
    platform::JsonLinesAnalytics sink(folders);
    sink.Event("LevelStarted", {{"level", 1}, {"score", 0}});
  }
  {
    // The first sink has left its scope, as at the end of a run. A second one on the same folders
    // must add to the file, not truncate it.
    platform::JsonLinesAnalytics sink(folders);
    EXPECT_EQ(sink.File(), dir / "data" / "analytics.jsonl");
    sink.Event("LevelComplete", {{"level", 7}, {"score", 120}});
    // Flushed at once: readable before the sink is gone.
    EXPECT_EQ(testutil::ReadFile(sink.File()),
              "{\"event\": \"LevelStarted\", \"level\": 1, \"score\": 0}\n"
              "{\"event\": \"LevelComplete\", \"level\": 7, \"score\": 120}\n");
  }
}

TEST(JsonLinesAnalytics, AFileThatCannotBeOpenedIsReportedOnceAndEventsAreDropped) {
  testutil::TempDir dir;
  // Set up before the sink, so a report is caught whether it comes from the constructor or from an
  // event.
  platform::ScopedLogCapture capture;
  platform::JsonLinesAnalytics sink(dir / "no" / "such" / "analytics.jsonl");
  sink.Event("LevelStarted", {{"level", 1}});
  sink.Event("LevelFailed", {{"level", 1}});
  EXPECT_EQ(sink.Dropped(), 2u);
  auto diag = capture.Sink().Messages(platform::LogChannel::Diagnostics);
  // Two events were dropped but one message was logged, so a missing folder does not flood the
  // log.
  ASSERT_EQ(diag.size(), 1u);
  EXPECT_NE(diag[0].find("analytics.jsonl"), std::string::npos);
}

// A full disk or a kill can leave the file ending in half a line: it is kept as it is (readers
// skip it) and the next event starts on a line of its own instead of being glued to it.
TEST(JsonLinesAnalytics, ATornLastLineIsEndedBeforeTheNextEvent) {
  testutil::TempDir dir;
  const auto file = dir / "analytics.jsonl";
  testutil::WriteFile(file, "{\"event\": \"LevelStarted\", \"level\": 1, \"score\": 0}\n{\"even");
  {
    platform::JsonLinesAnalytics sink(file);
    sink.Event("LevelComplete", {{"level", 1}, {"score", 10}});
    sink.Event("LevelStarted", {{"level", 2}, {"score", 10}});
  }
  EXPECT_EQ(testutil::ReadFile(file),
            "{\"event\": \"LevelStarted\", \"level\": 1, \"score\": 0}\n"
            "{\"even\n"
            "{\"event\": \"LevelComplete\", \"level\": 1, \"score\": 10}\n"
            "{\"event\": \"LevelStarted\", \"level\": 2, \"score\": 10}\n");
  // A file that ends well gets no empty line.
  {
    platform::JsonLinesAnalytics sink(file);
    sink.Event("LevelFailed", {{"level", 2}, {"score", 10}});
  }
  const std::string after = testutil::ReadFile(file);
  EXPECT_EQ(after.find("\n\n"), std::string::npos) << after;
}

TEST(RecordingAnalytics, KeepsEventsAsGiven) {
  platform::RecordingAnalytics rec;
  rec.Event("RoundStarted", {{"round", 2}, {"wins", 1}, {"loses", 0}});
  ASSERT_EQ(rec.Events().size(), 1u);
  EXPECT_EQ(rec.Events()[0].event, "RoundStarted");
  // Compares name and value together; the number is still an argument here, not JSON text.
  EXPECT_EQ(rec.Events()[0].args[0], AnalyticsArg("round", 2));
}
