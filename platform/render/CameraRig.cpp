#include "platform/render/CameraRig.h"

#include <stb/stb_perlin.h>

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace platform {
namespace {

// The fraction of the remaining way to cover in `dt` so that about 99 % is covered in `damping`
// seconds, whatever the frame rate.
float DampFraction(float damping, float dt) {
  if (damping <= 0.0f) return 1.0f;
  // With damping 1 s, a dt of 0.1 s covers 1 - e^-0.46, about 37 %. Two steps of 0.05 s cover the
  // same, because the remainders multiply.
  return 1.0f - std::exp(-4.6f * dt / damping);
}

bool Better(const VirtualCamera* a, const VirtualCamera* b, uint64_t serial_a, uint64_t serial_b) {
  if (!b) return true;
  if (a->Priority != b->Priority) return a->Priority > b->Priority;
  // On equal priority the higher serial wins, the reverse of Camera::Main, where the lowest does.
  return serial_a > serial_b;
}

float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

glm::vec3 FollowOffset::WorldOffset(glm::quat target_rotation) const {
  switch (Binding) {
    case FollowBinding::World:
      return Offset;
    case FollowBinding::TargetYaw: {
      glm::vec3 f = target_rotation * glm::vec3(0.0f, 0.0f, 1.0f);
      // Only the heading is kept, so the target's pitch does not lift or lower the camera.
      f.y = 0.0f;
      // A target facing straight up or down has no heading left, and normalising a near-zero
      // vector would give unusable numbers.
      if (glm::dot(f, f) < 1e-10f) return Offset;
      return LookRotation(glm::normalize(f)) * Offset;
    }
    case FollowBinding::Target:
      return target_rotation * Offset;
  }
  return Offset;
}

void PerlinNoise::Advance(float dt, glm::vec3& position, glm::quat& rotation) {
  phase_ += std::max(0.0f, dt) * Frequency * FrequencyGain;
  // Keep the phase small enough for float precision; the noise repeats every 256 cycles.
  if (phase_ > 256.0f) phase_ -= 256.0f;
  // Each lane runs between two grid rows that no other lane touches (1.5 between 1 and 2, 3.5
  // between 3 and 4), so the six channels do not move in step. The half values also keep off the
  // grid points, where this noise is zero.
  auto n = [&](float lane) { return stb_perlin_noise3(phase_, lane, 0.5f, 256, 0, 0); };
  // Perlin noise peaks near 0.5-0.7 in practice; scale so the amplitude is reached.
  constexpr float kScale = 1.6f;
  glm::vec3 p(n(1.5f), n(3.5f), n(5.5f));
  glm::vec3 r(n(7.5f), n(9.5f), n(11.5f));
  position = p * PositionAmplitude * AmplitudeGain * kScale;
  glm::vec3 deg = r * RotationAmplitude * AmplitudeGain * kScale;
  rotation = QuatFromEuler(deg);
}

VirtualCamera::~VirtualCamera() { LiveSet<VirtualCamera>::Remove(this); }
void VirtualCamera::OnEnable() { LiveSet<VirtualCamera>::Add(this); }
void VirtualCamera::OnDisable() { LiveSet<VirtualCamera>::Remove(this); }

void VirtualCamera::DesiredPose(glm::vec3& position, glm::quat& rotation) const {
  const Transform& own = GetTransform();
  position = own.Position();
  if (SceneObject* f = Follow.Get()) {
    const Transform& ft = f->GetTransform();
    FollowOffset* fo = GetFollowOffset();
    position = ft.Position() + (fo ? fo->WorldOffset(ft.Rotation()) : glm::vec3(0.0f));
  }
  rotation = own.Rotation();
  if (SceneObject* l = LookAt.Get()) {
    const glm::vec3 to = l->GetTransform().Position() + LookAtOffset - position;
    if (glm::dot(to, to) > 1e-10f) rotation = LookRotation(glm::normalize(to));
  }
}

void VirtualCamera::UpdateState(float dt, bool snap) {
  Transform& own = GetTransform();
  glm::vec3 desired = own.Position();
  if (SceneObject* f = Follow.Get()) {
    const Transform& ft = f->GetTransform();
    FollowOffset* fo = GetFollowOffset();
    desired = ft.Position() + (fo ? fo->WorldOffset(ft.Rotation()) : glm::vec3(0.0f));
  }
  if (snap) {
    state_position_ = desired;
  } else {
    for (int i = 0; i < 3; ++i)
      state_position_[i] += (desired[i] - state_position_[i]) * DampFraction(PositionDamping[i], dt);
  }
  // This value stands when the look-at target coincides with the camera and so gives no direction:
  // the rotation is then held, or on a snap taken from the object.
  glm::quat desired_rotation = snap ? own.Rotation() : state_rotation_;
  if (SceneObject* l = LookAt.Get()) {
    // Aims from the position just damped, not the desired one, so the target is framed from where
    // the camera really is.
    glm::vec3 to = l->GetTransform().Position() + LookAtOffset - state_position_;
    if (glm::dot(to, to) > 1e-10f) desired_rotation = LookRotation(glm::normalize(to));
  } else if (!snap) {
    desired_rotation = own.Rotation();
  }
  state_rotation_ = snap ? desired_rotation
                         : glm::normalize(glm::slerp(state_rotation_, desired_rotation, DampFraction(LookAtDamping, dt)));
  own.SetPosition(state_position_);
  own.SetRotation(state_rotation_);
}

VirtualCamera* VirtualCamera::Live(const World& world) {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : LiveSet<VirtualCamera>::Items())
    if (&v->GetWorld() == &world && Better(v, best, v->live_slot_.serial, best ? best->live_slot_.serial : 0)) best = v;
  return best;
}

VirtualCamera* ShotSelector::LiveCamera() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : LiveSet<VirtualCamera>::Items()) {
    if (&v->GetWorld() != &GetWorld()) continue;
    // Walking up the parents accepts cameras at any depth below this object, and one on the object
    // itself.
    const SceneObject* o = &v->GetSceneObject();
    while (o && o != &GetSceneObject()) o = o->Parent();
    if (o && Better(v, best, v->live_slot_.serial, best ? best->live_slot_.serial : 0)) best = v;
  }
  return best;
}

