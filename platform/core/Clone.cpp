// Cloning: a template subtree is copied object by object; each component is made fresh by its
// type and its reflected fields are copied through a tape (recorded from the original in visit
// order, replayed into the copy). References that point into the copied subtree are remapped to
// the copies; the rest keep pointing where they did.
#include <unordered_map>
#include <variant>

#include "platform/core/World.h"

namespace platform {
namespace {

using Value = std::variant<bool, int32_t, int64_t, float, double, std::string, glm::vec2, glm::vec3, glm::vec4,
                           glm::quat, Object*, size_t>;

// Only reads the fields it is handed, although the visitor interface passes them as mutable
// references. Values carry no names on the tape; position and type alone identify them.
class Recorder final : public FieldVisitor {
 public:
  std::vector<Value> tape;
  void Field(const char*, bool& v) override { tape.emplace_back(v); }
  void Field(const char*, int32_t& v) override { tape.emplace_back(v); }
  void Field(const char*, int64_t& v) override { tape.emplace_back(v); }
  void Field(const char*, float& v) override { tape.emplace_back(v); }
  void Field(const char*, double& v) override { tape.emplace_back(v); }
  void Field(const char*, std::string& v) override { tape.emplace_back(v); }
  void Field(const char*, glm::vec2& v) override { tape.emplace_back(v); }
  void Field(const char*, glm::vec3& v) override { tape.emplace_back(v); }
  void Field(const char*, glm::vec4& v) override { tape.emplace_back(v); }
  void Field(const char*, glm::quat& v) override { tape.emplace_back(v); }
  void Field(const char*, RefBase& v) override { tape.emplace_back(v.GetObject()); }
  void EnumField(const char*, int64_t& v) override { tape.emplace_back(v); }
  void Array(const char*, ArrayAccess& a) override {
    // The size goes ahead of the elements, so the replay knows how many to make. An array of three
    // ints becomes four entries: 3 and then the ints.
    tape.emplace_back(a.Size());
    for (size_t i = 0; i < a.Size(); ++i) a.VisitElement(*this, i);
  }
  bool BeginRecord(const char*) override { return true; }
  void EndRecord() override {}
};

// Reads the tape through a cursor that only moves forward. It keeps references to the tape and the
// map, so both must outlive it.
class Player final : public FieldVisitor {
 public:
  Player(const std::vector<Value>& tape, const std::unordered_map<const Object*, Object*>& map)
      : tape_(tape), map_(map) {}
  void Field(const char*, bool& v) override { Take(v); }
  void Field(const char*, int32_t& v) override { Take(v); }
  void Field(const char*, int64_t& v) override { Take(v); }
  void Field(const char*, float& v) override { Take(v); }
  void Field(const char*, double& v) override { Take(v); }
  void Field(const char*, std::string& v) override { Take(v); }
  void Field(const char*, glm::vec2& v) override { Take(v); }
  void Field(const char*, glm::vec3& v) override { Take(v); }
  void Field(const char*, glm::vec4& v) override { Take(v); }
  void Field(const char*, glm::quat& v) override { Take(v); }
  void Field(const char*, RefBase& v) override {
    Object* target = nullptr;
    if (!Take(target)) return;
    // A null target is not in the map and is assigned as null. A target outside the subtree is not
    // found either and is assigned unchanged.
    auto it = map_.find(target);
    v.Assign(it != map_.end() ? it->second : target);
  }
  void EnumField(const char*, int64_t& v) override { Take(v); }
  void Array(const char*, ArrayAccess& a) override {
    size_t n = 0;
    if (!Take(n)) return;
    // Resized before the visits, so that each recorded element has a slot to be copied into.
    a.Resize(n);
    for (size_t i = 0; i < n; ++i) a.VisitElement(*this, i);
  }
  bool BeginRecord(const char*) override { return true; }
  void EndRecord() override {}

