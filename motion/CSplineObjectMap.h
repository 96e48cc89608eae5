#pragma once
// Files tagged scene objects by where they stand along a spline, in ForwardDivisionCount equal
// stretches of Tf, so game code can ask which objects of some kinds lie in the next metres of
// the path without looking at every object.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Types.h"
#include "motion/CSplineMapEntry.h"
#include "motion/CSplineMapInd.h"
#include "motion/CSplineObject.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/path/Spline.h"

class CSplineObjectMap : public platform::Component {
  DP_COMPONENT(CSplineObjectMap)

  std::vector<int> Filters;             // kind keys
  std::vector<std::string> FiltersTag;  // the tag of each key
  platform::Ref<platform::Spline> Spline;
  int ForwardDivisionCount = 0;
  // Set: LoadObjects() runs before the first frame.
  bool LoadObjectsAtStart = false;
  SplineObjectList AllObjects;
  float ForwardDivisionStepSizeInTf = 0.0f;
  std::vector<CSplineMapEntry> Entries;
  std::map<std::string, int> FilterTagDict;

  template <class V>
  void Visit(V& v) {
    v("Filters", Filters);
    v("FiltersTag", FiltersTag);
    v("Spline", Spline);
    v("ForwardDivisionCount", ForwardDivisionCount);
    v("LoadObjectsAtStart", LoadObjectsAtStart);
  }

  void Awake() override { Init(); }
  void Start() override;

  // Makes the buckets. A division count below 1 is reported and taken as 1.
  void Init();
  // The bucket of the spline point nearest to `pos`; none while the spline is not ready.
  std::optional<CSplineMapInd> PositionToInd(Vec3 pos) const;
  // The bucket holding `tf`; Tf 1 (the very end) belongs to the last one.
  CSplineMapInd TfToInd(float tf) const;
  float DeltaDistanceToDeltaTf(float tf_around, float distance) const;
  float DeltaTfToDeltaDistance(float tf_around, float delta_tf) const;

  // Files `obj` under `key` in the bucket of its position, marking it with a CSplineObject.
  bool AddEntry(int key, platform::SceneObject& obj);
  bool AddEntry(const std::string& tag, platform::SceneObject& obj);
  int TagToKey(const std::string& tag) const;
  bool IsExist(const CSplineObject* spline_object) const;
  // Takes it out of the bucket it was filed in and destroys its mark.
  bool RemoveEntry(CSplineObject* spline_object);
  bool RemoveEntry(platform::SceneObject& obj);
  // The objects of the kinds `item_ids` from the bucket of `tf` to the bucket `distance_meter`
  // further on (across the end of the spline), bucket by bucket, by kind.
  std::map<int, SplineObjectList> ScanForward(float tf, float distance_meter, const std::vector<int>& item_ids);
  // Files every active object tagged as one of FiltersTag under its key.
  void LoadObjects();
  bool Contains(const CSplineObject* obj) const;
  bool Contains(const platform::SceneObject& obj) const;

 private:
  int ClampBucket(int forward) const;
};
