#include "platform/path/SplineLine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"

namespace platform {

Spline* SplineLine::FindPath() const { return Path ? Path.Get() : GetSceneObject().GetComponent<Spline>(); }
LineRenderer* SplineLine::FindLine() const { return Line ? Line.Get() : GetSceneObject().GetComponent<LineRenderer>(); }

void SplineLine::LateUpdate() {
  const Spline* path = FindPath();
  if (path && path->Version() != drawn_version_) Refresh();
}

void SplineLine::Refresh() {
  Spline* path = FindPath();
  LineRenderer* line = FindLine();
  if (!line) return;
  drawn_version_ = path ? path->Version() : 0;
  if (!path || !path->IsReady()) {
    line->SetPositionCount(0);
    return;
  }
  const float density = std::isfinite(PointsPerMeter) ? std::clamp(PointsPerMeter, 0.1f, 50.0f) : 4.0f;
  const int n = std::clamp(static_cast<int>(std::ceil(path->Length() * density)), path->SegmentCount() * 4, 4096);
  std::vector<glm::vec3> points;
  points.reserve(static_cast<size_t>(n) + 1);
  const float ground_y = GetTransform().Position().y;
  for (int i = 0; i <= n; ++i) {
    const float tf = path->DistanceToTf(path->Length() * static_cast<float>(i) / static_cast<float>(n));
    glm::vec3 p = path->GetPosition(tf);
    if (OnGround) p.y = ground_y;
    points.push_back(p + path->GetUp(tf) * HeightMeter);
  }
  line->UseWorldSpace = true;
  line->SetPositions(points);
}

}  // namespace platform
