#pragma once
// The game's one door to analytics: fills in the level number and the score and hands each level
// event to the provider chosen in the scene. Without a provider every report is skipped.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "services/IAnalytics.h"

class CAnalyticsManager : public platform::Component {
  DP_COMPONENT(CAnalyticsManager)

  platform::Ref<platform::Component> AnalyticsProvider;  // scene-set; must implement IAnalytics
  IAnalytics* AnalyticsIF = nullptr;
  static platform::Ref<CAnalyticsManager> AnalyticsManagerInstance;

  template <class V>
  void Visit(V& v) {
    v("AnalyticsProvider", AnalyticsProvider);
  }

  void Awake() override;

  // The provider, or nullptr once it is gone.
  IAnalytics* GetAnalyticsIF() const;

  void OnLevelStarted();
  void OnLevelRestarted();
  void OnLevelSkipped();
  void OnLevelFailed();
  void OnLevelCompleted();

 private:
  int GetLevel() const;
  int GetScore() const;
  template <class Call>
  void Report(const char* name, Call call);
};

inline platform::Ref<CAnalyticsManager> CAnalyticsManager::AnalyticsManagerInstance;
