#pragma once
// The game's analytics provider: hands every event to the publisher's kit. The kit here is the
// engine's analytics sink: the one set with SetKit, else analytics.jsonl in the data folder
// (opened at the first event).
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/device/Analytics.h"
#include "services/IAnalytics.h"

class CVarnKitAnalyticsImplementor : public platform::Component, public IAnalytics {
  DP_COMPONENT(CVarnKitAnalyticsImplementor)

  // The sink events go to; nullptr goes back to the data folder's file. Not owned.
  static void SetKit(platform::AnalyticsSink* kit);
  // The sink in use, opening the data folder's file when none was set; nullptr when there is
  // neither (events are then dropped, reported once).
  static platform::AnalyticsSink* Kit();

  void LevelStarted(int level, int score) override;
  void LevelRestarted(int level, int score) override;
  void LevelSkipped(int level, int score) override;
  void LevelFailed(int level, int score) override;
  void LevelComplete(int level, int score) override;
  void UpdagradePurchased(const std::string& upgrade_name, int upgrade_level, int cost) override;
  void ContentUnlocked(const std::string& content_name, int unlock_number) override;
  void TutorialComplete(int tutorial_step) override;
  void HighScoreAchived(int level, int score) override;
  void RoundStarted(int round, int wins, int loses) override;
  void RoundComplete(int round, int wins, int loses) override;
  void LogCustomEvent(const std::string& eventName, const std::string& paramName = {},
                      const AnalyticsValue& value = nullptr, const std::string& paramName2 = {},
                      const AnalyticsValue& value2 = nullptr, const std::string& paramName3 = {},
                      const AnalyticsValue& value3 = nullptr) override;
};
