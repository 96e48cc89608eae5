#pragma once
// A rectangle of the ground (x from LeftCorner over WidthMeter, z over HeightMeter) cut into
// RowCount rows along z and ColCount columns along x. Each extent is divided by its own axis's
// count, so a grid of unequal counts has cells of the size its counts say. With
// ForceInitParametersFromAttachedColliderBound the rectangle is the object's collider's world
// bounds, taken at creation.
#include "foundation/Types.h"
#include "motion/IGenericMap.h"
#include "platform/core/Component.h"

class CGenericGridMap : public platform::Component, public IGenericMap {
  DP_COMPONENT(CGenericGridMap)

  bool ForceInitParametersFromAttachedColliderBound = false;
  Vec3 LeftCorner{0.0f};  // the minimum corner
  float WidthMeter = 0.0f;   // along x
  float HeightMeter = 0.0f;  // along z
  int RowCount = 0;
  int ColCount = 0;
  float RowStepSizeMeter = 0.0f;
  float ColStepSizeMeter = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("ForceInitParametersFromAttachedColliderBound", ForceInitParametersFromAttachedColliderBound);
    v("LeftCorner", LeftCorner);
    v("WidthMeter", WidthMeter);
    v("HeightMeter", HeightMeter);
    v("RowCount", RowCount);
    v("ColCount", ColCount);
  }

  void Awake() override { Init(); }

  void Init() override;
  // False outside the rectangle, and for a grid whose cells have no size.
  bool PosToIndex(Vec3 pos, CGenericMapIndex& index) const override;
  // The cell's minimum corner.
  Vec3 IndexToPos(CGenericMapIndex index) const override;
  float GetWidthMeter() const override { return WidthMeter; }
  float GetHeightMeter() const override { return HeightMeter; }
  int GetRowCount() const override { return RowCount; }
  int GetColumnCount() const override { return ColCount; }
  float GetRowStepSizeMeter() const override { return RowStepSizeMeter; }
  float GetColStepSizeMeter() const override { return ColStepSizeMeter; }
};
