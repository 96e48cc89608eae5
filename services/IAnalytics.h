#pragma once
// What the game reports to the publisher's analytics kit. A component in the scene implements it
// and the analytics manager calls it.
#include <string>

#include "platform/device/Analytics.h"

// A value of any of the kinds the kit takes (none, bool, integer, real, text).
using AnalyticsValue = platform::AnalyticsValue;

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;

  virtual void LevelStarted(int level, int score) = 0;
  virtual void LevelRestarted(int level, int score) = 0;
  virtual void LevelSkipped(int level, int score) = 0;
  virtual void LevelFailed(int level, int score) = 0;
  virtual void LevelComplete(int level, int score) = 0;
  virtual void UpdagradePurchased(const std::string& upgrade_name, int upgrade_level, int cost) = 0;
  virtual void ContentUnlocked(const std::string& content_name, int unlock_number) = 0;
  virtual void TutorialComplete(int tutorial_step) = 0;
  virtual void HighScoreAchived(int level, int score) = 0;
  virtual void RoundStarted(int round, int wins, int loses) = 0;
  virtual void RoundComplete(int round, int wins, int loses) = 0;
  virtual void LogCustomEvent(const std::string& eventName, const std::string& paramName = {},
                              const AnalyticsValue& value = nullptr, const std::string& paramName2 = {},
                              const AnalyticsValue& value2 = nullptr, const std::string& paramName3 = {},
                              const AnalyticsValue& value3 = nullptr) = 0;
};
