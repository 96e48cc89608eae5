#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SimState.h"

namespace platform {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Bullet rounds convex shapes by a margin. Boxes and cylinders keep their surface where it is
// (the margin is taken from inside) but round their edges; keep the rounding well below the
// shape's smallest half-size so thin walls and flat discs keep their edges.
constexpr float kDefaultMargin = 0.04f;
// Bullet adds a hull's margin outside its points, so this small value also limits how far the hull
// grows.
constexpr float kHullMargin = 0.005f;
// Shapes never get smaller than this, so a zero scale still makes a valid (tiny) shape.
constexpr float kMinDimension = 1e-4f;

float EdgeMargin(glm::vec3 half_extents) {
  float smallest = std::min({half_extents.x, half_extents.y, half_extents.z});
  // Half-sizes from 0.4 up get the full 0.04; a wall with half-thickness 0.1 gets 0.01.
  return std::min(kDefaultMargin, 0.1f * smallest);
}

glm::vec3 AtLeast(glm::vec3 v) { return glm::max(v, glm::vec3(kMinDimension)); }

// The shape's box in shape space, as min and max.
void LocalBox(const ColliderShape& s, glm::vec3& lo, glm::vec3& hi) {
  switch (s.kind) {
    case ColliderShape::Kind::Box:
    case ColliderShape::Kind::Cylinder:
      lo = -s.half_extents;
      hi = s.half_extents;
      return;
    case ColliderShape::Kind::Sphere:
      lo = glm::vec3(-s.radius);
      hi = glm::vec3(s.radius);
      return;
    case ColliderShape::Kind::Capsule: {
      glm::vec3 e(s.radius);
      // The core segment lengthens the box only along the capsule's axis; the caps already give
      // the radius on each axis.
      e[s.axis] += s.half_height;
      lo = -e;
      hi = e;
      return;
    }
    case ColliderShape::Kind::ConvexHull: {
      if (!s.points || s.points->empty()) {
        lo = hi = glm::vec3(0.0f);
        return;
      }
      lo = glm::vec3(INFINITY);
      hi = glm::vec3(-INFINITY);
      for (glm::vec3 p : *s.points) {
        // Scaling comes before the min and max, because a negative scale swaps the two ends: x
        // from 1 to 2 at scale -1 spans -2 to -1.
        glm::vec3 q = p * s.points_scale;
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
      }
      return;
    }
  }
}

// Measures from a zero-radius sphere at p to the hull with Bullet's GJK. Both are placed in shape
// space, so the result is in shape space too, despite the name m_pointInWorld. Without a
// ready-built shape, a temporary one is made for this call.
glm::vec3 ClosestOnHull(const ColliderShape& s, const btCollisionShape* built, glm::vec3 p) {
  std::unique_ptr<btCollisionShape> temp;
  if (!built) {
    temp = BuildBulletShape(s);
    built = temp.get();
  }
  if (!built || !built->isConvex()) return p;
  btSphereShape point(0.0f);
  btVoronoiSimplexSolver simplex;
  btGjkPairDetector gjk(&point, static_cast<const btConvexShape*>(built), &simplex, nullptr);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA.setIdentity();
  input.m_transformA.setOrigin(ToBt(p));
  input.m_transformB.setIdentity();
  btPointCollector out;
  gjk.getClosestPoints(input, out, nullptr);
  // No result means the point lies inside (GJK found the shapes overlapping).
  if (!out.m_hasResult || out.m_distance <= 0.0f) return p;
  return ToGlm(out.m_pointInWorld);
}

}  // namespace

bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string VecText(glm::vec3 v) {
  std::string text = "(";
  text.append(NumberText(v.x)).append(", ").append(NumberText(v.y)).append(", ").append(NumberText(v.z));
  text.push_back(')');
  return text;
}

int AxisIndex(Axis axis) {
  int i = static_cast<int>(axis);
  return (i >= 0 && i <= 2) ? i : 1;
}

void AxisScales(glm::vec3 scale, int axis, float& across, float& along) {
  glm::vec3 a = glm::abs(scale);
  along = a[axis];
  // The larger cross scale wins, since a round section cannot become an ellipse. For axis 1 and
  // scale (2, -3, 4), along is 3 and across is 4.
  across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
}

