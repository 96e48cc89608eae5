#pragma once
// One bucket of the spline object map: the objects filed in it, in the order they came.
#include <map>
#include <vector>

#include "motion/CSplineMapInd.h"
#include "motion/CSplineObject.h"
#include "platform/core/Object.h"

using SplineObjectList = std::vector<platform::Ref<CSplineObject>>;

class CSplineMapEntry {
 public:
  bool IsOccupied = false;  // not used
  CSplineMapInd Ind;
  SplineObjectList Objects;

  // False when it is there already.
  bool AddObject(CSplineObject* obj);
  bool Contains(const CSplineObject* obj) const;
  // Takes it out and destroys the mark (at the end of the frame); false when it was not here.
  bool RemoveObject(CSplineObject* obj);
  // Appends every object of kind `key` to ret[key] (made when new). An entry whose object is
  // gone is dropped with the error "Fİlter error " and the scan goes on.
  void Filter(int key, std::map<int, SplineObjectList>& ret);
};
