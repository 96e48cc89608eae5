#include "motion/CGenericObjectMap.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

void CGenericObjectMap::Init() {
  Map = GetSceneObject().GetComponent<IGenericMap>();
  IGenericMap* map = Map.Get();
  rows_ = map ? std::max(0, map->GetRowCount()) : 0;
  cols_ = map ? std::max(0, map->GetColumnCount()) : 0;
  Entries.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), CGenericMapEntry{});
}

CGenericMapEntry* CGenericObjectMap::Cell(CGenericMapIndex index) {
  if (index.Row < 0 || index.Row >= rows_ || index.Col < 0 || index.Col >= cols_) return nullptr;
  return &Entries[static_cast<size_t>(index.Row) * static_cast<size_t>(cols_) + static_cast<size_t>(index.Col)];
}

bool CGenericObjectMap::AddObject(int key, platform::Object* val, Vec3 pos) {
  const IGenericMap* map = Map.Get();
  CGenericMapIndex index;
  if (!map || !map->PosToIndex(pos, index)) return false;
  CGenericMapEntry* cell = Cell(index);
  if (!cell) return false;
  cell->AddObject(key, val);
  return true;
}

bool CGenericObjectMap::RemoveObject(int key, const platform::Object* val, Vec3 pos) {
  const IGenericMap* map = Map.Get();
  CGenericMapIndex index;
  if (!map || !map->PosToIndex(pos, index)) return false;
  CGenericMapEntry* cell = Cell(index);
  return cell && cell->RemoveObject(key, val);
}

bool CGenericObjectMap::ScanObject(int key, Vec3 pos, float range_meter, GenericObjectList& out) const {
  out.clear();
  const IGenericMap* map = Map.Get();
  CGenericMapIndex first, last;
  if (!map || !map->PosToIndex(pos, first)) return false;
  if (!map->PosToIndex(pos + Vec3(0.0f, 0.0f, 1.0f) * range_meter, last)) return false;
  for (int r = first.Row; r <= last.Row && r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      const GenericObjectList* objects =
          Entries[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)].GetObjects(key);
      if (!objects) continue;
      for (const auto& o : *objects)
        if (o && std::none_of(out.begin(), out.end(), [&o](const auto& x) { return x.Get() == o.Get(); }))
          out.push_back(o);
    }
  }
  return true;
}

std::optional<GenericObjectList> CGenericObjectMap::ScanObject(int key, Vec3 pos, float range_meter) const {
  GenericObjectList out;
  if (!ScanObject(key, pos, range_meter, out)) return std::nullopt;
  return out;
}
