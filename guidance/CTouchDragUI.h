#pragma once
// The animated hand that shows the game's gesture on the overlay: it slides in from off-screen to
// the touch point, presses, (optionally shows a ring that grows while it holds), drags to the drag
// end, lifts and shrinks away; after a pause it starts again. It runs while its object is active.
//
// The path is kept in viewport fractions ((0, 0) bottom-left, (1, 1) top-right; outside 0..1 is
// off-screen) and turned into screen pixels every frame, so it follows the screen's size.
//
// One demonstration, each timed phase stepped once per frame with t = elapsed / duration, its end
// values set exactly once it is over:
//   0 reset  at the start point, scale 0         4 drag   touch -> drag end, smooth (dragging)
//   1 enter  start -> touch, smooth; grows       5 lift   grows back, smooth
//   2 press  shrinks to TouchSize, cubic         6 pause  ReleaseDuration
//   3 hold   HoldDuration (ring and fill with    7 exit   drag end -> end, cubic; shrinks to 0
//            TapAndHold)                         8 finish after Stop(): deactivates itself
// Further DragPositions are dragged to one after another after phase 4, each over its entry of
// DragDurations; the hand then lifts and leaves from the last of them.
#include <vector>

#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class CTouchDragUI final : public platform::Component {
  DP_COMPONENT(CTouchDragUI)
 public:
  // The most recently created indicator.
  static inline platform::Ref<CTouchDragUI> Instance;

  Vec2 StartPosition{0.7f, -0.3f};
  Vec2 TouchPosition{0.5f, 0.4f};
  Vec2 DragPosition{0.5f, 0.6f};
  std::vector<Vec2> DragPositions;
  Vec2 EndPosition{0.7f, -0.4f};
  // The hand picture; its position and scale are animated.
  platform::Ref<platform::ui::RectTransform> TouchDragTransform;
  // A ring that grows during the hold, and an image that fills meanwhile (TapAndHold only).
  platform::Ref<platform::ui::RectTransform> GrowTransform;
  platform::Ref<platform::ui::Image> FillImage;
  bool TapAndHold = false;
  float EnterDuration = 1.0f;
  float HoldDuration = 0.5f;
  float DragDuration = 1.0f;
  std::vector<float> DragDurations;
  float ReleaseDuration = 0.2f;
  float ExitDuration = 0.5f;
  float WaitDuration = 1.0f;
  float ScaleDuration = 0.3f;
  float TouchScale = 0.7f;
  // A particle trail that follows the hand while it drags.
  bool DragParticleEffect = false;
  // The trail's template; replaced by its clone before the first frame.
  platform::Ref<platform::SceneObject> DragParticles;

  template <class V>
  void Visit(V& v) {
    v("StartPosition", StartPosition);
    v("TouchPosition", TouchPosition);
    v("DragPosition", DragPosition);
    v("DragPositions", DragPositions);
    v("EndPosition", EndPosition);
    v("TouchDragTransform", TouchDragTransform);
    v("GrowTransform", GrowTransform);
    v("FillImage", FillImage);
    v("TapAndHold", TapAndHold);
    v("EnterDuration", EnterDuration);
    v("HoldDuration", HoldDuration);
    v("DragDuration", DragDuration);
    v("DragDurations", DragDurations);
    v("ReleaseDuration", ReleaseDuration);
    v("ExitDuration", ExitDuration);
    v("WaitDuration", WaitDuration);
    v("ScaleDuration", ScaleDuration);
    v("TouchScale", TouchScale);
    v("DragParticleEffect", DragParticleEffect);
    v("DragParticles", DragParticles);
  }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

  // Activates the indicator's object.
  void Play();
  // Lets the running demonstration end, then deactivates the indicator.
  void Stop();
  // Takes the tap point and the drag end in world space, seen through the main camera: the hand
  // touches at the tap point, drags to the drag end and shrinks away there.
  void SetDragPositions(Vec3 tap_pos_world_space, Vec3 drag_end_pos_world_space);

  bool Dragging() const { return IsDragging; }
  bool Stopping() const { return IsStopping; }
  Vec3 GetStartSize() const { return StartSize; }
  Vec3 GetTouchSize() const { return TouchSize; }
  Vec2 GetTouchPositionScreen() const { return TouchPositionScreen; }
  Vec2 GetDragPositionScreen() const { return DragPositionScreen; }
  platform::ParticleSystem* GetDragParticleSystem() const { return DragParticleSystem.Get(); }

 private:
  enum class EPhase { Enter, Press, Hold, Drag, FurtherDrag, Lift, Exit };

  // Viewport fractions to screen pixels through the main camera (the screen's size without one).
  static Vec2 ToScreen(Vec2 viewport);
  void RefreshScreenPositions();
  // Where the drag ends in pixels: the last further drag point, else DragPosition.
  Vec2 DragEndScreen() const;
  void SetHand(Vec2 screen, Vec3 scale);
  void ApplyPhase(EPhase phase, float t);
  void EndPhase(EPhase phase);
  void ShowHoldWidgets(bool shown);

  platform::Routine CrRepeat();
  platform::Routine CrDemonstration();
  // One timed phase; returns early when a restart is asked for.
  platform::Routine CrPhase(EPhase phase, float duration);

  Vec2 StartPositionScreen{0.0f};
  Vec2 TouchPositionScreen{0.0f};
  Vec2 DragPositionScreen{0.0f};
  Vec2 EndPositionScreen{0.0f};
  Vec3 TouchSize{0.7f};
  Vec3 StartSize{1.0f};
  platform::RoutineHandle PlayTouchDrag;
  bool IsDragging = false;
  platform::Ref<platform::ParticleSystem> DragParticleSystem;
  bool IsStopping = false;

  // Set by an activation that finds the loop stopped part-way: the loop goes on from phase 0.
  bool RestartRequested = false;
  // The further drag being played, and where it began, in pixels.
  Vec2 FurtherDragFrom{0.0f};
  Vec2 FurtherDragTo{0.0f};
  bool ReportedMissingDuration = false;
  bool ReportedNoCamera = false;
};
