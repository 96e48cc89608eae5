#pragma once
// Objects of several kinds filed by the grid cell they stand in, so "what lies ahead of here"
// reads a few rows of cells instead of every object. The grid is the IGenericMap on the same
// object (a CGenericGridMap).
#include <optional>
#include <vector>

#include "foundation/Types.h"
#include "motion/CGenericMapEntry.h"
#include "motion/IGenericMap.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CGenericObjectMap : public platform::Component {
  DP_COMPONENT(CGenericObjectMap)

  platform::Ref<IGenericMap> Map;
  std::vector<CGenericMapEntry> Entries;  // row by row, GetRowCount() x GetColumnCount()

  void Awake() override { Init(); }

  void Init();
  // False when `pos` lies outside the grid.
  bool AddObject(int key, platform::Object* val, Vec3 pos);
  bool RemoveObject(int key, const platform::Object* val, Vec3 pos);
  // Every object of kind `key` in the rows from that of `pos` to that of `pos` + range_meter
  // along z, across all columns; none when either end lies outside the grid.
  std::optional<GenericObjectList> ScanObject(int key, Vec3 pos, float range_meter) const;
  // The same into `out` (cleared first), so a caller asking every frame reuses one buffer.
  bool ScanObject(int key, Vec3 pos, float range_meter, GenericObjectList& out) const;

  CGenericMapEntry* Cell(CGenericMapIndex index);

 private:
  int rows_ = 0, cols_ = 0;
};
