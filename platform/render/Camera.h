#pragma once
// Cameras. A camera looks along its object's +z axis with +y up. Screen positions are the game's
// logical pixels (Input::Screen(), 1080 x 1920 by default), origin bottom-left, y up, whatever
// size the window has; viewport positions are fractions, (0, 0) bottom-left, (1, 1) top-right.
// Conversions use the camera's pose at the time of the call.
//
// The main camera is the first enabled camera on an active object tagged "MainCamera" (first in
// the order they were enabled). When no camera carries the tag, the first enabled camera serves
// and a warning names it once, so an untagged scene still shows something.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/render/LiveSet.h"

namespace platform {

class World;

enum class Projection { Perspective = 0, Orthographic = 1 };
// What a camera draws behind the scene: the sky, its background colour, or nothing (the colour
// below stays; for cameras drawn over another).
enum class ClearMode { Sky = 0, SolidColor = 1, DepthOnly = 2 };

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
  DP_COMPONENT(Camera)

  ~Camera() override;

  // The main camera of the current world (World::Current()), or nullptr when it has none enabled.
  static Camera* Main();
  static Camera* Main(const World& world);

  Projection ProjectionMode = Projection::Perspective;
  float FieldOfView = 60.0f;      // vertical, degrees (perspective)
  float OrthographicSize = 5.0f;  // half the view's height, metres (orthographic)
  float NearClip = 0.1f;
  float FarClip = 500.0f;
  ClearMode Clear = ClearMode::Sky;
  glm::vec4 BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  template <class V>
  void Visit(V& v) {
    v("Projection", ProjectionMode);
    v("FieldOfView", FieldOfView);
    v("OrthographicSize", OrthographicSize);
    v("NearClip", NearClip);
    v("FarClip", FarClip);
    v("Clear", Clear);
    v("BackgroundColor", BackgroundColor);
  }

  bool Orthographic() const { return ProjectionMode == Projection::Orthographic; }
  // The logical screen's width over its height.
  static float Aspect();
  static int PixelWidth();
  static int PixelHeight();

  // World to the camera's view space (OpenGL's: x right, y up, looking along -z).
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;  // for the logical screen's aspect
  glm::mat4 ProjectionMatrix(float aspect) const;
  glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  // x, y in pixels; z the distance in front of the camera along its forward axis (negative
  // behind it).
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
  // From x, y and z the distance in front of the camera.
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
  glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
  glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
  // The ray from the near plane through the point (z is ignored): for a perspective camera it
  // fans out from the eye, for an orthographic one all rays run along the forward axis.
  Ray ScreenPointToRay(glm::vec3 screen) const;
  Ray ViewportPointToRay(glm::vec3 viewport) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveSet<Camera>;
  LiveSlot live_slot_;
};

}  // namespace platform
