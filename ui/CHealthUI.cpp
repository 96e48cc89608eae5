#include "ui/CHealthUI.h"

#include <string>

void CHealthUI::Start() {
  ShowHealth();
  Particles = HealthLostParticles;
}

void CHealthUI::ShowHealth() {
  if (platform::ui::Text* t = HealthText.Get()) t->SetText(std::to_string(Health));
}

void CHealthUI::SetHealth(int health) {
  Health = health;
  ShowHealth();
}

void CHealthUI::Settle() {
  StopAllRoutines();
  ShowHealth();
}

void CHealthUI::HealthLost() {
  Health -= 1;
  ChangeSequence(HealthLostParticles);
}

void CHealthUI::HealthGain() {
  Health += 1;
  ChangeSequence(HealthGainParticles);
}

void CHealthUI::ChangeSequence(const platform::Ref<platform::ui::UiParticleEmitter>& burst) {
  // A change whose number is not shown yet is dropped: the next one shows the latest value.
  StopAllRoutines();
  // Particles holds the last burst, so a gain also stops a loss still playing.
  if (platform::ui::UiParticleEmitter* last = Particles.Get()) last->Stop();
  Particles = burst;
  if (platform::ui::UiParticleEmitter* now = Particles.Get()) now->Play();
  StartRoutine(CrHealthChange());
}

platform::Routine CHealthUI::CrHealthChange() {
  co_await platform::WaitSeconds{0.5f};
  ShowHealth();
}
