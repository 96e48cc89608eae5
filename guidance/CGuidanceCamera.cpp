#include "guidance/CGuidanceCamera.h"

#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

Vec2 CGuidanceCamera::ViewportToScreen(Vec2 viewport) {
  if (platform::Camera* cam = platform::Camera::Main()) {
    const Vec3 p = cam->ViewportToScreenPoint(Vec3(viewport, 0.0f));
    return Vec2(p.x, p.y);
  }
  const platform::ScreenSize screen = platform::Input::Screen();
  return viewport * Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height));
}

platform::ParticleSystem* CGuidanceCamera::CloneUnderMainCamera(platform::World& world,
                                                                platform::Ref<platform::SceneObject>& particles) {
  platform::SceneObject* particles_template = particles.Get();
  platform::Camera* cam = platform::Camera::Main();
  if (particles_template == nullptr || cam == nullptr) return nullptr;
  platform::SceneObject& cam_object = cam->GetSceneObject();
  platform::SceneObject& clone = world.InstantiateAsChild(*particles_template, cam_object);
  clone.SetName("cloned " + particles_template->GetName());
  clone.GetTransform().SetPosition(cam_object.GetTransform().Position());
  clone.GetTransform().SetRotation(cam_object.GetTransform().Rotation());
  particles = &clone;
  platform::ParticleSystem* ps = clone.GetComponentInChildren<platform::ParticleSystem>();
  if (ps != nullptr) {
    ps->SimulationSpace = platform::ParticleSpace::Custom;
    ps->CustomSimulationSpace = &cam_object;
  }
  return ps;
}
