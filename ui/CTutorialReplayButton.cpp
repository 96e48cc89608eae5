#include "ui/CTutorialReplayButton.h"

#include "app/CAppBase.h"
#include "platform/core/Log.h"

void CTutorialReplayButton::ReplayTutorial() {
  CFirstLaunchTutorial::SetSeen(SeenKey, false);
  platform::Log::Info("first-launch tutorial: replay asked for");
  if (!StartPlay) return;
  if (CAppBase* app = CAppBase::Instance.Get()) app->StartPlay();
}
