/*
 * Each of the five event methods gives its name and a small lambda to Report, which fetches the
 * provider, reads the level and the score, makes the call and then logs it. Awake resolves the
 * scene's component to the IAnalytics interface once, and GetAnalyticsIF checks that result again
 * before each report. Until Awake has run, reports are dropped.
 */
#include "services/CAnalyticsManager.h"

#include <stdexcept>
#include <string>

#include "app/CAppBase.h"
#include "app/CSceneManagerBase.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void CAnalyticsManager::Awake() {
  AnalyticsManagerInstance = this;
  AnalyticsIF = nullptr;
  if (platform::Component* provider = AnalyticsProvider.Get()) {
    AnalyticsIF = dynamic_cast<IAnalytics*>(provider);
    // An unset provider is allowed and leaves AnalyticsIF null; one that is set but has the wrong
    // type throws, so a wiring mistake shows at creation.
    if (!AnalyticsIF)
      throw std::invalid_argument(std::string("CAnalyticsManager: the analytics provider ") + provider->TypeName() +
                                  " on '" + provider->GetSceneObject().Path() + "' does not implement IAnalytics");
  }
}

IAnalytics* CAnalyticsManager::GetAnalyticsIF() const {
  // The provider is a component of the scene: once it is destroyed, or the field names another
  // component, the interface taken at creation may point at freed memory and is not handed out.
  platform::Component* provider = AnalyticsProvider.Get();
  // The cast starts from the live component, so the stored pointer is only compared here, not
  // followed.
  if (!provider || !AnalyticsIF || dynamic_cast<IAnalytics*>(provider) != AnalyticsIF) return nullptr;
  return AnalyticsIF;
}

int CAnalyticsManager::GetLevel() const {
  const CSceneManagerBase* sm = CSceneManagerBase::Instance.Get();
  // A report cannot tell a missing scene manager from level index 0.
  return sm ? sm->GetLevelIndex() : 0;
}

int CAnalyticsManager::GetScore() const {
  CAppBase* app = CAppBase::Instance.Get();
  return app ? app->GetScore() : 0;
}

template <class Call>
void CAnalyticsManager::Report(const char* name, Call call) {
  IAnalytics* a = GetAnalyticsIF();
  if (!a) return;
  // Both values are read before the call, so the provider and the log line get the same numbers
  // even if the call changes the game's state.
  const int level = GetLevel();
  const int score = GetScore();
  call(*a, level, score);
  platform::Log::Info(std::string("CAnalyticsManager ") + name + " Level: " + std::to_string(level) +
                      " score: " + std::to_string(score));
}

void CAnalyticsManager::OnLevelStarted() {
  Report("OnLevelStarted", [](IAnalytics& a, int l, int s) { a.LevelStarted(l, s); });
}
void CAnalyticsManager::OnLevelRestarted() {
  Report("OnLevelRestarted", [](IAnalytics& a, int l, int s) { a.LevelRestarted(l, s); });
}
void CAnalyticsManager::OnLevelSkipped() {
  Report("OnLevelSkipped", [](IAnalytics& a, int l, int s) { a.LevelSkipped(l, s); });
}
void CAnalyticsManager::OnLevelFailed() {
  Report("OnLevelFailed", [](IAnalytics& a, int l, int s) { a.LevelFailed(l, s); });
}
void CAnalyticsManager::OnLevelCompleted() {
  Report("OnLevelCompleted", [](IAnalytics& a, int l, int s) { a.LevelComplete(l, s); });
}