std::unique_ptr<btCollisionShape> BuildBulletShape(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      glm::vec3 h = AtLeast(s.half_extents);
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      box->setMargin(EdgeMargin(h));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, kMinDimension));
    case ColliderShape::Kind::Capsule: {
      float r = std::max(s.radius, kMinDimension);
      // Bullet's capsule height is the distance between the cap centres, without the caps. It may
      // be 0, so only the radius needs a minimum.
      float h = 2.0f * std::max(s.half_height, 0.0f);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
    case ColliderShape::Kind::Cylinder: {
      glm::vec3 h = AtLeast(s.half_extents);
      std::unique_ptr<btCylinderShape> c;
      if (s.axis == 0) {
        c = std::make_unique<btCylinderShapeX>(ToBt(h));
      } else if (s.axis == 2) {
        c = std::make_unique<btCylinderShapeZ>(ToBt(h));
      } else {
        c = std::make_unique<btCylinderShape>(ToBt(h));
      }
      c->setMargin(EdgeMargin(h));
      return c;
    }
    case ColliderShape::Kind::ConvexHull: {
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false skips the box update for each point; recalcLocalAabb below does it once for
      // them all.
      if (s.points)
        for (glm::vec3 p : *s.points) hull->addPoint(ToBt(p * s.points_scale), false);
      // An empty or absent point list still gives a usable shape, a single point at the origin.
      if (hull->getNumPoints() == 0) hull->addPoint(btVector3(0, 0, 0), false);
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      return hull;
    }
  }
  return nullptr;
}

// The back pointer lets code that holds only the ColliderSim find its collider.
Collider::Collider() : sim_(std::make_unique<ColliderSim>()) { sim_->owner = this; }

