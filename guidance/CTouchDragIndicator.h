#pragma once
// The drag tutorial's twin in the 3D scene. Its particle system emits one hand particle per cycle;
// the indicator takes the particle over and moves and sizes it along four marker objects: in from
// the start marker (growing), press on the tap marker (shrinking to 70 %), hold, drag to the drag
// marker, release (growing back), a pause, out to the end marker (shrinking away); then the
// particle dies and the next emission starts the next cycle.
//
// Each timed phase steps once per frame with t = elapsed / duration held to 0..1, so its last frame
// lands on its end; a phase of no duration completes at once. Markers are read every step.
#include <vector>

#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleSystem.h"

class CTouchDragIndicator final : public platform::Component {
  DP_COMPONENT(CTouchDragIndicator)
 public:
  platform::Ref<platform::SceneObject> StartPosition;
  platform::Ref<platform::SceneObject> TapPosition;
  platform::Ref<platform::SceneObject> DragPosition;
  platform::Ref<platform::SceneObject> EndPosition;
  float EnterDuration = 1.0f;
  float HoldDuration = 0.5f;
  float DragDuration = 1.0f;
  float ExitDuration = 0.5f;
  float WaitDuration = 1.0f;

  template <class V>
  void Visit(V& v) {
    v("StartPosition", StartPosition);
    v("TapPosition", TapPosition);
    v("DragPosition", DragPosition);
    v("EndPosition", EndPosition);
    v("EnterDuration", EnterDuration);
    v("HoldDuration", HoldDuration);
    v("DragDuration", DragDuration);
    v("ExitDuration", ExitDuration);
    v("WaitDuration", WaitDuration);
  }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  bool Playing() const { return IsPlaying; }
  float GetStartSize() const { return StartSize; }
  float GetPressedSize() const { return ScaleSize; }
  platform::ParticleSystem* GetHandParticleSystem() const { return HandParticleSystem.Get(); }

 private:
  enum class EPhase { Enter, Press, Drag, Release, Exit };
  Vec3 MarkerInSimulationSpace(const platform::Ref<platform::SceneObject>& marker) const;
  void Apply(EPhase phase, float t);
  void WriteBack();
  platform::Routine CrPhase(EPhase phase, float duration);
  platform::Routine CrCycle();

  platform::Ref<platform::ParticleSystem> HandParticleSystem;
  std::vector<platform::Particle> HandParticle = std::vector<platform::Particle>(1);
  float ScaleDuration = 0.3f;
  float ScaleSize = 0.7f;
  bool IsPlaying = false;
  float StartSize = 1.0f;
  bool HasParticle = false;
};