void CameraBrain::Update(World& world, float dt) {
  long long frame = Time::FrameCount();
  VirtualCamera* live = VirtualCamera::Live(world);
  Camera* cam = Camera::Main(world);
  if (!live) {
    current_ = nullptr;
    blend_left_ = 0.0f;
    // With the output forgotten, the next live camera starts with a cut instead of blending from a
    // stale pose.
    have_output_ = false;
    last_frame_ = frame;
    return;
  }
  // A camera that was not live in the previous frame starts from its targets.
  bool snap = live != current_.Get() || last_frame_ != frame - 1;
  if (live != current_.Get()) {
    if (current_ && have_output_ && BlendSeconds > 0.0f) {
      // A change in the middle of a blend starts from the blended pose last put out, so the
      // picture does not jump.
      from_position_ = output_position_;
      from_rotation_ = output_rotation_;
      from_fov_ = output_fov_;
      from_ortho_ = output_ortho_;
      blend_left_ = BlendSeconds;
    } else {
      blend_left_ = 0.0f;
    }
    current_ = live;
  }
  last_frame_ = frame;
  live->UpdateState(dt, snap);

  glm::vec3 pos = live->StatePosition();
  glm::quat rot = live->StateRotation();
  float fov = live->FieldOfView, ortho = live->OrthographicSize;
  if (blend_left_ > 0.0f) {
    blend_left_ = std::max(0.0f, blend_left_ - std::max(0.0f, dt));
    // With BlendSeconds 2 and 0.5 s left, the input is 0.75 and w is about 0.84, so the new camera
    // has 84 % of the weight.
    float w = SmoothStep(1.0f - blend_left_ / BlendSeconds);
    pos = glm::mix(from_position_, pos, w);
    rot = glm::normalize(glm::slerp(from_rotation_, rot, w));
    fov = glm::mix(from_fov_, fov, w);
    ortho = glm::mix(from_ortho_, ortho, w);
  }
  output_position_ = pos;
  output_rotation_ = rot;
  output_fov_ = fov;
  output_ortho_ = ortho;
  have_output_ = true;

  // Damping and blending have already advanced by here, so a main camera that appears later gets a
  // current pose.
  if (!cam) return;
  PerlinNoise* noise = live->GetNoise();
  if (noise && noise->IsActiveAndEnabled()) {
    glm::vec3 dp;
    glm::quat dr;
    noise->Advance(dt, dp, dr);
    // The offset is turned by the unshaken rotation to shift along the camera's own axes, so it
    // must come before rot changes.
    pos += rot * dp;
    rot = glm::normalize(rot * dr);
  }
  Transform& ct = cam->GetTransform();
  ct.SetPosition(pos);
  ct.SetRotation(rot);
  cam->FieldOfView = fov;
  cam->OrthographicSize = ortho;
}

}  // namespace platform
