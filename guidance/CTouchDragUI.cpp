#include "guidance/CTouchDragUI.h"

#include <algorithm>
#include <string>

#include "guidance/CGuidanceCamera.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace {
// Eases in and out: 0.25 gives 0.15625 and 0.5 gives 0.5. Callers keep t within 0..1, since past 1
// the curve turns back down.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
float CubicIn(float t) { return t * t * t; }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void CTouchDragUI::Awake() {
  Instance = this;
  if (platform::ui::RectTransform* hand = TouchDragTransform.Get()) StartSize = hand->LocalScale();
  TouchSize = StartSize * TouchScale;
}

void CTouchDragUI::OnEnable() {
  IsDragging = false;
  // A loop stopped part-way (by a deactivation) is resumed rather than replaced, so showing and
  // hiding the hand again and again keeps one routine; it goes on from phase 0.
  if (GetWorld().Routines().IsAlive(PlayTouchDrag)) {
    // Raised before the resume, so the routine finds it at the check after its interrupted wait
    // and unwinds instead of finishing the old phase.
    RestartRequested = true;
    StartRoutine(PlayTouchDrag);
  } else {
    RestartRequested = false;
    PlayTouchDrag = StartRoutine(CrRepeat());
  }
}

void CTouchDragUI::OnDisable() {
  IsDragging = false;
  StopRoutine(PlayTouchDrag);
}

void CTouchDragUI::Start() {
  if (!DragParticleEffect) return;
  DragParticleSystem = CGuidanceCamera::CloneUnderMainCamera(GetWorld(), DragParticles);
}

void CTouchDragUI::LateUpdate() {
  RefreshScreenPositions();
  if (!DragParticleEffect) return;
  platform::ParticleSystem* ps = DragParticleSystem.Get();
  if (ps == nullptr) return;
  if (IsDragging) {
    platform::Camera* cam = platform::Camera::Main();
    platform::SceneObject* trail = DragParticles.Get();
    if (cam != nullptr && trail != nullptr) {
      Vec3 hand = TouchDragTransform ? TouchDragTransform->GetTransform().Position() : Vec3(TouchPositionScreen, 0.0f);
      // The hand's position is already in pixels, so its x and y go straight in; 0.5 is the depth
      // in front of the camera at which the trail is placed.
      trail->GetTransform().SetPosition(cam->ScreenToWorldPoint(Vec3(hand.x, hand.y, 0.5f)));
    }
    if (!ps->IsEmitting()) ps->Play();
  } else if (ps->IsEmitting()) {
    ps->Stop();
  }
}

void CTouchDragUI::Play() { GetSceneObject().SetActive(true); }

// The flag is read after the exit phase, so a call during the pause between demonstrations lets
// one more play in full.
void CTouchDragUI::Stop() { IsStopping = true; }

void CTouchDragUI::SetDragPositions(Vec3 tap_pos_world_space, Vec3 drag_end_pos_world_space) {
  platform::Camera* cam = platform::Camera::Main();
  if (cam == nullptr) {
    if (!ReportedNoCamera) {
      ReportedNoCamera = true;
      platform::Log::DiagWarning("CTouchDragUI on '" + GetSceneObject().Path() +
                                 "': no main camera to place the hand's path; it keeps its positions");
    }
    return;
  }
  const Vec3 tap = cam->WorldToViewportPoint(tap_pos_world_space);
  const Vec3 drag_end = cam->WorldToViewportPoint(drag_end_pos_world_space);
  // Stored as viewport fractions with the depth dropped, so a later camera move does not shift the
  // path on the screen. EndPosition equals DragPosition, which makes the exit shrink in place
  // unless DragPositions holds further points.
  TouchPosition = Vec2(tap.x, tap.y);
  DragPosition = Vec2(drag_end.x, drag_end.y);
  EndPosition = Vec2(drag_end.x, drag_end.y);
}