Collider::~Collider() {
  // Normally gone from physics since OnDisable; this covers a collider freed without it.
  if (sim_->world) sim_->world->UnregisterCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (is_trigger_ == trigger) return;
  is_trigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(glm::vec3 center) {
  if (!IsFinite(center)) {
    ReportInvalid("Center", VecText(center), "the centre as it was");
    return;
  }
  center_ = center;
  ShapeChanged();
}

// Bad values are repaired rather than refused, unlike in SetCenter: a friction of -1 becomes 0.6,
// not the previous friction. The centre and the shape fields are checked again as well.
void Collider::SetMaterial(const PhysicsMaterial& material) {
  material_ = material;
  ValidateFields();
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (sim_->world) sim_->world->QueueRebuild(*sim_);
}

void Collider::FieldsVisited() {
  if (sim_->world) sim_->world->ColliderMoved(*sim_);
}

bool Collider::InPhysics() const { return sim_->world != nullptr; }

RigidBody* Collider::AttachedRigidBody() const {
  return (sim_->world && sim_->body) ? sim_->body->owner : nullptr;
}

void Collider::OnEnable() {
  // With no PhysicsWorld the collider stays unregistered, and the null sim_->world turns later
  // changes and OnDisable into no-ops.
  if (PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->RegisterCollider(*this);
}

void Collider::OnDisable() {
  if (sim_->world) sim_->world->UnregisterCollider(*this);
}

void Collider::ReportInvalid(const char* field, const std::string& value, const std::string& fallback) const {
  Log::DiagError(std::string(TypeName()) + "." + field + " on '" + GetSceneObject().Path() + "': " + value +
                 " is not valid; using " + fallback);
}

void Collider::ReportAuthoredInvalid(const char* field, const std::string& value, const std::string& fallback) const {
  ReportAuthoredField(std::string(TypeName()) + "." + field, value + " is not valid; using " + fallback);
}

void Collider::ValidateFields() {
  if (!IsFinite(center_)) {
    ReportAuthoredInvalid("Center", VecText(center_), "(0, 0, 0)");
    center_ = glm::vec3(0.0f);
  }
  if (!std::isfinite(material_.friction) || material_.friction < 0.0f) {
    ReportAuthoredInvalid("Material.Friction", NumberText(material_.friction), "0.6");
    material_.friction = 0.6f;
  }
  if (!std::isfinite(material_.bounciness) || material_.bounciness < 0.0f || material_.bounciness > 1.0f) {
    float fixed = std::isfinite(material_.bounciness) ? std::clamp(material_.bounciness, 0.0f, 1.0f) : 0.0f;
    ReportAuthoredInvalid("Material.Bounciness", NumberText(material_.bounciness), NumberText(fixed));
    material_.bounciness = fixed;
  }
  ValidateShapeFields();
}

glm::vec3 Collider::ShapePosition() const { return GetTransform().TransformPoint(center_); }

glm::quat Collider::ShapeRotation() const { return GetTransform().Rotation(); }

Bounds Collider::WorldBounds() const {
  const Transform& t = GetTransform();
  ColliderShape s = Shape(t.LossyScale());
  glm::vec3 lo(0.0f), hi(0.0f);
  LocalBox(s, lo, hi);
  glm::mat3 r = glm::mat3_cast(t.Rotation());
  glm::mat3 abs_r;
  // Absolute rotation entries add up the reach of each local axis, which gives the box around the
  // turned local box. Half-sizes (1, 1, 1) turned 45 degrees about z become about (1.41, 1.41, 1).
  for (int c = 0; c < 3; ++c) abs_r[c] = glm::abs(r[c]);
  glm::vec3 local_center = (lo + hi) * 0.5f;
  // The offset already contains the scale, so it is only rotated here. local_center is zero except
  // for hulls, whose points need not surround the origin evenly.
  glm::vec3 center = t.Position() + r * (s.offset + local_center);
  return Bounds{center, abs_r * ((hi - lo) * 0.5f)};
}

Bounds Collider::LocalBounds() const {
  ColliderShape s = Shape(glm::vec3(1.0f));
  glm::vec3 lo(0.0f), hi(0.0f);
  LocalBox(s, lo, hi);
  return Bounds{s.offset + (lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

glm::vec3 Collider::ClosestPoint(glm::vec3 point) const {
  const Transform& t = GetTransform();
  ColliderShape s = Shape(t.LossyScale());
  glm::quat rot = t.Rotation();
  glm::vec3 origin = t.Position() + rot * s.offset;
  // Shape sizes are already in world units, so only rotation and translation are undone. Distances
  // are preserved, and the nearest point here is also nearest in the world.
  glm::vec3 p = glm::inverse(rot) * (point - origin);
  // Each case leaves q equal to p for an inside point; the exact comparison at the end depends on
  // that.
  glm::vec3 q = p;
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      q = glm::clamp(p, -s.half_extents, s.half_extents);
      break;
    case ColliderShape::Kind::Sphere: {
      float len = glm::length(p);
      // A length above a non-negative radius is above zero, so the division is valid even for a
      // point near the centre.
      if (len > s.radius) q = p * (s.radius / len);
      break;
    }
    case ColliderShape::Kind::Capsule: {
      // Finds the nearest point on the core segment, then treats it as a sphere's centre. With
      // axis Y, half_height 1 and radius 0.5, the point (0, 3, 0) has core (0, 1, 0) and gives (0,
      // 1.5, 0).
      glm::vec3 core(0.0f);
      core[s.axis] = std::clamp(p[s.axis], -s.half_height, s.half_height);
      glm::vec3 d = p - core;
      float len = glm::length(d);
      if (len > s.radius) q = core + d * (s.radius / len);
      break;
    }
    case ColliderShape::Kind::Cylinder: {
      const int a = s.axis;
      // Both components across the axis hold the same radius, so either will do.
      const float radius = s.half_extents[(a + 1) % 3];
      glm::vec3 radial = p;
      radial[a] = 0.0f;
      float len = glm::length(radial);
      if (len > radius) radial *= radius / len;
      // Radius and height are limited separately, so a point beyond both lands on the rim: (2, 3,
      // 0) with axis Y, radius 0.5 and half height 1 gives (0.5, 1, 0).
      q = radial;
      q[a] = std::clamp(p[a], -s.half_extents[a], s.half_extents[a]);
      break;
    }
    case ColliderShape::Kind::ConvexHull: {
      // The simulated shape may lag behind the fields or scale, so it is reused only if it was
      // built from an equal description.
      const btCollisionShape* built = (sim_->shape && sim_->built == s) ? sim_->shape.get() : nullptr;
      q = ClosestOnHull(s, built, p);
      break;
    }
  }
  if (q == p) return point;  // inside: the point itself, exactly
  return origin + rot * q;
}

}  // namespace platform
