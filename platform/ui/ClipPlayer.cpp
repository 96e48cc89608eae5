/*
 * Plays a clip by resolving its curves into bindings once and then writing their values to the
 * targets each frame. Play binds, rewinds and poses at time 0; LateUpdate advances the time and
 * calls Sample, which wraps it, evaluates each bound curve and hands the value to Apply. Sample
 * binds again by itself when the clip in use is no longer the bound one. Writing an Active curve
 * can disable this component in the middle of a sample, so playing_ may change during that call.
 */
#include "platform/ui/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

void ClipPlayer::OnEnable() {
  if (play_on_enable_) Play();
}

// Only the flag is cleared: time_ and the bindings stay, so Sample still works on a disabled
// player.
void ClipPlayer::OnDisable() { playing_ = false; }

// The asset is looked up on each call, so the player falls back to its own clip as soon as the
// reference gives null.
const AnimationClip& ClipPlayer::Clip() const {
  if (const AnimationClipAsset* a = clip_asset_.Get()) return a->clip;
  return clip_;
}

AnimationClip& ClipPlayer::Active() {
  if (AnimationClipAsset* a = clip_asset_.Get()) return a->clip;
  return clip_;
}

void ClipPlayer::SetClip(AnimationClip clip) {
  clip_ = std::move(clip);
  clip_asset_ = nullptr;
  playing_ = false;
  // clip_ keeps its address when its contents are replaced, so comparing bound_clip_ would not
  // notice the change; clearing bound_ forces the new Bind.
  bound_ = false;
  // Lets the new clip's problems be logged even if the old clip already had its report.
  reported_ = false;
}

void ClipPlayer::SetClipAsset(AnimationClipAsset* asset) {
  clip_asset_ = asset;
  playing_ = false;
  bound_ = false;
  reported_ = false;
}

// Resolves every curve to an object and, where needed, a component, dropping those that cannot
// play. The bindings keep pointers into the clip's Curves, so adding or removing curves calls for
// another Bind before the next Sample.
void ClipPlayer::Bind() {
  bindings_.clear();
  bound_ = true;
  AnimationClip& clip = Active();
  bound_clip_ = &clip;
  bound_asset_ = clip_asset_;
  SceneObject& self = GetSceneObject();
  // reported_ is set only after the loop, so one Bind logs all its problems and later ones stay
  // quiet until the clip or asset is set again.
  auto problem = [&](size_t i, const std::string& what) {
    if (!reported_)
      Log::DiagError("ClipPlayer on '" + self.Path() + "', clip '" + clip.Name + "', curve " + std::to_string(i) +
                     " (" + clip.Curves[i].Path + " " + clip.Curves[i].Property + "): " + what +
                     "; the curve is skipped");
  };
  bool any = false;
  for (size_t i = 0; i < clip.Curves.size(); ++i) {
    ClipCurve& c = clip.Curves[i];
    std::optional<ClipProperty> prop = ParseClipProperty(c.Property);
    if (!prop) {
      problem(i, "unknown property");
      any = true;
      continue;
    }
    if (c.Keys.empty()) {
      problem(i, "no keys");
      any = true;
      continue;
    }
    if (!c.InTimeOrder()) {
      problem(i, "keys are not in time order (sorted now)");
      any = true;
      // Evaluate searches the keys by halving and needs them sorted. This reorders the clip
      // itself, which for an asset is the shared copy; the stable sort keeps keys of equal time in
      // their authored order, and so the direction of a jump.
      std::stable_sort(c.Keys.begin(), c.Keys.end(),
                       [](const ClipKey& a, const ClipKey& b) { return a.Time < b.Time; });
    }
    SceneObject* o = c.Path.empty() ? &self : self.FindByPath(c.Path);
    if (o == nullptr) {
      problem(i, "no object at that path");
      any = true;
      continue;
    }
    Component* target = nullptr;
    switch (*prop) {
      case ClipProperty::AnchoredPositionX:
      case ClipProperty::AnchoredPositionY:
      case ClipProperty::SizeDeltaX:
      case ClipProperty::SizeDeltaY:
        target = o->GetComponent<RectTransform>();
        break;
      case ClipProperty::ColorR:
      case ClipProperty::ColorG:
      case ClipProperty::ColorB:
      case ClipProperty::ColorA:
        target = o->GetComponent<Graphic>();
        break;
      case ClipProperty::Alpha:
        target = o->GetComponent<CanvasGroup>();
        break;
      case ClipProperty::FillAmount:
        target = o->GetComponent<Image>();
        break;
      // Scale, rotation and Active are written through the object itself, so a null target is
      // normal for them.
      default:
        break;
    }
    // Relies on the order of ClipProperty: the range from AnchoredPositionX to FillAmount holds
    // the properties that live on a component, except RotationZ in its middle. A new enum value
    // must be placed with this test in mind.
    bool needs_target = *prop >= ClipProperty::AnchoredPositionX && *prop <= ClipProperty::FillAmount &&
                        *prop != ClipProperty::RotationZ;
    if (needs_target && target == nullptr) {
      problem(i, "the object has no component with that property");
      any = true;
      continue;
    }
    bindings_.push_back({*prop, &c, o, target});
  }
  if (any) reported_ = true;
}

