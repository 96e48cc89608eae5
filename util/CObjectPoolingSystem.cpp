/*
 * Keeps rings of idle clones, keyed by the template's instance id, and moves clones between those
 * rings and their users. Init fills two maps: ObjectsPool holds the rings, ObjectSource the refill
 * settings that TakeFromPool and Repool consult. MakeClones puts a tag on each clone it makes, and
 * ReturnObject follows that tag back to the right ring. Pools must be built, by Awake or by a call
 * to Init or CreatePool, before a hand-out can draw on them; until then a request gets a plain
 * clone.
 */
#include "util/CObjectPoolingSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "util/CSceneUtil.h"

using platform::Ref;
using platform::SceneObject;

// ---------------------------------------------------------------- the ring of idle clones

void CObjectPoolingSystem::CloneQueue::Reserve(size_t capacity) {
  if (capacity <= ring_.size()) return;
  // At least doubles, so single pushes seldom reallocate: a full ring of 4 asked for 5 gets 8
  // slots.
  std::vector<Ref<SceneObject>> grown(std::max(capacity, ring_.size() * 2));
  // Unwraps the ring so that the oldest entry lands at 0: with 4 slots, head_ 3 and 3 entries,
  // slots 3, 0, 1 become 0, 1, 2. This is why head_ is reset below.
  for (size_t i = 0; i < count_; ++i) grown[i] = ring_[(head_ + i) % ring_.size()];
  ring_ = std::move(grown);
  head_ = 0;
}

void CObjectPoolingSystem::CloneQueue::PushBack(SceneObject& obj) {
  // Growing first also keeps the modulo below from dividing by zero on a ring that has no slots
  // yet.
  if (count_ == ring_.size()) Reserve(count_ + 1);
  ring_[(head_ + count_) % ring_.size()] = &obj;
  ++count_;
}

SceneObject* CObjectPoolingSystem::CloneQueue::PopFront() {
  if (count_ == 0) return nullptr;
  Ref<SceneObject>& slot = ring_[head_];
  SceneObject* obj = slot.Get();
  slot = nullptr;
  head_ = (head_ + 1) % ring_.size();
  --count_;
  return obj;
}

void CObjectPoolingSystem::CloneQueue::DropDestroyedFront() {
  // Clones can be destroyed while idle (a scene load under a pool kept across loads); they are
  // dropped rather than handed out.
  while (count_ > 0 && !ring_[head_]) PopFront();
}

size_t CObjectPoolingSystem::CloneQueue::LiveSize() {
  DropDestroyedFront();
  size_t live = 0;
  // Destroyed entries behind a live front still count in Size(): live, destroyed, live gives a
  // Size of 3 but a LiveSize of 2.
  for (size_t i = 0; i < count_; ++i)
    if (ring_[(head_ + i) % ring_.size()]) ++live;
  return live;
}

// ---------------------------------------------------------------- the system

CObjectPoolingSystem::~CObjectPoolingSystem() {
  // A newer system may have taken over Instance by now, and the end of an older one must not clear
  // it.
  if (Instance == this) Instance = nullptr;
}

// Its memory outlives the destroy until the frame ends; the instance must read none at once.
void CObjectPoolingSystem::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void CObjectPoolingSystem::Awake() {
  if (!KeepLogOn) platform::Log::SetEnabled(false);
  Instance = this;
  if (InitOnAwake) Init();
}

void CObjectPoolingSystem::Init() {
  DestroyedObjects = {};
  ObjectsPool = {};
  ObjectSource = {};
  ClonesMade = 0;
  for (const CSourceObjectInfo& info : SourceObjectInfo) {
    SceneObject* source = info.SourceObject.Get();
    if (source == nullptr) continue;
    const int id = source->GetInstanceID();
    // The first entry for a template wins; its counts and refill settings are the ones registered.
    if (ObjectSource.contains(id)) {
      platform::Log::Error("Multiple Object Pool Entry, Only one entry is enough " + source->GetName());
      continue;
    }
    ObjectSource[id] = SPoolInfo{info.SourceObject, info.PoolCount, info.Repool, info.RepoolCount};
    CreatePool(source, info.PoolCount, info.Repool, info.RepoolCount);
  }
}

void CObjectPoolingSystem::RefillPool() {
  for (const CSourceObjectInfo& info : SourceObjectInfo) {
    SceneObject* source = info.SourceObject.Get();
    if (source == nullptr) continue;
    auto it = ObjectsPool.find(source->GetInstanceID());
    if (it == ObjectsPool.end()) continue;
    const int idle = static_cast<int>(it->second.LiveSize());
    // Clones in use are not counted: with a PoolCount of 10 and 7 idle, 3 are made, so the pool
    // can exceed 10 once the others come back.
    if (idle < info.PoolCount) MakeClones(*source, it->second, info.PoolCount - idle);
  }
}

