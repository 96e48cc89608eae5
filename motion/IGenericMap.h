#pragma once
// A map of the ground in cells, as object maps see it.
#include "foundation/Types.h"
#include "motion/CGenericMapIndex.h"

class IGenericMap {
 public:
  virtual ~IGenericMap() = default;
  virtual void Init() = 0;
  // The cell holding `pos`; false (with a fresh index) when it lies outside the map.
  virtual bool PosToIndex(Vec3 pos, CGenericMapIndex& index) const = 0;
  virtual Vec3 IndexToPos(CGenericMapIndex index) const = 0;
  virtual float GetWidthMeter() const = 0;
  virtual float GetHeightMeter() const = 0;
  virtual int GetRowCount() const = 0;
  virtual int GetColumnCount() const = 0;
  virtual float GetRowStepSizeMeter() const = 0;
  virtual float GetColStepSizeMeter() const = 0;
};
