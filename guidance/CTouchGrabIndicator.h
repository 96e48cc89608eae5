#pragma once
// A hand on the overlay that mirrors the player's own finger: a tap (a pointing finger presses,
// springs back and fades while a ring grows out of the touch point), a touch (an open hand springs
// up) and a grab (the open hand squashes into a fist). Whoever uses it says what the finger does:
// Tap() once per tap, Touch() or Grab() on every physics step while the finger is held. While held
// the hand follows the pointer; the first physics step without a Touch() or Grab() hides it, unless
// a tap (with its ring) is still running. Optionally one particle follows the finger and lingers
// 0.2 s after it lifts.
//
// TouchGrabUI is shown and hidden as a whole, so it must not be the indicator's own object (hiding
// that would stop the indicator). The pictures are shown and hidden by their objects.
#include <vector>

#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"

class CTouchGrabIndicator final : public platform::Component {
  DP_COMPONENT(CTouchGrabIndicator)
 public:
  // The most recently created indicator.
  static inline platform::Ref<CTouchGrabIndicator> Instance;

  platform::Ref<platform::ui::RectTransform> TouchGrabUI;
  platform::Ref<platform::ui::Image> FistImage;
  platform::Ref<platform::ui::Image> HandImage;
  platform::Ref<platform::ui::Image> FingerImage;
  // The finger picture's element, scaled during a tap.
  platform::Ref<platform::ui::RectTransform> Finger;
  // The ring that grows out of a tap, its outline (whose offset is animated) and its picture.
  platform::Ref<platform::ui::RectTransform> Ring;
  platform::Ref<platform::ui::Shadow> RingOutline;
  platform::Ref<platform::ui::Image> RingImage;
  bool DragParticleEffect = false;
  // The following particle's template; replaced by its clone before the first frame.
  platform::Ref<platform::SceneObject> DragParticles;

  template <class V>
  void Visit(V& v) {
    v("TouchGrabUI", TouchGrabUI);
    v("FistImage", FistImage);
    v("HandImage", HandImage);
    v("FingerImage", FingerImage);
    v("Finger", Finger);
    v("Ring", Ring);
    v("RingOutline", RingOutline);
    v("RingImage", RingImage);
    v("DragParticleEffect", DragParticleEffect);
    v("DragParticles", DragParticles);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;

  // A tap at the pointer (ignored while grabbing); a new tap starts the animation over.
  void Tap();
  void Tap(Vec3 tab_screen_pos);
  void Touch();
  void Grab();

  bool Tapping() const { return IsTap; }
  bool Dragging() const { return IsDragging; }
  bool Shown() const;
  platform::ParticleSystem* GetDragParticleSystem() const { return DragParticleSystem.Get(); }
  float GetKillTime() const { return KillTime; }

 private:
  void MoveTo(Vec3 screen_pos);
  void Show(bool shown);
  static void ShowPicture(const platform::Ref<platform::ui::Image>& image, bool shown);
  void FollowWithParticle(float step_sec);

  platform::Routine CrTap();
  platform::Routine CrRing();
  platform::Routine CrTouch();
  platform::Routine CrGrab();

  bool IsTouch = false;
  bool IsGrab = false;
  bool IsTap = false;
  bool IsDragging = false;
  platform::Ref<platform::ParticleSystem> DragParticleSystem;
  std::vector<platform::Particle> Particles = std::vector<platform::Particle>(1);
  Vec3 ParticlePosition{0.0f};
  Vec3 ParticleLocalPosition{0.0f};
  float KillTime = 0.0f;
  platform::EmitParams EmitParameters;
};