bool CObjectPoolingSystem::CreatePool(SceneObject* source_object, int count, bool should_repool, int repool_count) {
  (void)should_repool;
  (void)repool_count;
  if (source_object == nullptr) return false;
  // The entry is made even for a count of 0, so the template then has an empty pool, not none.
  auto [it, made] = ObjectsPool.try_emplace(source_object->GetInstanceID());
  if (!made) return false;
  MakeClones(*source_object, it->second, count);
  return true;
}

void CObjectPoolingSystem::MakeClones(SceneObject& source_object, CloneQueue& pool, int count) {
  // A negative count would turn into a huge size_t in the sums below.
  if (count <= 0) return;
  pool.Reserve(pool.Size() + static_cast<size_t>(count));
  ClonesMade += static_cast<size_t>(count);
  // Every clone handed out may come back through a destroy; room for all of them now keeps
  // those destroys from allocating.
  DestroyedObjects.reserve(ClonesMade);
  for (int i = 0; i < count; ++i) {
    SceneObject& clone = CSceneUtil::Clone(source_object);
    auto& tag = clone.AddComponent<CPooledObjectTag>();
    tag.SourceObject = &source_object;
    clone.SetActive(false);
    tag.InPool = true;
    pool.PushBack(clone);
  }
}

SceneObject* CObjectPoolingSystem::TakeFromPool(SceneObject& src_object) {
  const int id = src_object.GetInstanceID();
  auto it = ObjectsPool.find(id);
  if (it == ObjectsPool.end()) return nullptr;
  CloneQueue& pool = it->second;
  pool.DropDestroyedFront();  // after this the pool is empty exactly when no live clone is idle
  if (pool.Empty()) {
    auto info = ObjectSource.find(id);
    // With a RepoolCount of 0 or less nothing is added, the loop below is skipped and the caller
    // makes a plain clone.
    if (info != ObjectSource.end() && info->second.IsRepool) MakeClones(src_object, pool, info->second.RepoolCount);
  }
  while (!pool.Empty()) {
    if (SceneObject* obj = pool.PopFront()) {
      // Cleared so that ReturnObject will accept the clone again.
      if (auto* tag = obj->GetComponent<CPooledObjectTag>()) tag->InPool = false;
      return obj;
    }
  }
  platform::Log::Error("No Cached object: " + src_object.GetName());
  return nullptr;
}

SceneObject* CObjectPoolingSystem::GetGameObjectFromPool(SceneObject* src_object) {
  if (src_object == nullptr) {
    platform::Log::Error("Null Object");
    return nullptr;
  }
  if (SceneObject* obj = TakeFromPool(*src_object)) return obj;
  return &CSceneUtil::Clone(*src_object);
}

SceneObject* CObjectPoolingSystem::GetGameObjectFromPool(SceneObject* src_object, Vec3 pos, glm::quat rotation) {
  if (src_object == nullptr) {
    platform::Log::Error("Null Object");
    return nullptr;
  }
  if (SceneObject* obj = TakeFromPool(*src_object)) {
    // A reused clone still stands where its last user left it. Its local scale is not reset here.
    obj->GetTransform().SetPosition(pos);
    obj->GetTransform().SetRotation(rotation);
    return obj;
  }
  return &CSceneUtil::Clone(*src_object, pos, rotation);
}

void CObjectPoolingSystem::ReturnObject(SceneObject* obj, bool return_object_to_pool) {
  if (obj == nullptr) return;
  obj->SetActive(false);
  if (!return_object_to_pool) {
    DestroyedObjects.emplace_back(obj);
    return;
  }
  auto* tag = obj->GetComponent<CPooledObjectTag>();
  // An object without a tag, one already idle, or one whose template is gone is left switched off
  // and not queued.
  if (tag == nullptr || tag->InPool || !tag->SourceObject) return;
  auto it = ObjectsPool.find(tag->SourceObject->GetInstanceID());
  if (it == ObjectsPool.end()) return;
  it->second.PushBack(*obj);
  tag->InPool = true;
}

void CObjectPoolingSystem::DestroyAllReturnedObjects() {
  // Entries destroyed in the meantime read as null and are skipped.
  for (const Ref<SceneObject>& obj : DestroyedObjects)
    if (SceneObject* o = obj.Get()) o->GetWorld().Destroy(*o);
  DestroyedObjects.clear();
}

bool CObjectPoolingSystem::Repool(SceneObject* obj, int count) {
  if (obj == nullptr) return false;
  const int id = obj->GetInstanceID();
  auto pool = ObjectsPool.find(id);
  // Both maps must know the template, so one whose pool came only from CreatePool gives false.
  if (!ObjectSource.contains(id) || pool == ObjectsPool.end()) return false;
  MakeClones(*obj, pool->second, count);
  return true;
}

int CObjectPoolingSystem::IdleCount(const SceneObject& source_object) const {
  auto it = ObjectsPool.find(source_object.GetInstanceID());
  if (it == ObjectsPool.end()) return -1;
  // LiveSize drops destroyed entries from the front of the ring; that changes its bookkeeping but
  // not the number of live clones, hence the cast in a const method.
  return static_cast<int>(const_cast<CloneQueue&>(it->second).LiveSize());
}