Vec2 CTouchDragUI::ToScreen(Vec2 viewport) { return CGuidanceCamera::ViewportToScreen(viewport); }

void CTouchDragUI::RefreshScreenPositions() {
  StartPositionScreen = ToScreen(StartPosition);
  TouchPositionScreen = ToScreen(TouchPosition);
  DragPositionScreen = ToScreen(DragPosition);
  EndPositionScreen = ToScreen(EndPosition);
}

Vec2 CTouchDragUI::DragEndScreen() const {
  return DragPositions.empty() ? DragPositionScreen : ToScreen(DragPositions.back());
}

void CTouchDragUI::SetHand(Vec2 screen, Vec3 scale) {
  platform::ui::RectTransform* hand = TouchDragTransform.Get();
  if (hand == nullptr) return;
  // The overlay maps world positions to pixels.
  hand->GetTransform().SetPosition(Vec3(screen, 0.0f));
  hand->SetLocalScale(scale);
}

void CTouchDragUI::ShowHoldWidgets(bool shown) {
  if (platform::ui::RectTransform* ring = GrowTransform.Get()) ring->GetSceneObject().SetActive(shown);
  if (platform::ui::Image* fill = FillImage.Get()) fill->GetSceneObject().SetActive(shown);
}

void CTouchDragUI::ApplyPhase(EPhase phase, float t) {
  switch (phase) {
    case EPhase::Enter:
      // Halfway, with the default points, the hand is at viewport (0.6, 0.05) and at half of
      // StartSize.
      SetHand(Lerp(StartPositionScreen, TouchPositionScreen, Smooth(t)), StartSize * Smooth(t));
      break;
    case EPhase::Press:
      SetHand(TouchPositionScreen, Lerp(StartSize, TouchSize, CubicIn(t)));
      break;
    case EPhase::Hold:
      SetHand(TouchPositionScreen, TouchSize);
      if (TapAndHold) {
        if (platform::ui::RectTransform* ring = GrowTransform.Get()) ring->SetLocalScale(Vec3(1.0f) * t);
        if (platform::ui::Image* fill = FillImage.Get()) fill->SetFillAmount(t);
      }
      break;
    case EPhase::Drag:
      // Converted again at each step, so a DragPosition changed during the drag redirects the hand
      // at once.
      DragPositionScreen = ToScreen(DragPosition);
      SetHand(Lerp(TouchPositionScreen, DragPositionScreen, Smooth(t)), TouchSize);
      break;
    case EPhase::FurtherDrag:
      SetHand(Lerp(FurtherDragFrom, FurtherDragTo, Smooth(t)), TouchSize);
      break;
    case EPhase::Lift:
      SetHand(DragEndScreen(), Lerp(TouchSize, StartSize, Smooth(t)));
      break;
    case EPhase::Exit:
      // The exit starts slowly: at t = 0.5 CubicIn is 0.125, so the hand has gone an eighth of the
      // way and keeps 87.5% of its size.
      SetHand(Lerp(DragEndScreen(), EndPositionScreen, CubicIn(t)), StartSize * (1.0f - CubicIn(t)));
      break;
  }
}

void CTouchDragUI::EndPhase(EPhase phase) {
  switch (phase) {
    case EPhase::Enter:
      SetHand(TouchPositionScreen, StartSize);
      break;
    case EPhase::Press:
      SetHand(TouchPositionScreen, TouchSize);
      break;
    case EPhase::Hold:
      if (TapAndHold) ShowHoldWidgets(false);
      break;
    case EPhase::Drag:
      SetHand(DragPositionScreen, TouchSize);
      break;
    case EPhase::FurtherDrag:
      SetHand(FurtherDragTo, TouchSize);
      break;
    case EPhase::Lift:
      SetHand(DragEndScreen(), StartSize);
      break;
    case EPhase::Exit:
      SetHand(EndPositionScreen, Vec3(0.0f));
      break;
  }
}

