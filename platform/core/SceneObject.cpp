#include "platform/core/SceneObject.h"

#include <iterator>

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

SceneObject::SceneObject(World& world, std::string name, bool in_scene)
    : world_(world), name_(std::move(name)), in_scene_(in_scene) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  // Outside the scene only the switch is stored; no hooks run.
  if (!in_scene_ || destroyed_) return;
  bool parent_active = parent_ ? parent_->active_in_hierarchy_ : true;
  bool now_active = active && parent_active;
  if (world_.HooksSuspended()) {
    RecomputeActiveSilently();
    return;
  }
  if (now_active && !active_in_hierarchy_) {
    ActivateWalk();
  } else if (!now_active && active_in_hierarchy_) {
    DeactivateWalk();
  }
}

// Sets each object before its children, because a child reads its parent's fresh state.
void SceneObject::RecomputeActiveSilently() {
  bool parent_active = parent_ ? parent_->active_in_hierarchy_ : true;
  active_in_hierarchy_ = in_scene_ && active_self_ && parent_active;
  for (SceneObject* child : children_) child->RecomputeActiveSilently();
}

void SceneObject::ActivateWalk() {
  // Set before any hook runs, so hooks see the new state. If one reverses it, the opposite walk
  // has already run by the time control returns here, and the checks below end this walk.
  active_in_hierarchy_ = true;
  // Indexes, not iterators: hooks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    // The raw pointer stays good when a hook adds components, as growth moves the owning pointers
    // and not the components.
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    world_.BringToLife(*c);
    if (!active_in_hierarchy_ || destroyed_) return;  // a hook switched us off again
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    SceneObject* child = children_[i];
    if (child->active_self_ && !child->destroyed_) child->ActivateWalk();  // idempotent for live parts
    if (!active_in_hierarchy_ || destroyed_) return;
  }
}

void SceneObject::DeactivateWalk() {
  active_in_hierarchy_ = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // Placed before the destroyed check, so routines stop even for a component already marked
    // destroyed.
    world_.Routines().OnOwnerDeactivated(*c);
    if (c->destroyed_) continue;
    world_.DisableComponent(*c);
    if (active_in_hierarchy_ || destroyed_) return;  // a hook switched us on again
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    SceneObject* child = children_[i];
    // A child that is already inactive is skipped, so its components are not disabled twice.
    if (child->active_in_hierarchy_) child->DeactivateWalk();
    if (active_in_hierarchy_ || destroyed_) return;
  }
}

void SceneObject::SetParent(SceneObject* parent, bool keep_world_placement) {
  if (parent == parent_ || destroyed_) return;
  if (parent == this) {
    Log::DiagError("SetParent refused: '" + Path() + "' cannot be its own parent");
    return;
  }
  for (SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::DiagError("SetParent refused: '" + parent->Path() + "' lies under '" + Path() + "'");
      return;
    }
  }
  if (parent && parent->in_scene_ != in_scene_) {
    Log::DiagError("SetParent refused: '" + Path() + "' and '" + parent->Path() +
                   "' are not both in the scene (stored templates stay apart)");
    return;
  }
  glm::vec3 position = transform_.Position();
  glm::quat rotation = transform_.Rotation();
  glm::vec3 scale = transform_.LossyScale();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else if (in_scene_) {
    world_.RemoveRoot(*this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else if (in_scene_) {
    world_.AddRoot(*this);
  }
  if (parent_ && keep_world_placement) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
    glm::vec3 ps = parent_->transform_.LossyScale();
    auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
    transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  } else if (!parent_ && keep_world_placement) {
    transform_.SetLocalPosition(position);
    transform_.SetLocalRotation(rotation);
    transform_.SetLocalScale(scale);
  }
  // Placed anew under the new parent (or kept there through rounding): watchers look again.
  transform_.NotifySubtree();

  if (!in_scene_) return;
  bool now_active = active_self_ && (parent_ ? parent_->active_in_hierarchy_ : true);
  if (world_.HooksSuspended()) {
    RecomputeActiveSilently();
  } else if (now_active && !active_in_hierarchy_) {
    ActivateWalk();
  } else if (!now_active && active_in_hierarchy_) {
    DeactivateWalk();
  }
}

SceneObject& SceneObject::Child(size_t index) const {
  if (index >= children_.size())
    throw std::out_of_range("child " + std::to_string(index) + " of '" + Path() + "' does not exist (it has " +
                            std::to_string(children_.size()) + ")");
  return *children_[index];
}

int SceneObject::SiblingIndex() const {
  const std::vector<SceneObject*>& list = parent_ ? parent_->children_ : world_.Roots();
  auto it = std::find(list.begin(), list.end(), this);
  // An object missing from the list also gives 0, so 0 alone does not prove it is first.
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  std::vector<SceneObject*>& list = parent_ ? parent_->children_ : world_.roots_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the removal: with four siblings three remain, so index 9 becomes 3 and appends,
  // and a negative index becomes 0.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void SceneObject::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (SceneObject* child : children_)
    if (!child->destroyed_ && child->name_ == name) return child;
  return nullptr;
}

SceneObject* SceneObject::FindByPath(std::string_view path) const {
  const SceneObject* o = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "a//b/" finds the same object as "a/b".
    if (part.empty()) continue;
    o = o->FindChild(part);
    if (o == nullptr) return nullptr;
  }
  // A path with no names, such as "" or "/", gives null rather than this object.
  return const_cast<SceneObject*>(o == this ? nullptr : o);
}

std::string SceneObject::Path() const {
  // Iterative: a very deep tree must not cost a deep recursion.
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = this; o; o = o->parent_) chain.push_back(o);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += (path.empty() ? "" : "/") + (*it)->name_;
  return path;
}

std::string SceneObject::PathInSource() const {
  if (!source_) return Path();
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = this; o; o = o->parent_) {
    chain.push_back(o);
    if (!o->parent_ || o->parent_->source_ != source_) break;
  }
  std::string path = source_->root_name;
  for (auto it = std::next(chain.rbegin()); it != chain.rend(); ++it) path += "/" + (*it)->name_;
  return path;
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  // Runs after the owner is set and the component stored, so its hooks can already rely on both.
  // Otherwise the component stays dormant here, and a later ActivateWalk brings it to life.
  if (in_scene_ && active_in_hierarchy_ && !destroyed_ && !world_.HooksSuspended()) world_.BringToLife(c);
  return c;
}

}  // namespace platform
