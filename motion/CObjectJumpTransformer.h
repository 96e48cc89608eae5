#pragma once
// A hop to a random point near the start, on an arc, then the straight flight of
// CObjectTransformer to EndPoint. Sizes are in the units of the object's space (screen pixels
// for interface objects).
#include "foundation/Types.h"
#include "motion/CObjectTransformer.h"

class CObjectJumpTransformer final : public CObjectTransformer {
  DP_COMPONENT(CObjectJumpTransformer)
 public:
  // Draws the hop's end point and height (two draws of the shared generator, in that order).
  void Start() override;
  void Update() override;

 private:
  float JumpDurationSec = 0.5f;
  float JumpHeightMin = 150.0f;
  float JumpHeightMax = 200.0f;
  float Radius = 180.0f;
  // Squeezes the hop's vertical spread.
  float Ratio = 0.4f;
  bool JumpFinished = false;
  Vec3 JumpPoint{0.0f};
  Vec3 JumpHeight{0.0f};
};