 private:
  template <class T>
  bool Take(T& out) {
    // Same type, same visit order: a mismatch would mean a Visit that depends on state; stop
    // copying rather than misassign.
    if (pos_ >= tape_.size()) return false;
    const T* v = std::get_if<T>(&tape_[pos_]);
    if (v == nullptr) {
      // Moving the cursor to the end makes every later Take fail as well, so the remaining fields
      // keep the values the fresh component was built with.
      pos_ = tape_.size();
      return false;
    }
    ++pos_;
    out = *v;
    return true;
  }
  const std::vector<Value>& tape_;
  const std::unordered_map<const Object*, Object*>& map_;
  size_t pos_ = 0;
};

}  // namespace

SceneObject& World::CloneTree(const SceneObject& original, SceneObject* parent, bool in_scene) {
  std::unordered_map<const Object*, Object*> map;
  std::vector<std::pair<const Component*, Component*>> pairs;

  // Objects and components first, so every reference inside the subtree has its copy to map to.
  auto copy_object = [&](auto&& self, const SceneObject& src, SceneObject* dst_parent) -> SceneObject& {
    SceneObject& dst = NewObject(src.name_, in_scene);
    dst.tag_ = src.tag_;
    dst.layer_ = src.layer_;
    dst.active_self_ = src.active_self_;
    dst.transform_.CopyLocal(src.transform_);
    dst.source_ = src.source_;
    if (dst_parent) {
      dst.parent_ = dst_parent;
      dst_parent->children_.push_back(&dst);
    }
    map[&src] = &dst;
    for (const auto& c : src.components_) {
      if (c->destroyed_) continue;
      std::unique_ptr<Component> copy = c->CreateSame();
      copy->enabled_ = c->enabled_;
      copy->owner_ = &dst;
      map[c.get()] = copy.get();
      pairs.emplace_back(c.get(), copy.get());
      dst.components_.push_back(std::move(copy));
    }
    for (const SceneObject* child : src.children_)
      if (!child->destroyed_) self(self, *child, &dst);
    return dst;
  };
  SceneObject& root = copy_object(copy_object, original, nullptr);

  for (auto [src, dst] : pairs) {
    Recorder rec;
    const_cast<Component*>(src)->Reflect(rec);
    Player play(rec.tape, map);
    dst->Reflect(play);
  }
  (void)parent;
  return root;
}

// Copies outside the scene are left alone. For the others the active flags are computed first; if
// the copy is active and hooks are not suspended, the root's flag is put back to false and
// ActivateWalk takes over from there. While hooks are suspended, only the flags are set.
void World::FinishClone(SceneObject& copy) {
  if (!copy.in_scene_) return;
  copy.RecomputeActiveSilently();
  if (copy.active_in_hierarchy_ && !HooksSuspended()) {
    copy.active_in_hierarchy_ = false;
    copy.ActivateWalk();
  }
}

namespace {
// Position and rotation are in world space, but scale is the local one.
struct Pose {
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 scale;
};
Pose WorldPose(const SceneObject& o) {
  return {o.GetTransform().Position(), o.GetTransform().Rotation(), o.GetTransform().LocalScale()};
}
}  // namespace

// Places the copy where the original stands in the world, even if the original is nested under a
// parent.
SceneObject& World::Instantiate(const SceneObject& original) {
  Pose pose = WorldPose(original);
  return Instantiate(original, pose.position, pose.rotation);
}

SceneObject& World::Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation) {
  SceneObject& copy = CloneTree(original, nullptr, true);
  // The template's local scale, so a copy looks like its template.
  copy.transform_.SetLocalPosition(position);
  copy.transform_.SetLocalRotation(rotation);
  AddRoot(copy);
  FinishClone(copy);
  return copy;
}

// The copy joins the scene only if its parent is in it. Without keep_world_placement it keeps its
// local transform: with local position (1, 0, 0), under an unrotated, unscaled parent at (5, 0,
// 0), it stands at (6, 0, 0).
SceneObject& World::InstantiateAsChild(const SceneObject& original, SceneObject& parent, bool keep_world_placement) {
  Pose pose = WorldPose(original);
  SceneObject& copy = CloneTree(original, nullptr, parent.in_scene_);
  copy.parent_ = &parent;
  parent.children_.push_back(&copy);
  if (keep_world_placement) {
    // Must follow the parenting above, since the local values for a world position depend on the
    // parent.
    copy.transform_.SetPosition(pose.position);
    copy.transform_.SetRotation(pose.rotation);
  }
  // Parented before any creation hook runs, so hooks see their place (sibling index, parent).
  FinishClone(copy);
  return copy;
}

// The copy is neither in the scene nor added as a root, and FinishClone is not called, so no hooks
// run. The world pose is stored as local, as there is no parent to supply the rest.
SceneObject& World::InstantiateTemplate(const SceneObject& original) {
  SceneObject& copy = CloneTree(original, nullptr, false);
  Pose pose = WorldPose(original);
  copy.transform_.SetLocalPosition(pose.position);
  copy.transform_.SetLocalRotation(pose.rotation);
  return copy;
}

}  // namespace platform
