#pragma once
// A map from tag to the objects found under that tag below a parent. An entry holds either scene
// objects or components, depending on which caching operation filled it; the caller knows which.
// Entries are weak: a destroyed object reads as none.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

class CTaggedObjectCacher {
 public:
  using Entries = std::vector<platform::Ref<platform::Object>>;

  std::map<std::string, Entries, std::less<>> ObjectsMap;

  // The tag's list; a tag not yet in the map gets an empty one. Never fails.
  Entries& GetObjectsOfGivenTag(const std::string& tag);

  // Every descendant of `parent` with the tag whose own active flag is set, in pre-order.
  void CacheChildGameObjectsForGivenTag(platform::SceneObject& parent, const std::string& tag);
  template <class T>
  void CacheChildComponentsForGivenTag(platform::SceneObject& parent, const std::string& tag) {
    Entries& list = GetObjectsOfGivenTag(tag);
    for (platform::SceneObject* o : FindTagged(parent, tag)) list.emplace_back(o->GetComponent<T>());
  }
  void DestroyAllActiveChildsObjectsForGivenTag(platform::SceneObject& parent, const std::string& tag);

  void SetActiveAllGameObjectForGivenTag(const std::string& tag, bool val);
  void SetActiveAllComponentForGivenTag(const std::string& tag, bool val);

  // Index-taking operations throw std::out_of_range for an index outside the tag's list.
  platform::SceneObject* GetGameObjectAtForGivenTag(const std::string& tag, size_t ind);
  template <class T>
  T* GetAt(const std::string& tag, size_t ind) {
    return As<T>(GetObjectsOfGivenTag(tag).at(ind));
  }
  template <class T>
  std::vector<T*> GetAll(const std::string& tag) {
    std::vector<T*> out;
    for (auto& e : GetObjectsOfGivenTag(tag)) out.push_back(As<T>(e));
    return out;
  }
  template <class T>
  T* GetComponentOfGameObjectAtForGivenTag(const std::string& tag, size_t ind) {
    platform::SceneObject* o = GetGameObjectAtForGivenTag(tag, ind);
    return o ? o->GetComponent<T>() : nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsOfGameObjectAtForGivenTag(const std::string& tag) {
    std::vector<T*> out;
    for (auto& e : GetObjectsOfGivenTag(tag)) {
      platform::SceneObject* o = As<platform::SceneObject>(e);
      out.push_back(o ? o->GetComponent<T>() : nullptr);
    }
    return out;
  }

  // Copies named "cloned " + the source's name at the source's world pose, active as asked;
  // with `make_sibling` placed under the source's parent, keeping the world pose.
  std::vector<platform::SceneObject*> CloneAllGameObjectsForGivenTag(const std::string& tag, bool is_active,
                                                                     bool make_sibling);
  template <class T>
  std::vector<T*> CloneAllComponentForGivenTag(const std::string& tag, bool is_active,
                                               bool make_sibling_cloned_object_with_source_object) {
    std::vector<T*> out;
    for (auto& e : GetObjectsOfGivenTag(tag)) {
      T* source = As<T>(e);
      if (!source) continue;  // a destroyed or never-found entry has nothing to copy
      platform::SceneObject& copy =
          CloneOne(source->GetSceneObject(), is_active, make_sibling_cloned_object_with_source_object);
      out.push_back(copy.template GetComponent<T>());
    }
    return out;
  }

  // The pre-order tag search shared by the caching and destroying operations.
  static std::vector<platform::SceneObject*> FindTagged(platform::SceneObject& parent, const std::string& tag);

 private:
  // An entry as T: none when it is empty or destroyed; an entry of the other kind is an error.
  template <class T>
  static T* As(const platform::Ref<platform::Object>& e) {
    platform::Object* o = e.Get();
    if (!o) return nullptr;
    T* t = dynamic_cast<T*>(o);
    if (!t) throw std::invalid_argument("CTaggedObjectCacher: a cached entry is not of the kind asked for");
    return t;
  }
  static platform::SceneObject& CloneOne(platform::SceneObject& source, bool is_active, bool make_sibling);
};
