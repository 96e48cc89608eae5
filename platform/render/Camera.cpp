/*
 * Turns camera settings and the object's pose into matrices and converts points between world,
 * viewport and screen. Screen conversions go through viewport fractions, so the projection maths
 * sits in two methods: WorldToViewportPoint applies the matrices and ViewportToWorldPoint undoes
 * them by hand, which means a change to one needs the matching change in the other. Enabled
 * cameras register in a live set, from which Main picks by tag and then by lowest serial.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace platform {
namespace {
// Compared by address and never dereferenced. The destructor clears it so that a new camera at the
// same address still gets its warning.
const Camera* warned_untagged = nullptr;
}

Camera::~Camera() {
  LiveSet<Camera>::Remove(this);
  if (warned_untagged == this) warned_untagged = nullptr;
}
void Camera::OnEnable() { LiveSet<Camera>::Add(this); }
void Camera::OnDisable() { LiveSet<Camera>::Remove(this); }

Camera* Camera::Main() {
  World* w = World::Current();
  return w ? Main(*w) : nullptr;
}

Camera* Camera::Main(const World& world) {
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  for (Camera* c : LiveSet<Camera>::Items()) {
    if (&c->GetWorld() != &world) continue;
    if (!any || c->live_slot_.serial < any->live_slot_.serial) any = c;
    if (c->GetSceneObject().CompareTag("MainCamera") && (!tagged || c->live_slot_.serial < tagged->live_slot_.serial))
      tagged = c;
  }
  if (tagged) return tagged;
  // Repeated calls stay quiet while the fallback is the same camera; a different one is named
  // again.
  if (any && warned_untagged != any) {
    warned_untagged = any;
    Log::DiagWarning("no enabled camera is tagged \"MainCamera\"; using the camera on '" + any->GetSceneObject().Path() +
                     "' as the main camera");
  }
  return any;
}

float Camera::Aspect() {
  ScreenSize s = Input::Screen();
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}
int Camera::PixelWidth() { return Input::Screen().width; }
int Camera::PixelHeight() { return Input::Screen().height; }

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetSceneObject().GetTransform();
  // The inverse of the camera's pose without scale, then z flipped: the engine's cameras look
  // along +z, OpenGL's along -z.
  glm::mat4 rot_inv = glm::mat4_cast(glm::conjugate(t.Rotation()));
  // glm::translate multiplies on the right, so a point is first moved by minus the position and
  // then turned back.
  glm::mat4 view = glm::translate(rot_inv, -t.Position());
  glm::mat4 flip(1.0f);
  flip[2][2] = -1.0f;
  return flip * view;
}

glm::mat4 Camera::ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  // Near stays above zero and far stays beyond near, or the projection would divide by zero: 0 and
  // 0 become 0.0001 and 0.0011.
  float n = std::max(NearClip, 1e-4f);
  float f = std::max(FarClip, n + 1e-3f);
  if (Orthographic()) {
    float h = std::max(OrthographicSize, 1e-5f);
    return glm::ortho(-h * aspect, h * aspect, -h, h, n, f);
  }
  float fov = std::clamp(FieldOfView, 0.01f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect, n, f);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
  glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = ProjectionMatrix() * view;
  // This is distance along the forward axis, not straight-line distance: a point 5 m ahead has
  // view.z = -5 and depth 5.
  float depth = -view.z;
  if (Orthographic()) return {clip.x * 0.5f + 0.5f, clip.y * 0.5f + 0.5f, depth};
  // A point on the eye plane has no projection; keep the numbers finite.
  float w = std::abs(clip.w) < 1e-7f ? (clip.w < 0 ? -1e-7f : 1e-7f) : clip.w;
  // Behind a perspective camera w is negative, which mirrors x and y, so callers must check the
  // sign of the depth before using them.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 vp) const {
  return {vp.x * static_cast<float>(PixelWidth()), vp.y * static_cast<float>(PixelHeight()), vp.z};
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 s) const {
  return {s.x / static_cast<float>(std::max(1, PixelWidth())), s.y / static_cast<float>(std::max(1, PixelHeight())), s.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 vp) const {
  // In view space (looking along -z) the point at depth d lies at z = -d.
  float ndc_x = vp.x * 2.0f - 1.0f, ndc_y = vp.y * 2.0f - 1.0f;
  glm::vec3 view;
  if (Orthographic()) {
    float h = OrthographicSize;
    view = {ndc_x * h * Aspect(), ndc_y * h, -vp.z};
  } else {
    float tan_half = std::tan(glm::radians(std::clamp(FieldOfView, 0.01f, 179.0f)) * 0.5f);
    // Half the view's height at a given depth is depth * tan(fov / 2): with 60 degrees and depth
    // 10, the top edge (vp.y = 1) lies 5.77 m above the axis.
    view = {ndc_x * tan_half * Aspect() * vp.z, ndc_y * tan_half * vp.z, -vp.z};
  }
  const Transform& t = GetSceneObject().GetTransform();
  // Negating z undoes the flip made in ViewMatrix, so depth runs along the object's +z again.
  return t.Position() + t.Rotation() * glm::vec3(view.x, view.y, -view.z);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(glm::vec3 vp) const {
  const Transform& t = GetSceneObject().GetTransform();
  float n = std::max(NearClip, 1e-4f);
  glm::vec3 origin = ViewportToWorldPoint({vp.x, vp.y, n});
  glm::vec3 dir = Orthographic() ? t.Forward() : origin - t.Position();
  float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  return Ray{origin, len > 0 ? dir / len : t.Forward()};
}

Ray Camera::ScreenPointToRay(glm::vec3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace platform