platform::Routine CTouchDragUI::CrPhase(EPhase phase, float duration) {
  float elapsed = 0.0f;
  // A duration of zero skips the loop, so nothing is divided by it and EndPhase alone places the
  // hand. With 0.3 s and frames of 0.125 s, t runs 0.42, 0.83, then 1 instead of 1.25.
  while (elapsed < duration) {
    elapsed += platform::Time::DeltaTime();
    // The last step may overshoot the duration; the curves are read no further than their end.
    ApplyPhase(phase, std::min(elapsed / duration, 1.0f));
    co_await platform::NextFrame{};
    if (RestartRequested) co_return;
  }
  EndPhase(phase);
}

platform::Routine CTouchDragUI::CrDemonstration() {
  RefreshScreenPositions();
  // Phase 0: off-screen and invisible, whatever the last demonstration left.
  if (TapAndHold) ShowHoldWidgets(false);
  SetHand(StartPositionScreen, Vec3(0.0f));

  co_await CrPhase(EPhase::Enter, EnterDuration);
  // CrPhase returns normally on a restart too, so the flag is tested after each wait; without this
  // the next phase would begin.
  if (RestartRequested) co_return;
  co_await CrPhase(EPhase::Press, ScaleDuration);
  if (RestartRequested) co_return;

  if (TapAndHold) {
    // The ring is shrunk before it is shown, as a completed hold leaves it at full size.
    if (platform::ui::RectTransform* ring = GrowTransform.Get()) ring->SetLocalScale(Vec3(0.0f));
    ShowHoldWidgets(true);
    if (platform::ui::Image* fill = FillImage.Get()) fill->SetFillAmount(0.0f);
  }
  co_await CrPhase(EPhase::Hold, HoldDuration);
  if (RestartRequested) co_return;

  IsDragging = true;
  co_await CrPhase(EPhase::Drag, DragDuration);
  if (RestartRequested) co_return;
  for (size_t i = 0; i < DragPositions.size(); ++i) {
    float duration = DragDuration;
    // With three DragPositions and one DragDurations entry, the first leg takes the entry and the
    // other two take DragDuration; the warning is logged once per component.
    if (i < DragDurations.size()) {
      duration = DragDurations[i];
    } else if (!ReportedMissingDuration) {
      ReportedMissingDuration = true;
      platform::Log::DiagWarning("CTouchDragUI on '" + GetSceneObject().Path() + "': DragPositions has " +
                                 std::to_string(DragPositions.size()) + " entries but DragDurations " +
                                 std::to_string(DragDurations.size()) + "; the rest take DragDuration");
    }
    // Each leg starts where the one before it ended. Both ends are converted once, so their pixels
    // stay fixed for the whole leg.
    FurtherDragFrom = i == 0 ? DragPositionScreen : ToScreen(DragPositions[i - 1]);
    FurtherDragTo = ToScreen(DragPositions[i]);
    co_await CrPhase(EPhase::FurtherDrag, duration);
    if (RestartRequested) co_return;
  }

  IsDragging = false;
  co_await CrPhase(EPhase::Lift, ScaleDuration);
  if (RestartRequested) co_return;
  co_await platform::WaitSeconds{ReleaseDuration};
  if (RestartRequested) co_return;
  co_await CrPhase(EPhase::Exit, ExitDuration);
  if (RestartRequested) co_return;

  if (IsStopping) {
    // Cleared before deactivating, or the next activation would hide the hand again after a single
    // demonstration.
    IsStopping = false;
    GetSceneObject().SetActive(false);
  }
}

platform::Routine CTouchDragUI::CrRepeat() {
  while (true) {
    // Cleared before the demonstration, since CrPhase would otherwise give up after its first
    // frame. A restart that resumes the pause below needs no check of its own, as the loop comes
    // back here.
    RestartRequested = false;
    co_await CrDemonstration();
    if (RestartRequested) continue;
    co_await platform::WaitSeconds{WaitDuration};
  }
}
