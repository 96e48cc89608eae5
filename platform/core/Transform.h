#pragma once
// Position, rotation and scale of a scene object, local to its parent, with the world placement
// derived through the parent chain. Euler angles are degrees, applied about Z, then X, then Y, and
// read back in [0, 360).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

class SceneObject;
class Transform;

enum class Space { World, Self };

// Told when a watched object's place in the world may have changed: a local position, rotation or
// scale of it or of an ancestor was written, it moved to another parent, or its layer changed.
// Systems that mirror objects elsewhere (physics) watch theirs and so touch only what changed,
// instead of comparing every object every step. A watcher watches one transform at a time and
// stops watching when either of the two goes.
class TransformWatcher {
 public:
  virtual void PlacementChanged() = 0;
  bool Watching() const { return watching_ != nullptr; }

 protected:
  TransformWatcher() = default;
  TransformWatcher(const TransformWatcher&) = delete;
  TransformWatcher& operator=(const TransformWatcher&) = delete;
  ~TransformWatcher();

 private:
  friend class Transform;
  Transform* watching_ = nullptr;
  TransformWatcher* next_ = nullptr;
};

// Quaternion helpers in the engine's conventions.
glm::quat QuatFromEuler(glm::vec3 degrees);
glm::vec3 EulerFromQuat(glm::quat q);
glm::quat QuatAngleAxis(float degrees, glm::vec3 axis);
// Rotation whose +z looks along `forward` with +y as near `up` as it can be; identity for a zero
// forward.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});
// The angle between two rotations, degrees in [0, 180].
float QuatAngle(glm::quat a, glm::quat b);

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& GetSceneObject() const { return owner_; }
  Transform* Parent() const;

  glm::vec3 LocalPosition() const { return local_position_; }
  void SetLocalPosition(glm::vec3 p) {
    local_position_ = p;
    Changed();
  }
  glm::quat LocalRotation() const { return local_rotation_; }
  void SetLocalRotation(glm::quat q) {
    local_rotation_ = glm::normalize(q);
    Changed();
  }
  glm::vec3 LocalScale() const { return local_scale_; }
  void SetLocalScale(glm::vec3 s) {
    local_scale_ = s;
    Changed();
  }
  glm::vec3 LocalEulerAngles() const { return EulerFromQuat(local_rotation_); }
  void SetLocalEulerAngles(glm::vec3 degrees) {
    local_rotation_ = QuatFromEuler(degrees);
    Changed();
  }

  glm::vec3 Position() const;
  void SetPosition(glm::vec3 p);
  glm::quat Rotation() const;
  void SetRotation(glm::quat q);
  // Both at once (one change for the watchers).
  void SetPositionAndRotation(glm::vec3 p, glm::quat q);
  glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  void SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
  // World scale as the product of the local scales up the chain (exact without skew).
  glm::vec3 LossyScale() const;

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  // Points +z along `direction`, world up as the up hint.
  void SetForward(glm::vec3 direction) { SetRotation(LookRotation(direction)); }

  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 p) const;
  glm::vec3 InverseTransformPoint(glm::vec3 p) const;
  // Rotation only.
  glm::vec3 TransformDirection(glm::vec3 d) const { return Rotation() * d; }
  glm::vec3 InverseTransformDirection(glm::vec3 d) const { return glm::inverse(Rotation()) * d; }
  // Rotation and scale, no translation.
  glm::vec3 TransformVector(glm::vec3 v) const;
  glm::vec3 InverseTransformVector(glm::vec3 v) const;

  // Moves by `delta` in world axes, or in the object's own axes (through its rotation, not scale).
  void Translate(glm::vec3 delta, Space space = Space::Self);
  // Rotates by Euler degrees (Z, X, Y) in world axes or the object's own.
  void Rotate(glm::vec3 euler_degrees, Space space = Space::Self);
  void Rotate(glm::vec3 axis, float degrees, Space space = Space::Self);
  // Turns and moves the object about a world axis through `point`.
  void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
  void LookAt(glm::vec3 target, glm::vec3 up = {0.0f, 1.0f, 0.0f});

  // Copies another transform's local values (cloning).
  void CopyLocal(const Transform& other) {
    local_position_ = other.local_position_;
    local_rotation_ = other.local_rotation_;
    local_scale_ = other.local_scale_;
    Changed();
  }

  // Watching (see TransformWatcher).
  void Watch(TransformWatcher& watcher);
  void Unwatch(TransformWatcher& watcher);
  // Tells the watchers of this object and of its descendants that their placement changed (a
  // new parent); NotifyWatchers tells this object's own (a new layer).
  void NotifySubtree();
  void NotifyWatchers();

 private:
  // Every write of a local value: the watchers below hear of it, unless nothing is watched at all.
  void Changed() {
    if (watched_transforms_ != 0) NotifySubtree();
  }

  static inline int watched_transforms_ = 0;
  SceneObject& owner_;
  TransformWatcher* watchers_ = nullptr;
  glm::vec3 local_position_{0.0f};
  glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_scale_{1.0f};
};

}  // namespace platform
