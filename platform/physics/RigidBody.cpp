#include "platform/physics/RigidBody.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SimState.h"

namespace platform {

using bullet::ToBt;
using bullet::ToGlm;

namespace {
bool IsZero(glm::vec3 v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
bool Asleep(const btRigidBody& o) { return o.getActivationState() == ISLAND_SLEEPING; }
// Asleep, or due to fall asleep at the start of the next step (Bullet puts an island to sleep
// before it applies forces, so a push given in that step would be lost).
bool Dozing(const btRigidBody& o) { return Asleep(o) || o.getActivationState() == WANTS_DEACTIVATION; }
bool FiniteQuat(glm::quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// The world inertia tensor times `v`, from the body's principal moments.
btVector3 InertiaTimes(const btRigidBody& o, glm::vec3 local_inertia, glm::vec3 v) {
  const btMatrix3x3& r = o.getWorldTransform().getBasis();
  // The inertia is diagonal only in the body's own frame, so the vector goes there, is scaled per
  // axis and comes back; a rotation's transpose is its inverse. With moments (1, 2, 3) and the
  // body turned 90 degrees about z, world (1, 0, 0) becomes local (0, -1, 0), then (0, -2, 0), and
  // returns as (2, 0, 0).
  btVector3 local = r.transpose() * ToBt(v);
  local *= ToBt(local_inertia);
  return r * local;
}
}  // namespace

// `sim_` exists from construction on, so the other methods dereference it unchecked and test only
// its `world` and `object`.
RigidBody::RigidBody() : sim_(std::make_unique<BodySim>()) { sim_->owner = this; }

RigidBody::~RigidBody() {
  if (sim_->world) sim_->world->UnregisterBody(*this);
}

void RigidBody::OnEnable() {
  // Without a PhysicsWorld in the World the body stays unregistered, and the state methods keep
  // using the fields.
  if (PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->RegisterBody(*this);
}

void RigidBody::OnDisable() {
  if (sim_->world) sim_->world->UnregisterBody(*this);
}

bool RigidBody::InWorld() const { return sim_->object != nullptr; }

void RigidBody::Touched() { sim_->touched = true; }

void RigidBody::Report(const char* what, const std::string& value, const std::string& fallback) const {
  Log::DiagError(std::string("RigidBody.") + what + " on '" + GetSceneObject().Path() + "': " + value +
                 " is not valid; " + fallback);
}

void RigidBody::ReportAuthored(const char* what, const std::string& value, const std::string& fallback) const {
  ReportAuthoredField(std::string("RigidBody.") + what, value + " is not valid; " + fallback);
}

void RigidBody::ValidateFields() {
  if (!std::isfinite(mass_) || mass_ <= 0.0f) {
    ReportAuthored("Mass", NumberText(mass_), "using 1");
    mass_ = 1.0f;
  }
  if (!std::isfinite(drag_) || drag_ < 0.0f) {
    ReportAuthored("Drag", NumberText(drag_), "using 0");
    drag_ = 0.0f;
  }
  if (!std::isfinite(angular_drag_) || angular_drag_ < 0.0f) {
    ReportAuthored("AngularDrag", NumberText(angular_drag_), "using 0.05");
    angular_drag_ = 0.05f;
  }
  if (!std::isfinite(max_angular_velocity_) || max_angular_velocity_ < 0.0f) {
    ReportAuthored("MaxAngularVelocity", NumberText(max_angular_velocity_), "using 7");
    max_angular_velocity_ = 7.0f;
  }
  if (!std::isfinite(sleep_threshold_) || sleep_threshold_ < 0.0f) {
    ReportAuthored("SleepThreshold", NumberText(sleep_threshold_), "using 0.005");
    sleep_threshold_ = 0.005f;
  }
}

// ---- Settings ----

void RigidBody::SetMass(float mass) {
  if (!std::isfinite(mass) || mass <= 0.0f) {
    Report("Mass", NumberText(mass), "the mass stays " + NumberText(mass_));
    return;
  }
  mass_ = mass;
  Touched();
}

void RigidBody::SetDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0.0f) {
    Report("Drag", NumberText(drag), "the drag stays " + NumberText(drag_));
    return;
  }
  drag_ = drag;
  Touched();
}

void RigidBody::SetAngularDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0.0f) {
    Report("AngularDrag", NumberText(drag), "the drag stays " + NumberText(angular_drag_));
    return;
  }
  angular_drag_ = drag;
  Touched();
}

void RigidBody::SetUseGravity(bool use) {
  use_gravity_ = use;
  Touched();
}

void RigidBody::SetKinematic(bool kinematic) {
  // Setting the same value again must not cost a rebuild of the Bullet body.
  if (is_kinematic_ == kinematic) return;
  is_kinematic_ = kinematic;
  if (sim_->world) sim_->world->QueueRebuild(*sim_);
}

void RigidBody::SetMaxAngularVelocity(float max) {
  if (!std::isfinite(max) || max < 0.0f) {
    Report("MaxAngularVelocity", NumberText(max), "the maximum stays " + NumberText(max_angular_velocity_));
    return;
  }
  max_angular_velocity_ = max;
  Touched();
}

void RigidBody::SetSleepThreshold(float energy_per_kg) {
  if (!std::isfinite(energy_per_kg) || energy_per_kg < 0.0f) {
    Report("SleepThreshold", NumberText(energy_per_kg), "the threshold stays " + NumberText(sleep_threshold_));
    return;
  }
  sleep_threshold_ = energy_per_kg;
  Touched();
}

void RigidBody::SetFreezeRotation(bool x, bool y, bool z) {
  freeze_rotation_x_ = x;
  freeze_rotation_y_ = y;
  freeze_rotation_z_ = z;
  Touched();
}

