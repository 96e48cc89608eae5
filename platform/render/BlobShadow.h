#pragma once
// A soft round shadow on the ground under an object: the cheap contact shadow that makes a disc
// sit on the course even when the sun's shadow falls right under it. Drawn flat at the world
// height GroundHeight, straight below the object, so it suits objects on a flat course; it fades
// as the object rises and is hidden once the object is below the ground (fallen off).
#include "platform/core/Component.h"
#include "platform/render/LiveSet.h"

namespace platform {

class BlobShadow final : public Component {
  DP_COMPONENT(BlobShadow)

  ~BlobShadow() override;

  float Size = 1.35f;          // diameter, metres (times the object's x/z scale)
  float Opacity = 0.35f;       // 0..1
  float GroundHeight = 0.0f;   // world y of the ground
  float FadeHeight = 2.0f;     // gone when the object is this far above the ground

  template <class V>
  void Visit(V& v) {
    v("Size", Size);
    v("Opacity", Opacity);
    v("GroundHeight", GroundHeight);
    v("FadeHeight", FadeHeight);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveSet<BlobShadow>;
  LiveSlot live_slot_;
};

}  // namespace platform
