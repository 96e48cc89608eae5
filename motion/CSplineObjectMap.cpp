#include "motion/CSplineObjectMap.h"

#include <algorithm>
#include <cmath>

#include "motion/CSplineHelper.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

void CSplineObjectMap::Start() {
  if (LoadObjectsAtStart) LoadObjects();
}

void CSplineObjectMap::Init() {
  AllObjects.clear();
  FilterTagDict.clear();
  if (ForwardDivisionCount < 1) {
    platform::Log::DiagError("CSplineObjectMap on '" + GetSceneObject().Path() + "': ForwardDivisionCount " +
                             std::to_string(ForwardDivisionCount) + " is not valid; using 1");
    ForwardDivisionCount = 1;
  }
  ForwardDivisionStepSizeInTf = 1.0f / static_cast<float>(ForwardDivisionCount);
  const size_t n = std::min(Filters.size(), FiltersTag.size());
  for (size_t i = 0; i < n; ++i) FilterTagDict[FiltersTag[i]] = Filters[i];
  Entries.assign(static_cast<size_t>(ForwardDivisionCount), CSplineMapEntry{});
  for (int i = 0; i < ForwardDivisionCount; ++i) Entries[static_cast<size_t>(i)].Ind.Forward = i;
}

int CSplineObjectMap::ClampBucket(int forward) const {
  // Tf runs to 1 inclusive, and 1 / step is one past the last bucket.
  return std::clamp(forward, 0, static_cast<int>(Entries.size()) - 1);
}

std::optional<CSplineMapInd> CSplineObjectMap::PositionToInd(Vec3 pos) const {
  const platform::Spline* s = Spline.Get();
  if (!s || Entries.empty()) return std::nullopt;
  const float tf = s->GetNearestPointTf(pos);
  if (tf < 0.0f) return std::nullopt;
  return TfToInd(tf);
}

CSplineMapInd CSplineObjectMap::TfToInd(float tf) const {
  CSplineMapInd ind;
  if (Entries.empty() || !(ForwardDivisionStepSizeInTf > 0.0f)) return ind;
  ind.Forward = ClampBucket(static_cast<int>(std::trunc(tf / ForwardDivisionStepSizeInTf)));
  return ind;
}

float CSplineObjectMap::DeltaDistanceToDeltaTf(float tf_around, float distance) const {
  const platform::Spline* s = Spline.Get();
  if (!s) return 0.0f;
  return s->DistanceToTf(s->TfToDistance(tf_around) + distance) - tf_around;
}

float CSplineObjectMap::DeltaTfToDeltaDistance(float tf_around, float delta_tf) const {
  const platform::Spline* s = Spline.Get();
  if (!s) return 0.0f;
  return s->TfToDistance(tf_around + delta_tf) - s->TfToDistance(tf_around);
}

bool CSplineObjectMap::AddEntry(int key, platform::SceneObject& obj) {
  const std::optional<CSplineMapInd> ind = PositionToInd(obj.GetTransform().Position());
  if (!ind) return false;
  CSplineObject& mark = obj.AddComponent<CSplineObject>();
  mark.Key = key;
  mark.Object = &obj;
  if (!Entries[static_cast<size_t>(ind->Forward)].AddObject(&mark)) return false;
  mark.Bucket = ind->Forward;
  AllObjects.emplace_back(&mark);
  return true;
}

bool CSplineObjectMap::AddEntry(const std::string& tag, platform::SceneObject& obj) {
  const int key = TagToKey(tag);
  if (key < 0) return false;
  return AddEntry(key, obj);
}

int CSplineObjectMap::TagToKey(const std::string& tag) const {
  const size_t n = std::min(Filters.size(), FiltersTag.size());
  for (size_t i = 0; i < n; ++i)
    if (FiltersTag[i] == tag) return Filters[i];
  return -1;
}

bool CSplineObjectMap::IsExist(const CSplineObject* spline_object) const {
  if (!spline_object || !spline_object->IsAlive()) return false;
  const int b = spline_object->Bucket;
  if (b < 0 || b >= static_cast<int>(Entries.size())) return false;
  return Entries[static_cast<size_t>(b)].Contains(spline_object);
}

bool CSplineObjectMap::RemoveEntry(CSplineObject* spline_object) {
  if (!IsExist(spline_object)) return false;
  if (!Entries[static_cast<size_t>(spline_object->Bucket)].RemoveObject(spline_object)) return false;
  std::erase_if(AllObjects, [spline_object](const auto& o) { return o.Get() == spline_object || !o; });
  return true;
}

bool CSplineObjectMap::RemoveEntry(platform::SceneObject& obj) {
  // The mark this map filed; an object filed twice is taken out once per call.
  std::vector<CSplineObject*> marks;
  obj.GetComponents(marks);
  for (CSplineObject* m : marks)
    if (IsExist(m)) return RemoveEntry(m);
  return false;
}

std::map<int, SplineObjectList> CSplineObjectMap::ScanForward(float tf, float distance_meter,
                                                              const std::vector<int>& item_ids) {
  std::map<int, SplineObjectList> result;
  const platform::Spline* s = Spline.Get();
  if (!s || Entries.empty()) return result;
  const int start = TfToInd(tf).Forward;
  const int end = TfToInd(CSplineHelper::GetTfFrom(*s, tf, distance_meter)).Forward;
  auto visit = [&](int bucket) {
    for (int key : item_ids) Entries[static_cast<size_t>(bucket)].Filter(key, result);
  };
  if (end < start) {
    for (int b = start; b < static_cast<int>(Entries.size()); ++b) visit(b);
    for (int b = 0; b <= end; ++b) visit(b);
  } else {
    for (int b = start; b <= end; ++b) visit(b);
  }
  return result;
}

void CSplineObjectMap::LoadObjects() {
  const size_t n = std::min(Filters.size(), FiltersTag.size());
  for (size_t i = 0; i < n; ++i)
    for (platform::SceneObject* o : GetWorld().FindAllWithTag(FiltersTag[i]))
      if (o->ActiveInHierarchy()) AddEntry(Filters[i], *o);
}

bool CSplineObjectMap::Contains(const CSplineObject* obj) const {
  if (!obj) return false;
  return std::any_of(AllObjects.begin(), AllObjects.end(), [obj](const auto& o) { return o.Get() == obj; });
}

bool CSplineObjectMap::Contains(const platform::SceneObject& obj) const {
  const CSplineObject* mark = obj.GetComponent<CSplineObject>();
  return mark && Contains(mark);
}