// Maps player time into the clip. For a 2 second clip, 2.5 becomes 0.5 with Loop, 1.5 with
// PingPong (on the way back) and 2 with Once or ClampForever. Loop at exactly 2 is already 0
// again. A clip without duration gives 0, which also keeps zero out of fmod.
float ClipPlayer::Wrapped(float t) const {
  const AnimationClip& clip = Clip();
  float len = clip.Duration();
  if (len <= 0.0f) return 0.0f;
  switch (clip.Wrap) {
    case ClipWrap::Loop:
      return std::fmod(std::max(t, 0.0f), len);
    case ClipWrap::PingPong: {
      float m = std::fmod(std::max(t, 0.0f), 2.0f * len);
      return m <= len ? m : 2.0f * len - m;
    }
    case ClipWrap::Once:
    case ClipWrap::ClampForever:
    default:
      return std::clamp(t, 0.0f, len);
  }
}

void ClipPlayer::Apply(const Binding& b, float v) {
  // Object and target are looked up again on each write, since either may be gone since Bind; a
  // null one skips the write.
  SceneObject* o = b.object.Get();
  if (o == nullptr) return;
  Transform& t = o->GetTransform();
  Component* target = b.target.Get();
  auto rt = [&] { return static_cast<RectTransform*>(target); };
  auto graphic = [&] { return static_cast<Graphic*>(target); };
  switch (b.property) {
    case ClipProperty::LocalScale:
      t.SetLocalScale(glm::vec3(v));
      break;
    case ClipProperty::LocalScaleX:
    case ClipProperty::LocalScaleY:
    case ClipProperty::LocalScaleZ: {
      glm::vec3 s = t.LocalScale();
      // The enum distance is the component index, so LocalScaleY gives 1, the y. The X, Y, Z
      // values must stay adjacent and in this order, as must R, G, B, A for the colour below.
      s[static_cast<int>(b.property) - static_cast<int>(ClipProperty::LocalScaleX)] = v;
      t.SetLocalScale(s);
      break;
    }
    case ClipProperty::AnchoredPositionX:
    case ClipProperty::AnchoredPositionY: {
      if (!target) return;
      glm::vec2 p = rt()->AnchoredPosition();
      p[b.property == ClipProperty::AnchoredPositionX ? 0 : 1] = v;
      rt()->SetAnchoredPosition(p);
      break;
    }
    case ClipProperty::SizeDeltaX:
    case ClipProperty::SizeDeltaY: {
      if (!target) return;
      glm::vec2 s = rt()->SizeDelta();
      s[b.property == ClipProperty::SizeDeltaX ? 0 : 1] = v;
      rt()->SetSizeDelta(s);
      break;
    }
    case ClipProperty::RotationZ: {
      glm::vec3 e = t.LocalEulerAngles();
      t.SetLocalEulerAngles({e.x, e.y, v});
      break;
    }
    case ClipProperty::ColorR:
    case ClipProperty::ColorG:
    case ClipProperty::ColorB:
    case ClipProperty::ColorA: {
      if (!target) return;
      Rgba c = graphic()->Color();
      c[static_cast<int>(b.property) - static_cast<int>(ClipProperty::ColorR)] = v;
      graphic()->SetColor(c);
      break;
    }
    case ClipProperty::Alpha:
      if (target) static_cast<CanvasGroup*>(target)->SetAlpha(v);
      break;
    case ClipProperty::FillAmount:
      if (target) static_cast<Image*>(target)->SetFillAmount(v);
      break;
    case ClipProperty::Active:
      // Calls SetActive only on a real change, not on every sampled frame.
      if (o->ActiveSelf() != (v >= 0.5f)) o->SetActive(v >= 0.5f);
      break;
  }
}

// Leaves time_ alone, so posing at some moment does not move a clip that is playing.
void ClipPlayer::Sample(float seconds) {
  // Bound again when the clip in use changed (or its asset went away).
  if (!bound_ || bound_clip_ != &Clip() || bound_asset_.Get() != clip_asset_.Get()) Bind();
  float t = Wrapped(seconds);
  // Active last: a clip that hides its own object must still pose it first.
  for (const Binding& b : bindings_)
    if (b.property != ClipProperty::Active) Apply(b, b.curve->Evaluate(t));
  for (const Binding& b : bindings_)
    if (b.property == ClipProperty::Active) Apply(b, b.curve->Evaluate(t));
}

void ClipPlayer::Play() {
  Bind();  // objects below may have changed since the last play
  time_ = 0.0f;
  // Set before Sample, so that a clip hiding its own object at time 0 ends up stopped by
  // OnDisable; set afterwards, it would count as playing while hidden.
  playing_ = true;
  Sample(0.0f);
  // Sampling may have hidden the object (and stopped the clip); a zero-length clip ends here.
  if (playing_ && Clip().Duration() <= 0.0f && Clip().Wrap == ClipWrap::Once) playing_ = false;
}

void ClipPlayer::Stop() { playing_ = false; }

void ClipPlayer::LateUpdate() {
  if (!playing_) return;
  time_ += platform::Time::DeltaTime() * speed_;
  const float len = Clip().Duration();
  // A finished clip is still sampled once before it stops, so it ends exactly on its last pose: a
  // 1 second clip at time 1.05 is posed at 1. ClampForever keeps playing and writes the end pose
  // again each frame.
  const bool ends = Clip().Wrap == ClipWrap::Once && time_ >= len;
  Sample(time_);
  if (ends) playing_ = false;
}

}  // namespace platform::ui
