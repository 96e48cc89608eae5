#include "guidance/CTouchGrabIndicator.h"

#include "guidance/CGuidanceCamera.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "ui/anim/Easing.h"

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
// The animations' parameter: grows by the frame's time times the rate.
float Advance(float t, float rate) { return t + platform::Time::DeltaTime() * rate; }
}  // namespace

void CTouchGrabIndicator::Awake() { Instance = this; }

void CTouchGrabIndicator::Start() {
  if (!DragParticleEffect) return;
  // The particle's positions are kept in the camera's space, as the finger is on the screen.
  DragParticleSystem = CGuidanceCamera::CloneUnderMainCamera(GetWorld(), DragParticles);
  if (platform::ParticleSystem* ps = DragParticleSystem.Get()) {
    EmitParameters.start_lifetime = ps->GetStartLifetime();
    EmitParameters.start_color = ps->StartColor;
    EmitParameters.start_size = ps->GetStartSize();
  }
}

void CTouchGrabIndicator::Update() {
  // A development shortcut.
  if (platform::Input::GetKeyDown(platform::Key::Y)) Tap();
}

void CTouchGrabIndicator::OnDisable() {
  // Deactivation stops the tap's routines before the ring's end could clear the tap; left set, it
  // would keep the indicator from ever hiding again.
  IsTap = false;
  IsTouch = false;
  IsGrab = false;
  IsDragging = false;
  if (platform::ui::RectTransform* ring = Ring.Get()) ring->GetSceneObject().SetActive(false);
  ShowPicture(FingerImage, false);
  Show(false);
}

bool CTouchGrabIndicator::Shown() const {
  const platform::ui::RectTransform* ui = TouchGrabUI.Get();
  return ui != nullptr && ui->GetSceneObject().ActiveSelf();
}

void CTouchGrabIndicator::MoveTo(Vec3 screen_pos) {
  if (platform::ui::RectTransform* ui = TouchGrabUI.Get()) ui->GetTransform().SetPosition(Vec3(screen_pos.x, screen_pos.y, 0.0f));
}

void CTouchGrabIndicator::Show(bool shown) {
  if (platform::ui::RectTransform* ui = TouchGrabUI.Get()) ui->GetSceneObject().SetActive(shown);
}

void CTouchGrabIndicator::ShowPicture(const platform::Ref<platform::ui::Image>& image, bool shown) {
  if (platform::ui::Image* i = image.Get()) i->GetSceneObject().SetActive(shown);
}

void CTouchGrabIndicator::Tap() { Tap(platform::Input::PointerPosition()); }

void CTouchGrabIndicator::Tap(Vec3 tab_screen_pos) {
  platform::Log::Info("TAP");
  if (IsGrab) return;
  MoveTo(tab_screen_pos);
  Show(true);
  if (IsTap) StopAllRoutines();
  IsTap = true;
  StartRoutine(CrTap());
}

void CTouchGrabIndicator::Touch() {
  platform::Log::Info("TOUCH");
  if (!IsTouch && !Shown()) {
    MoveTo(platform::Input::PointerPosition());
    Show(true);
    StartRoutine(CrTouch());
  }
  IsTouch = true;
  IsDragging = true;
}

void CTouchGrabIndicator::Grab() {
  if (!IsGrab && !Shown()) {
    MoveTo(platform::Input::PointerPosition());
    Show(true);
    StartRoutine(CrGrab());
  }
  IsGrab = true;
  IsDragging = true;
}

void CTouchGrabIndicator::FixedUpdate() {
  if (IsTouch || IsGrab) {
    MoveTo(platform::Input::PointerPosition());
  } else if (Shown() && !IsTap) {
    Show(false);
    IsDragging = false;
  }
  IsTouch = false;
  IsGrab = false;
  // The particle exists only when the effect was asked for before the first frame.
  if (DragParticleEffect && DragParticleSystem) FollowWithParticle(platform::Time::FixedDeltaTime());
}

