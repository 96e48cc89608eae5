#pragma once
// The virtual-camera rig. A shot selector is an object whose children are virtual cameras; a
// virtual camera says where the view should be (following one object, looking at another, with
// damping), and the live one drives the main camera late in the frame, just before drawing:
//   ShotSelector     groups virtual cameras; LiveCamera() is the one of its children that drives
//   VirtualCamera    follow and look-at targets, damping, lens (field of view, orthographic size)
//   FollowOffset     on the virtual camera's object or a child: the position offset from the
//                    follow target
//   PerlinNoise      on the virtual camera's object or a child: a shake of the view, with an
//                    amplitude gain, a frequency gain and its component switch
//
// The live virtual camera is the enabled one (on an active object) with the highest Priority; on
// a tie, the one enabled last, so a level whose rig becomes active takes over. When the live
// camera changes, the view blends from the old view to the new over CameraBrain's blend time; a
// camera that becomes live snaps to its targets rather than damping in from stale state.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/LiveSet.h"

namespace platform {

class Camera;
class World;
class VirtualCamera;

// How FollowOffset::Offset turns with the follow target: not at all (world axes), with the
// target's heading about the world up axis (behind a target that turns), or fully.
enum class FollowBinding { World = 0, TargetYaw = 1, Target = 2 };

class FollowOffset final : public Component {
  DP_COMPONENT(FollowOffset)

  glm::vec3 Offset{0.0f, 5.0f, -7.0f};
  FollowBinding Binding = FollowBinding::TargetYaw;

  template <class V>
  void Visit(V& v) {
    v("Offset", Offset);
    v("Binding", Binding);
  }
  // The offset in world axes for a target of that rotation.
  glm::vec3 WorldOffset(glm::quat target_rotation) const;
};

class PerlinNoise final : public Component {
  DP_COMPONENT(PerlinNoise)

  float AmplitudeGain = 1.0f;
  float FrequencyGain = 1.0f;
  // The profile at gains of 1: how far (metres, in the view's axes) and how much (degrees about
  // the view's x, y and z axes) the view wanders, and how fast (cycles per second).
  glm::vec3 PositionAmplitude{0.0f};
  glm::vec3 RotationAmplitude{0.25f, 0.25f, 0.1f};
  float Frequency = 1.0f;

  template <class V>
  void Visit(V& v) {
    v("AmplitudeGain", AmplitudeGain);
    v("FrequencyGain", FrequencyGain);
    v("PositionAmplitude", PositionAmplitude);
    v("RotationAmplitude", RotationAmplitude);
    v("Frequency", Frequency);
  }

  // Advances the noise by `dt` seconds and returns the offsets now: a position in the view's
  // axes and a rotation to apply in them.
  void Advance(float dt, glm::vec3& position, glm::quat& rotation);

 private:
  float phase_ = 0.0f;  // accumulated cycles, so a change of frequency never jumps
};

class VirtualCamera final : public Component {
  DP_COMPONENT(VirtualCamera)

  ~VirtualCamera() override;

  int Priority = 10;
  Ref<SceneObject> Follow;
  Ref<SceneObject> LookAt;
  glm::vec3 LookAtOffset{0.0f};  // added to the look-at target's position (world axes)
  // Seconds to close about 99 % of the way to where the camera should be, per world axis (0: at
  // once), and the same for turning towards the look-at target.
  glm::vec3 PositionDamping{0.6f, 0.6f, 0.6f};
  float LookAtDamping = 0.25f;
  float FieldOfView = 60.0f;
  float OrthographicSize = 5.0f;

  template <class V>
  void Visit(V& v) {
    v("Priority", Priority);
    v("Follow", Follow);
    v("LookAt", LookAt);
    v("LookAtOffset", LookAtOffset);
    v("PositionDamping", PositionDamping);
    v("LookAtDamping", LookAtDamping);
    v("FieldOfView", FieldOfView);
    v("OrthographicSize", OrthographicSize);
  }

  // Follow and look at one object (SetCameraTarget of the disc game).
  void SetTarget(SceneObject* target) {
    Follow = target;
    LookAt = target;
  }

  // The follow-offset and noise modules: on this object or its children (enabled ones for noise).
  FollowOffset* GetFollowOffset() const { return GetSceneObject().GetComponentInChildren<FollowOffset>(); }
  PerlinNoise* GetNoise() const { return GetSceneObject().GetComponentInChildren<PerlinNoise>(); }

  // Where the camera would snap to now: the follow target's position plus the offset (or its own
  // position), looking at the look-at target from there (or with its own rotation). A cut to
  // this camera, or a hand-over to it from code that moved the main camera, lands here.
  void DesiredPose(glm::vec3& position, glm::quat& rotation) const;

  // The view the camera would take now, after the last UpdateState.
  glm::vec3 StatePosition() const { return state_position_; }
  glm::quat StateRotation() const { return state_rotation_; }
  // Moves the state towards the targets by `dt` seconds of damping; `snap` skips the damping.
  // Writes the pose to this object's transform too.
  void UpdateState(float dt, bool snap);

  // The live virtual camera of a world, or nullptr.
  static VirtualCamera* Live(const World& world);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveSet<VirtualCamera>;
  friend class ShotSelector;
  LiveSlot live_slot_;
  glm::vec3 state_position_{0.0f};
  glm::quat state_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

class ShotSelector final : public Component {
  DP_COMPONENT(ShotSelector)

  // The enabled virtual camera among this object and its descendants that would be live among
  // them (highest Priority, then enabled last), or nullptr.
  VirtualCamera* LiveCamera() const;
};

// Drives the main camera from the live virtual camera; the renderer runs it every frame before
// drawing.
class CameraBrain {
 public:
  // Seconds of the blend when the live camera changes (0: cut).
  float BlendSeconds = 0.8f;

  void Update(World& world, float dt);
  VirtualCamera* Current() const { return current_.Get(); }
  bool Blending() const { return blend_left_ > 0.0f; }

 private:
  Ref<VirtualCamera> current_;
  glm::vec3 output_position_{0.0f};
  glm::quat output_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float output_fov_ = 60.0f;
  float output_ortho_ = 5.0f;
  bool have_output_ = false;
  glm::vec3 from_position_{0.0f};
  glm::quat from_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float from_fov_ = 60.0f;
  float from_ortho_ = 5.0f;
  float blend_left_ = 0.0f;
  long long last_frame_ = -2;
};

}  // namespace platform
