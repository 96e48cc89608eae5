#pragma once
// An object of the scene graph: name, tag, layer, own and in-hierarchy active flags, parent and
// ordered children, a Transform, and components found by type (derived classes and interfaces
// included). Objects are made and destroyed through the World.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

class World;

// Which objects a search under an object visits.
enum class Include { Inactive, ActiveOnly };

// The file an authored object was loaded from and the name of the top-level object of that file
// it belongs to, shared by every object made from that top-level object.
struct ObjectSource {
  std::string file;
  std::string root_name;
};

class SceneObject final : public Object {
 public:
  SceneObject(World& world, std::string name, bool in_scene);
  ~SceneObject() override;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetTag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int GetLayer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer_ == (layer & 31)) return;
    layer_ = layer & 31;
    transform_.NotifyWatchers();
  }

  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  // Runs creation and enable hooks (activating) or disable hooks (deactivating) on the subtree
  // inside the call.
  void SetActive(bool active);

  // True for objects of the scene; false for stored templates, which get no calls, are found by
  // no search and are never simulated or drawn.
  bool InScene() const { return in_scene_; }
  World& GetWorld() const { return world_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  // Hierarchy.
  SceneObject* Parent() const { return parent_; }
  // `keep_world_placement`: the object stays where it is in the world; otherwise its local values
  // are kept and it moves with the new parent. nullptr makes it a top-level object.
  void SetParent(SceneObject* parent, bool keep_world_placement = true);
  size_t ChildCount() const { return children_.size(); }
  SceneObject& Child(size_t index) const;  // throws std::out_of_range
  const std::vector<SceneObject*>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void DetachChildren();
  SceneObject& Root();
  // The first direct child of that name, or nullptr.
  SceneObject* FindChild(std::string_view name) const;
  // A descendant by a path of child names separated by "/", inactive ones included; or nullptr.
  SceneObject* FindByPath(std::string_view path) const;
  // "Root/Child/Grandchild", for messages.
  std::string Path() const;

  // Where an authored object came from: set by the scene loader, kept by clones, none for objects
  // made by code. Messages about its authored fields name this file.
  const ObjectSource* Source() const { return source_.get(); }
  void SetSource(std::shared_ptr<const ObjectSource> source) { source_ = std::move(source); }
  // Its path in that file ("Disc/Ring"), whatever its clone is called now; Path() without a source.
  std::string PathInSource() const;

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
  }
  Component& AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_base_of_v<Component, T> && std::is_final_v<T>) {
      // A final type has no derived classes: an exact type match is the whole answer.
      for (const auto& c : components_)
        if (const Component& ref = *c; !ref.destroyed_ && typeid(ref) == typeid(T)) return static_cast<T*>(c.get());
      return nullptr;
    } else {
      for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if constexpr (std::is_base_of_v<Component, T>) {
          const Component& ref = *c;
          if (typeid(ref) == typeid(T)) return static_cast<T*>(c.get());  // no cast walk
        }
        if (T* t = dynamic_cast<T*>(c.get())) return t;
      }
      return nullptr;
    }
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // This object first, then its descendants depth first in child order.
  template <class T>
  T* GetComponentInChildren(Include include = Include::Inactive) const {
    if (include == Include::ActiveOnly && !active_in_hierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* child : children_)
      if (T* t = child->GetComponentInChildren<T>(include)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, Include include = Include::Inactive) const {
    if (include == Include::ActiveOnly && !active_in_hierarchy_) return;
    GetComponents(out);
    for (SceneObject* child : children_) child->GetComponentsInChildren(out, include);
  }
  // This object first, then its ancestors, nearest first.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  size_t ComponentCount() const { return components_.size(); }
  Component& ComponentAt(size_t index) const { return *components_.at(index); }

 private:
  friend class World;
  friend class Component;
  void ActivateWalk();
  void DeactivateWalk();
  void RecomputeActiveSilently();

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool in_scene_;
  bool keep_on_load_ = false;
  bool destroy_queued_ = false;
  bool destroyed_ = false;
  size_t world_index_ = 0;  // place in the world's object list
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
  std::shared_ptr<const ObjectSource> source_;
};

}  // namespace platform
