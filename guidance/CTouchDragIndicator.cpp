#include "guidance/CTouchDragIndicator.h"

#include <algorithm>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
float Cubic(float t) { return t * t * t; }
}  // namespace

void CTouchDragIndicator::Awake() { HandParticleSystem = GetSceneObject().GetComponent<platform::ParticleSystem>(); }

void CTouchDragIndicator::Start() {
  platform::ParticleSystem* ps = HandParticleSystem.Get();
  if (ps == nullptr) return;
  const float total = EnterDuration + HoldDuration + DragDuration + ExitDuration + 2.0f * ScaleDuration;
  // One particle per cycle, living past the animation.
  ps->SetStartLifetime(total + 1.0f);
  ps->Duration = WaitDuration + total;
  StartSize = ps->GetStartSize();
  ScaleSize = StartSize * ScaleSize;
  platform::Log::Info("CTouchDragIndicator StartSize: " + platform::NumberText(StartSize));
}

void CTouchDragIndicator::LateUpdate() {
  platform::ParticleSystem* ps = HandParticleSystem.Get();
  if (ps == nullptr || !ps->IsPlaying()) return;
  HasParticle = ps->GetParticles(HandParticle) > 0;
  if (HasParticle && !IsPlaying) {
    IsPlaying = true;
    StartRoutine(CrCycle());
    platform::Log::Info("Started");
  } else if (!HasParticle && IsPlaying) {
    IsPlaying = false;
    platform::Log::Info("Stopped");
  }
}

Vec3 CTouchDragIndicator::MarkerInSimulationSpace(const platform::Ref<platform::SceneObject>& marker) const {
  const platform::SceneObject* m = marker.Get();
  const platform::ParticleSystem* ps = HandParticleSystem.Get();
  if (m == nullptr || ps == nullptr) return HandParticle[0].position;
  return Vec3(glm::inverse(ps->SimulationToWorld()) * glm::vec4(m->GetTransform().Position(), 1.0f));
}

void CTouchDragIndicator::Apply(EPhase phase, float t) {
  platform::Particle& p = HandParticle[0];
  auto lerp = [](Vec3 a, Vec3 b, float f) { return a + (b - a) * std::clamp(f, 0.0f, 1.0f); };
  switch (phase) {
    case EPhase::Enter:
      p.position = lerp(MarkerInSimulationSpace(StartPosition), MarkerInSimulationSpace(TapPosition), Smooth(t));
      p.start_size = StartSize * Smooth(t);
      break;
    case EPhase::Press:
      p.start_size = StartSize + (ScaleSize - StartSize) * Cubic(t);
      break;
    case EPhase::Drag:
      p.position = lerp(MarkerInSimulationSpace(TapPosition), MarkerInSimulationSpace(DragPosition), Smooth(t));
      break;
    case EPhase::Release:
      p.start_size = ScaleSize + (StartSize - ScaleSize) * Smooth(t);
      break;
    case EPhase::Exit:
      p.position = lerp(MarkerInSimulationSpace(DragPosition), MarkerInSimulationSpace(EndPosition), Cubic(t));
      p.start_size = (1.0f - Cubic(t)) * StartSize;
      break;
  }
}

void CTouchDragIndicator::WriteBack() {
  // Only the cycle moves the hand; an emission speed would make it drift during the holds.
  HandParticle[0].velocity = Vec3(0.0f);
  if (platform::ParticleSystem* ps = HandParticleSystem.Get()) ps->SetParticles(HandParticle);
}

platform::Routine CTouchDragIndicator::CrPhase(EPhase phase, float duration) {
  if (duration <= 0.0f) {
    Apply(phase, 1.0f);
    WriteBack();
    co_return;
  }
  float elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += platform::Time::DeltaTime();
    // Held to 0..1: the exit's size would go below zero on a phase's last, overlong frame.
    Apply(phase, std::clamp(elapsed / duration, 0.0f, 1.0f));
    WriteBack();
    co_await platform::NextFrame{};
  }
}

platform::Routine CTouchDragIndicator::CrCycle() {
  co_await CrPhase(EPhase::Enter, EnterDuration);
  co_await CrPhase(EPhase::Press, ScaleDuration);
  if (HoldDuration > 0.0f) co_await platform::WaitSeconds{HoldDuration};
  co_await CrPhase(EPhase::Drag, DragDuration);
  co_await CrPhase(EPhase::Release, ScaleDuration);
  co_await platform::WaitSeconds{0.2f};
  co_await CrPhase(EPhase::Exit, ExitDuration);
  HandParticle[0].remaining_lifetime = 0.0f;
  WriteBack();
}
