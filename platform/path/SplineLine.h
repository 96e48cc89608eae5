#pragma once
// Draws the spline of its object as a line: a painted track on the ground for a patrol path, or
// a debug view of any path. The line is sampled again only when the spline is rebuilt, so a
// steady frame costs one version compare.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/path/Spline.h"
#include "platform/render/LineRenderer.h"

namespace platform {

class SplineLine final : public Component {
  DP_COMPONENT(SplineLine)

  Ref<Spline> Path;          // none: the spline on this object
  Ref<LineRenderer> Line;    // none: the line renderer on this object
  float PointsPerMeter = 4.0f;
  float HeightMeter = 0.0f;  // raised along the path's up, e.g. to sit just above the ground
  // Set: the line lies on the ground under the path (its points at the object's height) even
  // where the path runs above it, as a bomb's track painted under the bomb.
  bool OnGround = false;

  template <class V>
  void Visit(V& v) {
    v("Path", Path);
    v("Line", Line);
    v("PointsPerMeter", PointsPerMeter);
    v("HeightMeter", HeightMeter);
    v("OnGround", OnGround);
  }

  void Start() override { Refresh(); }
  void LateUpdate() override;
  // Samples the spline into the line now.
  void Refresh();

 private:
  Spline* FindPath() const;
  LineRenderer* FindLine() const;
  uint32_t drawn_version_ = 0;
};

}  // namespace platform
