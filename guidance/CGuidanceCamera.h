#pragma once
// What the screen-space hands share about the main camera: turning their viewport paths into
// pixels, and the particle trail that rides along with the camera.
#include "foundation/Types.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleSystem.h"

namespace platform {
class World;
}

class CGuidanceCamera {
 public:
  // Viewport fractions to screen pixels through the main camera (the screen's size without one).
  static Vec2 ViewportToScreen(Vec2 viewport);
  // Clones the particle template at the main camera's position and rotation as its child, named
  // "cloned " + the template's name, and `particles` then names the clone. Its particle system
  // simulates in the camera's space, so what it emits moves with the camera as the hand does on
  // the screen. Null (and nothing cloned) without a template or a main camera.
  static platform::ParticleSystem* CloneUnderMainCamera(platform::World& world, platform::Ref<platform::SceneObject>& particles);
};
