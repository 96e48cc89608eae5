#pragma once
// A tutorial gesture authored as data: a list of timed steps (GestureActions), each of which may
// move the on-screen hand, scale it, fade it, start or end a particle trail behind it, burst a touch
// effect and show, hide or re-word a title. The list is played LoopLimit times; a press (or a long
// enough swipe) asks it to stop at the end of the current pass.
//
// Positions are viewport fractions ((0, 0) bottom-left, (1, 1) top-right), turned into pixels
// through the main camera when a step starts. Each step eases by InOutCubic over its Duration, its
// fraction held to 0..1, so the last frame of a step lands on the step's end values; a step of no
// duration completes at once. A pass that took no frame at all (steps of no duration, or none)
// waits one frame before the next, so a long LoopLimit never holds a frame.
//
// Play() resumes a play routine that was stopped part-way and does nothing more once it has
// finished; StopImmediate() (also on disabling) forgets it, so the next Play() starts from the
// first step.
#include <vector>

#include "foundation/Types.h"
#include "guidance/CTouchGestureAction.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticleEmitter.h"
#include "ui/anim/CDelegate.h"

class CTouchGestureUI final : public platform::Component {
  DP_COMPONENT(CTouchGestureUI)
 public:
  using OnTouchGestureMainLoopCompletedDelegate = CDelegate<>;

  // The hand, and the alpha of the hand and its children.
  platform::Ref<platform::ui::RectTransform> TouchTransform;
  platform::Ref<platform::ui::CanvasGroup> TouchAlpha;
  // Hidden at creation.
  platform::Ref<platform::ui::RectTransform> HoldFillImage;
  platform::Ref<platform::ui::RectTransform> HoldDilateImage;
  // The trail: a UI particle effect in the scene, the first of the pooled trail particles; the
  // others are its clones under ParticlesParent.
  platform::Ref<platform::SceneObject> ParticlesPrefab;
  platform::Ref<platform::ui::RectTransform> ParticlesParent;
  platform::Ref<platform::ui::UiParticleEmitter> TouchEffect;
  platform::Ref<platform::ui::Text> Title;
  bool ShowTextOnAwake = false;
  // A swipe longer than this fraction of the screen diagonal asks for the stop; 0 or less: off.
  float StopOnSwipeLength = -1.0f;
  // Any new press asks for the stop.
  bool StopOnTouch = false;
  // Play whenever the component is enabled.
  bool PlayOnAwake = false;
  int LoopLimit = 1;
  // Called after every pass.
  OnTouchGestureMainLoopCompletedDelegate OnTouchGestureMainLoopCompletedCallback;
  std::vector<CTouchGestureAction> GestureActions{CTouchGestureAction{}};

  template <class V>
  void Visit(V& v) {
    v("TouchTransform", TouchTransform);
    v("TouchAlpha", TouchAlpha);
    v("HoldFillImage", HoldFillImage);
    v("HoldDilateImage", HoldDilateImage);
    v("ParticlesPrefab", ParticlesPrefab);
    v("ParticlesParent", ParticlesParent);
    v("TouchEffect", TouchEffect);
    v("Title", Title);
    v("ShowTextOnAwake", ShowTextOnAwake);
    v("StopOnSwipeLength", StopOnSwipeLength);
    v("StopOnTouch", StopOnTouch);
    v("PlayOnAwake", PlayOnAwake);
    v("LoopLimit", LoopLimit);
    v("GestureActions", GestureActions);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Play();
  // Lets the current pass play to its end, then playing ends.
  void Stop();
  // Ends playing at once: the trail goes back to its pool, the hand and the title are hidden.
  void StopImmediate();

  bool IsPlaying() const;
  bool StopRequested() const { return StopWhenFinished; }
  // Trail particles idle, and released ones still showing particles.
  size_t PooledParticleCount() const { return ParticlePool.size(); }
  size_t PendingParticleCount() const { return ParticlesPending.size(); }
  platform::ui::UiParticleEmitter* AttachedParticle() const { return CurrentParticle.Get(); }

 private:
  // Viewport fractions to screen pixels through the main camera (the screen's size without one).
  static Vec2 ToScreen(Vec2 viewport);
  Vec2 HandPosition() const;
  void ShowHand(bool shown);
  void ShowTitle(bool shown);
  // Step start and end effects.
  void AttachParticle();
  void ReleaseParticle();
  void BurstTouchEffect();
  // One more trail particle: a clone of the template under ParticlesParent, hidden.
  void FillPool();
  void Recycle(platform::ui::UiParticleEmitter& particle);
  void RecyclePending(bool all);

  platform::Routine CrPlay();
  platform::Routine CrRecycle();

  int ParticlePoolCount = 3;
  platform::Ref<platform::ui::UiParticleEmitter> CurrentParticle;
  std::vector<platform::Ref<platform::ui::UiParticleEmitter>> ParticlePool;
  std::vector<platform::Ref<platform::ui::UiParticleEmitter>> ParticlesPending;
  platform::RoutineHandle PlayRoutine;
  platform::RoutineHandle RecycleRoutine;
  bool StopWhenFinished = false;
  bool TouchDetected = false;
  Vec3 TouchStartPosition{0.0f};
  float ScreenToViewport = 1.0f;
};
