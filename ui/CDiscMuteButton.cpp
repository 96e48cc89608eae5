#include "ui/CDiscMuteButton.h"

#include "disc/CGameSounds.h"

void CDiscMuteButton::Toggle() {
  CGameSounds::SetMuted(!CGameSounds::IsMuted());
  Show();
}

void CDiscMuteButton::Show() {
  const int muted = CGameSounds::IsMuted() ? 1 : 0;
  if (muted == shown_) return;
  shown_ = muted;
  if (platform::SceneObject* on = OnIcon.Get()) on->SetActive(muted == 0);
  if (platform::SceneObject* off = OffIcon.Get()) off->SetActive(muted == 1);
}
