#pragma once
// A rigid body: the object moves under physics. Its shape is made of the solid colliders on its
// object and on descendants that have no body of their own; its centre of mass is the object's
// origin. Bodies simulate in world space.
//
// Velocity writes and the sleep rule: writing a non-zero velocity (or adding a non-zero force)
// wakes a sleeping body; writing a zero velocity leaves it asleep, and on an awake body no write
// restarts the time it has spent below its sleep threshold. A sleeping body reads zero velocity.
#include <memory>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace platform {

struct BodySim;
class PhysicsWorld;

enum class ForceMode : int32_t {
  Force,           // newtons, continuous: acts over the next physics step, dv = F·dt/m
  Acceleration,    // m/s², continuous, whatever the mass: dv = a·dt
  Impulse,         // N·s, at once: dv = J/m
  VelocityChange,  // m/s, at once, whatever the mass
};

class RigidBody final : public Component {
  DP_COMPONENT(RigidBody)

  RigidBody();
  ~RigidBody() override;

  // ---- Authored settings ----
  // Kilograms; must be finite and positive (else reported, and the mass stays).
  float Mass() const { return mass_; }
  void SetMass(float mass);
  // Linear drag per second: each step scales the velocity by 1 / (1 + Drag·dt). Finite, >= 0.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angular_drag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return use_gravity_; }
  void SetUseGravity(bool use);
  // A kinematic body is moved by its transform and MovePosition/MoveRotation, pushes dynamic
  // bodies and is pushed by nothing; forces do not act on it.
  bool IsKinematic() const { return is_kinematic_; }
  void SetKinematic(bool kinematic);
  // rad/s; the angular velocity is clamped to this length. Finite, >= 0.
  float MaxAngularVelocity() const { return max_angular_velocity_; }
  void SetMaxAngularVelocity(float max);
  // Mass-normalised kinetic energy (J/kg) below which the body may sleep: it falls asleep once
  // ½v² and ½ω·Iω/m have each stayed below it for PhysicsWorld::SleepDelay(). 0 never sleeps.
  float SleepThreshold() const { return sleep_threshold_; }
  void SetSleepThreshold(float energy_per_kg);
  // Rotation about each world axis (x, y, z) held still.
  void SetFreezeRotation(bool x, bool y, bool z);
  bool FreezeRotationX() const { return freeze_rotation_x_; }
  bool FreezeRotationY() const { return freeze_rotation_y_; }
  bool FreezeRotationZ() const { return freeze_rotation_z_; }
  // Motion along each world axis held still.
  void SetFreezePosition(bool x, bool y, bool z);
  bool FreezePositionX() const { return freeze_position_x_; }
  bool FreezePositionY() const { return freeze_position_y_; }
  bool FreezePositionZ() const { return freeze_position_z_; }

  // ---- State ----
  // World m/s. Non-finite writes are reported and ignored.
  glm::vec3 Velocity() const;
  void SetVelocity(glm::vec3 velocity);
  // World rad/s.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(glm::vec3 angular_velocity);
  // The body's pose in physics (its object's pose after the last step).
  glm::vec3 Position() const;
  glm::quat Rotation() const;

  // Moves the body to `position` / turns it to `rotation` in the next physics step: a kinematic
  // body travels there (pushing what lies in the way); a dynamic one is placed there, keeping its
  // velocity.
  void MovePosition(glm::vec3 position);
  void MoveRotation(glm::quat rotation);

  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

  void WakeUp();
  void Sleep();
  bool IsSleeping() const;

  template <class V>
  void Visit(V& v) {
    v("Mass", mass_);
    v("Drag", drag_);
    v("AngularDrag", angular_drag_);
    v("UseGravity", use_gravity_);
    v("IsKinematic", is_kinematic_);
    v("MaxAngularVelocity", max_angular_velocity_);
    v("SleepThreshold", sleep_threshold_);
    v("FreezeRotationX", freeze_rotation_x_);
    v("FreezeRotationY", freeze_rotation_y_);
    v("FreezeRotationZ", freeze_rotation_z_);
    v("FreezePositionX", freeze_position_x_);
    v("FreezePositionY", freeze_position_y_);
    v("FreezePositionZ", freeze_position_z_);
    Touched();
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // Reports authored values that cannot be simulated and replaces them by the defaults.
  void ReportAuthored(const char* what, const std::string& value, const std::string& fallback) const;
  void ValidateFields();
  void Report(const char* what, const std::string& value, const std::string& fallback) const;
  bool InWorld() const;
  // A setting may have changed: the next step compares them with what it applied, even asleep.
  void Touched();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  bool use_gravity_ = true;
  bool is_kinematic_ = false;
  float max_angular_velocity_ = 7.0f;
  float sleep_threshold_ = 0.005f;
  bool freeze_rotation_x_ = false;
  bool freeze_rotation_y_ = false;
  bool freeze_rotation_z_ = false;
  bool freeze_position_x_ = false;
  bool freeze_position_y_ = false;
  bool freeze_position_z_ = false;

  // Held until the body enters physics, and while it is out of it.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angular_velocity_{0.0f};
  glm::vec3 pending_force_{0.0f};
  glm::vec3 pending_torque_{0.0f};
  std::optional<glm::vec3> move_position_;
  std::optional<glm::quat> move_rotation_;
  std::unique_ptr<BodySim> sim_;
};

}  // namespace platform
