#pragma once
// Per-template pools of ready-made, inactive clones. Short-lived objects (effects, sound carriers,
// reward labels, discs) are handed out from here instead of being cloned on demand, and handed
// back either into their pool or onto a list of objects that are merely switched off.
//
// Clones are made in batches: when a pool is built, by RefillPool, by Repool, and when a
// hand-out finds a refillable pool empty. Hand-out is first in, first out. Creating the system
// switches the system's log off for the rest of the run, unless KeepLogOn is set (--keep-log);
// the pool's own reports go to the diagnostics channel, which that switch does not silence.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "util/CSourceObjectInfo.h"
#include "util/SPoolInfo.h"

class CObjectPoolingSystem final : public platform::Component {
  DP_COMPONENT(CObjectPoolingSystem)
 public:
  // Added to every clone a pool makes: the template it was cloned from.
  class CPooledObjectTag final : public platform::Component {
    DP_COMPONENT(CPooledObjectTag)
   public:
    platform::Ref<platform::SceneObject> SourceObject;

    template <class V>
    void Visit(V& v) {
      v("SourceObject", SourceObject);
    }

   private:
    friend class CObjectPoolingSystem;
    // Idle in its pool's list, so a second return does not queue it twice.
    bool InPool = false;
  };

  // The last created pooling system (none once it is destroyed).
  static inline CObjectPoolingSystem* Instance = nullptr;
  // Set by the game's --keep-log switch: creating a pooling system then leaves the log on.
  static inline bool KeepLogOn = false;

  // Build the pools when created.
  bool InitOnAwake = true;
  std::vector<CSourceObjectInfo> SourceObjectInfo;

  CObjectPoolingSystem() = default;
  ~CObjectPoolingSystem() override;

  void Awake() override;
  void OnDestroy() override;

  // Builds every pool from SourceObjectInfo, starting from empty maps and lists: clones of
  // earlier pools are forgotten (they stay in the scene, switched off).
  void Init();
  // Brings every authored pool that holds fewer than its PoolCount idle clones back to it.
  void RefillPool();
  // A pool of `count` clones for a template without one: true. Otherwise false and nothing
  // changes. It registers no settings, so `should_repool` and `repool_count` have no effect.
  bool CreatePool(platform::SceneObject* source_object, int count, bool should_repool, int repool_count);
  // The oldest idle clone of the template, inactive; a fresh plain clone when the template has
  // no pool, or when its pool is empty and cannot be refilled ("No Cached object: ").
  platform::SceneObject* GetGameObjectFromPool(platform::SceneObject* src_object);
  // The same, placed at world position `pos` with `rotation` whichever way it was obtained.
  platform::SceneObject* GetGameObjectFromPool(platform::SceneObject* src_object, Vec3 pos, glm::quat rotation);
  // Switches `obj` off; then puts it at the back of its pool, or keeps it on DestroyedObjects
  // (until DestroyAllReturnedObjects, which the game never calls: until its scene unloads).
  void ReturnObject(platform::SceneObject* obj, bool return_object_to_pool);
  // Destroys every object on DestroyedObjects (at the end of the frame) and empties the list.
  void DestroyAllReturnedObjects();
  // `count` more clones into the pool of a registered template: true; otherwise false.
  bool Repool(platform::SceneObject* obj, int count);

  // Idle clones in the template's pool; -1 when it has none.
  int IdleCount(const platform::SceneObject& source_object) const;
  // Objects waiting on DestroyedObjects.
  size_t DestroyedCount() const { return DestroyedObjects.size(); }

  template <class V>
  void Visit(V& v) {
    v("InitOnAwake", InitOnAwake);
    v("SourceObjectInfo", SourceObjectInfo);
  }

 private:
  // A ring buffer of idle clones: handed out from the front, refilled at the back. It grows only
  // when clones are made, so handing out and returning never allocate.
  class CloneQueue {
   public:
    size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    void Reserve(size_t capacity);
    void PushBack(platform::SceneObject& obj);
    platform::SceneObject* PopFront();  // nullptr for a clone destroyed while idle
    void DropDestroyedFront();
    // Live idle clones (entries destroyed meanwhile are dropped first).
    size_t LiveSize();

   private:
    std::vector<platform::Ref<platform::SceneObject>> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
  };

  void MakeClones(platform::SceneObject& source_object, CloneQueue& pool, int count);
  // The front live clone of the template's pool (auto-refilling a registered, empty one), or
  // nullptr when the caller is to make a fresh clone.
  platform::SceneObject* TakeFromPool(platform::SceneObject& src_object);

  std::unordered_map<int, CloneQueue> ObjectsPool;
  std::unordered_map<int, SPoolInfo> ObjectSource;
  std::vector<platform::Ref<platform::SceneObject>> DestroyedObjects;
  // Clones made since Init: what DestroyedObjects is sized for.
  size_t ClonesMade = 0;
};
