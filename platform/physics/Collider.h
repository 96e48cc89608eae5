#pragma once
// The base of every collider: a shape on a scene object that takes part in physics while the
// component is enabled and its object active. A collider on an object with a RigidBody (or below
// one) is part of that body; any other collider is static, and follows its transform when gameplay
// moves it (then it is simulated as a kinematic object, so contacts carry the motion).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/PhysicsMaterial.h"

namespace platform {

class PhysicsWorld;
class RigidBody;
struct ColliderSim;

// The axis a capsule or cylinder runs along, in the object's axes.
enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };

// A collider's geometry in world units, in its shape space: the origin at the shape's centre and
// the axes those of the object. Each collider type builds it from its fields and the object's scale.
struct ColliderShape {
  enum class Kind : uint8_t { Box, Sphere, Capsule, Cylinder, ConvexHull };
  Kind kind = Kind::Box;
  int axis = 1;                  // capsule and cylinder: 0 x, 1 y, 2 z
  glm::vec3 half_extents{0.0f};  // box; cylinder: its radius across the axis, half height along it
  float radius = 0.0f;           // sphere, capsule
  float half_height = 0.0f;      // capsule: half the length of the segment between its caps' centres
  glm::vec3 offset{0.0f};        // shape centre from the object's origin, object axes, world units
  const std::vector<glm::vec3>* points = nullptr;  // convex hull: local points
  glm::vec3 points_scale{1.0f};                    // convex hull: scale applied to the points
  uint32_t points_version = 0;
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // A trigger reports entries (OnTriggerEnter) and pushes nothing.
  bool IsTrigger() const { return is_trigger_; }
  void SetTrigger(bool trigger);
  // The shape's centre in the object's local units.
  glm::vec3 Center() const { return center_; }
  void SetCenter(glm::vec3 center);
  const PhysicsMaterial& Material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material);

  // The world-space box around the shape, from its fields and the object's transform as they
  // stand now (also while the collider is not in physics).
  Bounds WorldBounds() const;
  // The box around the shape in the object's local units (no scale applied).
  Bounds LocalBounds() const;
  // The point of the shape closest to `point`; `point` itself when it lies inside.
  glm::vec3 ClosestPoint(glm::vec3 point) const;
  // The body this collider belongs to, while both are in physics; nullptr for a static collider.
  RigidBody* AttachedRigidBody() const;
  // Registered with a physics world (enabled, on an active object, with a PhysicsWorld present).
  bool InPhysics() const;

  // The geometry for an object whose world scale is `scale` (signs kept: sizes use its magnitude,
  // the centre offset mirrors with it).
  virtual ColliderShape Shape(glm::vec3 scale) const = 0;
  // World pose of the shape space (object rotation; the centre offset through the transform).
  glm::vec3 ShapePosition() const;
  glm::quat ShapeRotation() const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Takes a changed field into physics before the next query or step (a no-op out of physics).
  void ShapeChanged();
  template <class V>
  void VisitCollider(V& v) {
    v("IsTrigger", is_trigger_);
    v("Center", center_);
    v("Material", material_);
    FieldsVisited();
  }
  // A visitor may have written any field: the next step compares them with what it built.
  void FieldsVisited();
  // Reports and replaces the values of this type's fields that no shape can be built from.
  virtual void ValidateShapeFields() {}
  // "BoxCollider.Size on 'Path': <value> is not valid; using <fallback>" on the diagnostics log.
  void ReportInvalid(const char* field, const std::string& value, const std::string& fallback) const;
  // The same for an authored value: named by its file, once per file, object and field.
  void ReportAuthoredInvalid(const char* field, const std::string& value, const std::string& fallback) const;
  // The centre in world units along the object's axes, for the derived types' Shape(): `scale` is
  // the object's world scale with its signs.
  glm::vec3 ScaledCenter(glm::vec3 scale) const { return center_ * scale; }

 private:
  friend class PhysicsWorld;
  friend class RigidBody;
  void ValidateFields();

  bool is_trigger_ = false;
  glm::vec3 center_{0.0f};
  PhysicsMaterial material_;
  std::unique_ptr<ColliderSim> sim_;
};

// Helpers for the collider types.
bool IsFinite(glm::vec3 v);
std::string VecText(glm::vec3 v);
// 0, 1 or 2 for a valid axis; 1 (Y) for any other value.
int AxisIndex(Axis axis);
// The largest scale magnitude across `axis` and the magnitude along it.
void AxisScales(glm::vec3 scale, int axis, float& across, float& along);

}  // namespace platform
