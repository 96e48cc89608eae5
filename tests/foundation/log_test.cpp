/*
 * Drives the two logging front ends and compares the lines that reach a captured in-memory sink.
 * Two switches are told apart: the one on CLog drops information and lets errors through, while
 * the engine's drops both.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/CError.h"
#include "foundation/CLog.h"
#include "platform/core/Log.h"

namespace {

using platform::LogChannel;
using platform::LogLevel;
using platform::MemoryLogSink;
using Lines = std::vector<MemoryLogSink::Line>;

class LogTest : public ::testing::Test {
 protected:
  // CLog is a shared instance, so a test that leaves its switch off would silence the tests that
  // run after it.
  void TearDown() override { CLog::GetInstance().SetLogEn(true); }
  platform::ScopedLogCapture capture;
  const Lines& Written() { return capture.Sink().Lines(); }
};

TEST_F(LogTest, TheSwitchSilencesInformationButNotErrors) {
  CLog::GetInstance().SetLogEn(false);
  CError::Log("quiet");
  CLog::GetInstance().Log("quiet too");
  CError::LogError("loud");
  // Comparing the whole list also proves that the two quiet lines were dropped.
  EXPECT_EQ(Written(), (Lines{{LogChannel::System, LogLevel::Error, "loud"}}));

  CLog::GetInstance().SetLogEn(true);
  CError::Log("back");
  EXPECT_EQ(Written().back(), (MemoryLogSink::Line{LogChannel::System, LogLevel::Info, "back"}));
}

TEST_F(LogTest, ReportErrorWritesTheCodeAtInformationLevel) {
  // Both overloads, number and text, add the same prefix and write at Info despite the method's
  // name.
  CError::GetInstance().ReportError(42);
  CError::GetInstance().ReportError("disk full");
  EXPECT_EQ(Written(), (Lines{{LogChannel::System, LogLevel::Info, "Error: 42"},
                              {LogChannel::System, LogLevel::Info, "Error: disk full"}}));
}

TEST_F(LogTest, TheEngineSwitchDropsEveryLevel) {
  platform::Log::SetEnabled(false);  // restored by the capture
  CLog::GetInstance().Log("info");
  CError::LogError("error");
  CError::GetInstance().ReportError(1);
  EXPECT_TRUE(Written().empty());
}

}  // namespace