void CTouchGrabIndicator::FollowWithParticle(float step_sec) {
  platform::ParticleSystem& ps = *DragParticleSystem;
  platform::Particle& p = Particles[0];
  if (IsDragging) {
    platform::Camera* cam = platform::Camera::Main();
    if (cam == nullptr) return;
    // A particle that stood still gets no velocity spike on its first step.
    const float k = p.velocity == Vec3(0.0f) || step_sec <= 0.0f ? 0.001f : 1.0f / step_sec;
    const Vec3 ui = TouchGrabUI ? TouchGrabUI->GetTransform().Position() : platform::Input::PointerPosition();
    ParticlePosition = cam->ScreenToWorldPoint(Vec3(ui.x, ui.y, 0.5f));
    ParticleLocalPosition = cam->GetTransform().InverseTransformPoint(ParticlePosition);
    if (ps.ParticleCount() == 0) {
      platform::EmitParams params = EmitParameters;
      params.position = ParticleLocalPosition;
      ps.Emit(params, 1);
      ps.GetParticles(Particles);
    }
    p.velocity = (ParticleLocalPosition - p.position) * k;
    p.position = ParticleLocalPosition;
    ps.SetParticles(Particles);
    KillTime = 0.0f;
  } else if (ps.ParticleCount() > 0) {
    if (KillTime > 0.2f) {
      p.remaining_lifetime = 0.0f;
    } else {
      p.position = ParticleLocalPosition;
      p.velocity = Vec3(0.0f);
      KillTime += step_sec;
    }
    ps.SetParticles(Particles);
  }
}

platform::Routine CTouchGrabIndicator::CrTap() {
  ShowPicture(HandImage, false);
  ShowPicture(FistImage, false);
  ShowPicture(FingerImage, true);
  if (platform::ui::RectTransform* ring = Ring.Get()) ring->GetSceneObject().SetActive(false);
  if (platform::ui::Image* finger = FingerImage.Get()) finger->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  // Press: from 1 down to 0.8.
  for (float t = 0.0f; t < 1.0f; t = Advance(t, 8.0f)) {
    if (platform::ui::RectTransform* f = Finger.Get()) f->SetLocalScale(Vec3(Lerp(0.8f, 1.0f, Easing::OutCubicSmall(1.0f - t))));
    co_await platform::NextFrame{};
  }
  StartRoutine(CrRing());
  // Release: back up to 1 while the finger fades.
  for (float t = 0.0f; t < 1.0f; t = Advance(t, 3.0f)) {
    if (platform::ui::RectTransform* f = Finger.Get()) f->SetLocalScale(Vec3(Lerp(0.8f, 1.0f, Easing::OutCubicSmall(t))));
    if (platform::ui::Image* finger = FingerImage.Get()) finger->SetColor({1.0f, 1.0f, 1.0f, 1.0f - Easing::InQuintic(t)});
    co_await platform::NextFrame{};
  }
  if (platform::ui::RectTransform* f = Finger.Get()) f->SetLocalScale(Vec3(1.0f));
}

platform::Routine CTouchGrabIndicator::CrRing() {
  if (platform::ui::RectTransform* ring = Ring.Get()) ring->GetSceneObject().SetActive(true);
  for (float t = 0.0f; t < 1.0f; t = Advance(t, 2.0f)) {
    const float e = Easing::OutCubicSmall(t);
    if (platform::ui::RectTransform* ring = Ring.Get()) ring->SetLocalScale(Vec3(Lerp(0.0f, 1.0f, e)));
    if (platform::ui::Shadow* outline = RingOutline.Get()) outline->SetEffectDistance(Vec2(3.0f * (1.0f - e)));
    const float fade = 1.0f - t;
    if (platform::ui::Image* image = RingImage.Get()) image->SetColor({1.0f, 1.0f, 1.0f, fade * fade * fade});
    co_await platform::NextFrame{};
  }
  if (platform::ui::RectTransform* ring = Ring.Get()) ring->GetSceneObject().SetActive(false);
  ShowPicture(FingerImage, false);
  IsTap = false;
}

platform::Routine CTouchGrabIndicator::CrTouch() {
  ShowPicture(HandImage, true);
  ShowPicture(FistImage, false);
  ShowPicture(FingerImage, false);
  platform::ui::Image* hand = nullptr;
  for (float t = 0.0f; t < 1.0f; t = Advance(t, 12.0f)) {
    if ((hand = HandImage.Get())) hand->GetTransform().SetLocalScale({1.0f, Lerp(0.6f, 1.0f, Easing::OutCubicSmall(t)), 1.0f});
    co_await platform::NextFrame{};
  }
  if ((hand = HandImage.Get())) hand->GetTransform().SetLocalScale(Vec3(1.0f));
}

platform::Routine CTouchGrabIndicator::CrGrab() {
  co_await platform::NextFrame{};
  ShowPicture(HandImage, true);
  ShowPicture(FistImage, false);
  ShowPicture(FingerImage, false);
  platform::ui::Image* hand = nullptr;
  for (float t = 0.0f; t < 1.0f; t = Advance(t, 10.0f)) {
    if ((hand = HandImage.Get())) hand->GetTransform().SetLocalScale({1.0f, Lerp(1.0f, 0.6f, Smooth(t)), 1.0f});
    co_await platform::NextFrame{};
  }
  ShowPicture(HandImage, false);
  ShowPicture(FistImage, true);
}
