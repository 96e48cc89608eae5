#include "motion/CGenericGridMap.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

void CGenericGridMap::Init() {
  if (ForceInitParametersFromAttachedColliderBound) {
    if (const platform::Collider* c = GetSceneObject().GetComponent<platform::Collider>()) {
      const platform::Bounds b = c->WorldBounds();
      LeftCorner = b.Min();
      WidthMeter = b.Size().x;
      HeightMeter = b.Size().z;
    }
  }
  RowStepSizeMeter = RowCount > 0 ? HeightMeter / static_cast<float>(RowCount) : 0.0f;
  ColStepSizeMeter = ColCount > 0 ? WidthMeter / static_cast<float>(ColCount) : 0.0f;
}

bool CGenericGridMap::PosToIndex(Vec3 pos, CGenericMapIndex& index) const {
  index = CGenericMapIndex{};
  // A cell of no size holds nothing (and dividing by it would give no number at all).
  if (!(RowStepSizeMeter > 0.0f) || !(ColStepSizeMeter > 0.0f)) return false;
  const Vec3 v = pos - LeftCorner;
  if (!(v.x >= 0.0f) || !(v.z >= 0.0f)) return false;
  const float row = std::trunc(v.z / RowStepSizeMeter);
  if (!(row < static_cast<float>(RowCount))) return false;
  const float col = std::trunc(v.x / ColStepSizeMeter);
  if (!(col < static_cast<float>(ColCount))) return false;
  index.Row = static_cast<int>(row);
  index.Col = static_cast<int>(col);
  return true;
}

Vec3 CGenericGridMap::IndexToPos(CGenericMapIndex index) const {
  return LeftCorner + Vec3(ColStepSizeMeter * static_cast<float>(index.Col), 0.0f,
                           RowStepSizeMeter * static_cast<float>(index.Row));
}
