#pragma once
// The per-object player of one authored clip (the legacy clip animation): Play starts it from
// the beginning, even while it plays, and poses the object at time 0 at once; it then advances
// in each LateUpdate by the frame's scaled time (so it wins over what Update wrote this frame).
// Stop halts it where it is and leaves the properties as they are; it works on an inactive
// object. Deactivating the object (a clip may hide its own object with an "Active" curve) stops
// it too. With PlayOnEnable the clip plays from the start on every activation.
//
// A curve whose path, property or target component cannot be found is reported once (naming the
// clip, the object and the curve) and skipped; the rest of the clip plays.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/AnimationClip.h"

namespace platform::ui {

class ClipPlayer final : public Component {
  DP_COMPONENT(ClipPlayer)

  // "Clip" is the clip itself; "ClipAsset", when set, names a shared clip resource that is
  // played instead.
  template <class V>
  void Visit(V& v) {
    v("Clip", clip_);
    v("ClipAsset", clip_asset_);
    v("PlayOnEnable", play_on_enable_);
    v("Speed", speed_);
  }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Seconds into the clip.
  float Time() const { return time_; }
  // Poses the targets as the clip has them at `seconds` (wrapped as the clip wraps).
  void Sample(float seconds);

  // The clip played: the asset's when one is set, else the player's own.
  const AnimationClip& Clip() const;
  // Replaces the player's own clip and drops the asset (stops a clip that plays).
  void SetClip(AnimationClip clip);
  AnimationClipAsset* ClipAsset() const { return clip_asset_.Get(); }
  void SetClipAsset(AnimationClipAsset* asset);
  bool PlayOnEnable() const { return play_on_enable_; }
  void SetPlayOnEnable(bool on) { play_on_enable_ = on; }
  float Speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }

 private:
  struct Binding {
    ClipProperty property;
    const ClipCurve* curve;
    Ref<SceneObject> object;
    Ref<Component> target;  // the component the property belongs to (none for Active)
  };
  void Bind();
  void Apply(const Binding& b, float value);
  float Wrapped(float t) const;

  AnimationClip& Active();

  AnimationClip clip_;
  Ref<AnimationClipAsset> clip_asset_;
  bool play_on_enable_ = false;
  float speed_ = 1.0f;

  std::vector<Binding> bindings_;
  bool bound_ = false;
  const AnimationClip* bound_clip_ = nullptr;
  Ref<AnimationClipAsset> bound_asset_;
  bool reported_ = false;
  bool playing_ = false;
  float time_ = 0.0f;
};

}  // namespace platform::ui