void RigidBody::SetFreezePosition(bool x, bool y, bool z) {
  freeze_position_x_ = x;
  freeze_position_y_ = y;
  freeze_position_z_ = z;
  Touched();
}

// ---- State ----

glm::vec3 RigidBody::Velocity() const {
  if (!sim_->object) return velocity_;
  // A sleeping body reads as exactly at rest, whatever small velocity Bullet still stores for it.
  if (Asleep(*sim_->object)) return glm::vec3(0.0f);
  return ToGlm(sim_->object->getLinearVelocity());
}

void RigidBody::SetVelocity(glm::vec3 velocity) {
  if (!IsFinite(velocity)) {
    Report("SetVelocity", VecText(velocity), "the velocity stays as it was");
    return;
  }
  if (!sim_->object) {
    velocity_ = velocity;
    return;
  }
  btRigidBody& o = *sim_->object;
  // Only a sleeping body is woken: activating an awake one would restart its sleep timer, and
  // code that writes the velocity every step would keep it awake for ever.
  if (!IsZero(velocity) && Asleep(o)) o.activate(true);
  o.setLinearVelocity(ToBt(velocity));
}

glm::vec3 RigidBody::AngularVelocity() const {
  if (!sim_->object) return angular_velocity_;
  if (Asleep(*sim_->object)) return glm::vec3(0.0f);
  return ToGlm(sim_->object->getAngularVelocity());
}

void RigidBody::SetAngularVelocity(glm::vec3 angular_velocity) {
  if (!IsFinite(angular_velocity)) {
    Report("SetAngularVelocity", VecText(angular_velocity), "the angular velocity stays as it was");
    return;
  }
  if (!sim_->object) {
    angular_velocity_ = angular_velocity;
    return;
  }
  btRigidBody& o = *sim_->object;
  if (!IsZero(angular_velocity) && Asleep(o)) o.activate(true);
  o.setAngularVelocity(ToBt(angular_velocity));
}

glm::vec3 RigidBody::Position() const {
  // While the object exists its pose wins, so a transform that gameplay has just changed does not
  // show here until the next step passes it to Bullet.
  if (sim_->object) return ToGlm(sim_->object->getWorldTransform().getOrigin());
  return GetTransform().Position();
}

glm::quat RigidBody::Rotation() const {
  if (sim_->object) return ToGlm(sim_->object->getWorldTransform().getRotation());
  return GetTransform().Rotation();
}

void RigidBody::MovePosition(glm::vec3 position) {
  if (!IsFinite(position)) {
    Report("MovePosition", VecText(position), "the body stays where it is");
    return;
  }
  // Nothing moves yet: the target is stored, and another call before it is used replaces it.
  move_position_ = position;
}

void RigidBody::MoveRotation(glm::quat rotation) {
  // A quaternion of almost no length has no direction, and normalizing it would divide by about
  // zero.
  if (!FiniteQuat(rotation) || glm::length(rotation) < 1e-12f) {
    Report("MoveRotation", "the rotation", "the body keeps its rotation");
    return;
  }
  move_rotation_ = glm::normalize(rotation);
}

void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
  if (!IsFinite(force)) {
    Report("AddForce", VecText(force), "no force applied");
    return;
  }
  if (is_kinematic_ || IsZero(force)) return;
  if (!sim_->object) {
    const float mass = (std::isfinite(mass_) && mass_ > 0.0f) ? mass_ : 1.0f;
    switch (mode) {
      case ForceMode::Force: pending_force_ += force; break;
      case ForceMode::Acceleration: pending_force_ += force * mass; break;
      case ForceMode::Impulse: velocity_ += force / mass; break;
      case ForceMode::VelocityChange: velocity_ += force; break;
    }
    return;
  }
  btRigidBody& o = *sim_->object;
  const float inv_mass = o.getInvMass();
  if (inv_mass == 0.0f) return;
  if (Dozing(o)) o.activate(true);
  switch (mode) {
    case ForceMode::Force: o.applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: o.applyCentralForce(ToBt(force / inv_mass)); break;
    case ForceMode::Impulse: o.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: o.applyCentralImpulse(ToBt(force / inv_mass)); break;
  }
}

void RigidBody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (!IsFinite(torque)) {
    Report("AddTorque", VecText(torque), "no torque applied");
    return;
  }
  if (is_kinematic_ || IsZero(torque)) return;
  if (!sim_->object) {
    // Before the body exists its inertia is unknown; torques wait for it.
    if (mode == ForceMode::Force) pending_torque_ += torque;
    return;
  }
  btRigidBody& o = *sim_->object;
  if (o.getInvMass() == 0.0f) return;
  if (Dozing(o)) o.activate(true);
  switch (mode) {
    case ForceMode::Force: o.applyTorque(ToBt(torque)); break;
    case ForceMode::Acceleration: o.applyTorque(InertiaTimes(o, sim_->local_inertia, torque)); break;
    case ForceMode::Impulse: o.applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: o.applyTorqueImpulse(InertiaTimes(o, sim_->local_inertia, torque)); break;
  }
}

void RigidBody::WakeUp() {
  // Activates an awake body too, which restarts its sleep timer; called every step, this keeps the
  // body from falling asleep.
  if (sim_->object) sim_->object->activate(true);
}

void RigidBody::Sleep() {
  if (!sim_->object || is_kinematic_) return;
  btRigidBody& o = *sim_->object;
  // Both velocities are cleared first, so that a later wake-up starts from rest and does not
  // resume the old motion.
  o.setLinearVelocity(btVector3(0, 0, 0));
  o.setAngularVelocity(btVector3(0, 0, 0));
  o.setActivationState(ISLAND_SLEEPING);
}

bool RigidBody::IsSleeping() const { return sim_->object && Asleep(*sim_->object); }

}  // namespace platform
