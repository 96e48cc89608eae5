#pragma once
// A physics sandbox for tuning how a flicked disc feels, before any game rules exist: a ground,
// four walls, three discs and a camera above them; the mouse (or a finger) presses a disc, drags
// back as with a slingshot and lets go, and the disc gets a plain change of velocity opposite to
// the drag. Shown through the renderer like any scene; it needs a PhysicsWorld among the world's
// systems (the caller owns it).
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"

namespace platform {

class World;

// The disc's physical feel. The defaults are the tuned values: a disc flicked at the game's full
// launch speed of 10 m/s slides about 5 m and settles within about 1.5 s, bounces off a wall with
// about half its speed, and passes most of its speed to a disc it hits squarely.
struct DiscFeel {
  float mass = 1.0f;              // kg
  float friction = 0.3f;          // disc and ground alike (contacts average the two)
  float drag = 1.0f;              // per second: v *= 1 / (1 + drag * dt) each step
  float angular_drag = 2.0f;      // per second, so spins die with the slide
  float bounciness = 0.5f;        // disc
  float wall_bounciness = 0.6f;   // walls (averaged with the disc's)
  float sleep_threshold = 0.02f;  // J/kg: at rest below about 0.2 m/s
  float radius = 0.45f;           // m
  float height = 0.2f;            // m

  template <class V>
  void Visit(V& v) {
    v("Mass", mass);
    v("Friction", friction);
    v("Drag", drag);
    v("AngularDrag", angular_drag);
    v("Bounciness", bounciness);
    v("WallBounciness", wall_bounciness);
    v("SleepThreshold", sleep_threshold);
    v("Radius", radius);
    v("Height", height);
  }
};

// Presses a disc, shows the pull as a line, and flicks the disc on release.
class FlickSandboxController final : public Component {
  DP_COMPONENT(FlickSandboxController)

  // The game's throw rule, so what is tuned here carries over: launch speed per metre of pull on
  // the ground, its cap (the game's full speed at 1 m of pull), and the shortest pull that throws.
  float SpeedPerMetre = 10.0f;
  float MaxSpeed = 10.0f;
  float MinPullMetre = 0.25f;
  Ref<LineRenderer> PullLine;

  template <class V>
  void Visit(V& v) {
    v("SpeedPerMetre", SpeedPerMetre);
    v("MaxSpeed", MaxSpeed);
    v("MinPullMetre", MinPullMetre);
    v("PullLine", PullLine);
  }

  void Update() override;

  // The object pressed and being pulled, or nullptr.
  SceneObject* Held() const { return held_.Get(); }

 private:
  bool GroundPoint(glm::vec3 screen, glm::vec3& out) const;
  Ref<SceneObject> held_;
  glm::vec3 press_point_{0.0f};
};

// Builds the sandbox into `world`: an arena of `width` x `length` metres centred on the origin,
// the discs at the near end. Returns the controller.
FlickSandboxController& BuildFlickSandbox(World& world, const DiscFeel& feel = {}, float width = 6.0f,
                                          float length = 12.0f);

}  // namespace platform
