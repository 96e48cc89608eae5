#include "platform/render/FlickSandbox.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"

namespace platform {
namespace {

std::shared_ptr<Material> Paint(const char* name, glm::vec4 color, float smoothness) {
  auto m = std::make_shared<Material>(name, ShaderKind::Lit);
  m->SetColor(color);
  m->SetFloat("_Smoothness", smoothness);
  return m;
}

}  // namespace

// Solves origin.y + t * direction.y = 0 for t: a camera 10 m up with direction.y = -0.5 meets the
// ground 20 m along the ray. Returns false and leaves `out` untouched without a main camera or
// when the ray is level or rising, which also keeps the divisor away from zero.
bool FlickSandboxController::GroundPoint(glm::vec3 screen, glm::vec3& out) const {
  Camera* cam = Camera::Main(GetWorld());
  if (!cam) return false;
  Ray ray = cam->ScreenPointToRay(screen);
  if (ray.direction.y > -1e-4f) return false;
  out = ray.GetPoint(-ray.origin.y / ray.direction.y);
  return true;
}

void FlickSandboxController::Update() {
  glm::vec3 pointer = Input::PointerPosition();
  LineRenderer* line = PullLine.Get();
  if (Input::PointerDown() && !held_) {
    Camera* cam = Camera::Main(GetWorld());
    PhysicsWorld* physics = PhysicsWorld::Current();
    RaycastHit hit;
    if (cam && physics) {
      Ray ray = cam->ScreenPointToRay(pointer);
      if (physics->Raycast(ray.origin, ray.direction, hit, 100.0f) && hit.rigid_body) {
        held_ = hit.object;
        press_point_ = hit.object->GetTransform().Position();
      }
    }
  }
  SceneObject* held = held_.Get();
  if (!held) return;
  glm::vec3 ground;
  bool on_ground = GroundPoint(pointer, ground);
  glm::vec3 pull = on_ground ? ground - press_point_ : glm::vec3(0.0f);
  pull.y = 0.0f;
  if (line) {
    if (Input::PointerHeld() && on_ground) {
      line->SetPositions({press_point_ + glm::vec3(0, 0.03f, 0), press_point_ - pull + glm::vec3(0, 0.03f, 0)});
    } else {
      line->SetPositionCount(0);
    }
  }
  if (!Input::PointerUp()) return;
  held_ = nullptr;
  if (line) line->SetPositionCount(0);
  RigidBody* body = held->GetComponent<RigidBody>();
  float length = glm::length(pull);
  if (!body || length < std::max(MinPullMetre, 1e-3f)) return;
  float speed = std::min(length * SpeedPerMetre, MaxSpeed);
  // Slingshot: the disc flies opposite to the pull.
  body->AddForce(-pull / length * speed, ForceMode::VelocityChange);
}

FlickSandboxController& BuildFlickSandbox(World& world, const DiscFeel& feel, float width, float length) {
  FogSettings fog;
  fog.enabled = true;
  fog.color = {0.86f, 0.92f, 1.0f, 1.0f};
  fog.start = 14.0f;
  fog.end = 40.0f;
  RenderSettings::SetFog(fog);

  SceneObject& cam = world.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0.0f, length * 0.85f, -length * 0.75f});
  cam.GetTransform().LookAt({0.0f, 0.0f, length * 0.08f});
  cam.AddComponent<Camera>().FieldOfView = 50.0f;
  world.CreateObject("Sun").AddComponent<Light>().GetTransform().SetEulerAngles({55.0f, 25.0f, 0.0f});

  PhysicsMaterial ground_surface{feel.friction, 0.0f};
  SceneObject& ground = CreatePrimitive(world, PrimitiveType::Plane, "Ground", false);
  // The plane mesh is 10 units across, so a 6 m width needs a scale of 0.6.
  ground.GetTransform().SetLocalScale({width / 10.0f, 1.0f, length / 10.0f});
  ground.GetComponent<MeshRenderer>()->SetSharedMaterial(Paint("Ground", {0.80f, 0.93f, 0.78f, 1.0f}, 0.05f));
  ground.AddComponent<PlaneCollider>().SetMaterial(ground_surface);

  auto wall_paint = Paint("Wall", {0.98f, 0.97f, 1.0f, 1.0f}, 0.1f);
  PhysicsMaterial wall_surface{0.1f, feel.wall_bounciness};
  // Walls are 0.4 m thick and centred 0.2 m outside the arena, so their inner faces lie exactly on
  // its edges: for a width of 6, x runs from -3.4 to -3.0. The side walls are 0.8 m longer than
  // the arena to close the corners beside the end walls.
  const struct {
    glm::vec3 position, size;
  } walls[4] = {{{-width * 0.5f - 0.2f, 0.3f, 0.0f}, {0.4f, 0.6f, length + 0.8f}},
                {{width * 0.5f + 0.2f, 0.3f, 0.0f}, {0.4f, 0.6f, length + 0.8f}},
                {{0.0f, 0.3f, -length * 0.5f - 0.2f}, {width, 0.6f, 0.4f}},
                {{0.0f, 0.3f, length * 0.5f + 0.2f}, {width, 0.6f, 0.4f}}};
  for (const auto& w : walls) {
    SceneObject& o = CreatePrimitive(world, PrimitiveType::Cube, "Wall", false);
    o.GetTransform().SetPosition(w.position);
    o.GetTransform().SetLocalScale(w.size);
    o.GetComponent<MeshRenderer>()->SetSharedMaterial(wall_paint);
    o.AddComponent<BoxCollider>().SetMaterial(wall_surface);
  }

  const glm::vec4 colors[3] = {{1.0f, 0.36f, 0.42f, 1}, {0.25f, 0.62f, 1.0f, 1}, {1.0f, 0.78f, 0.22f, 1}};
  const glm::vec3 places[3] = {{0.0f, 0.0f, -length * 0.3f}, {-1.2f, 0.0f, -length * 0.05f}, {1.2f, 0.0f, -length * 0.05f}};
  PhysicsMaterial disc_surface{feel.friction, feel.bounciness};
  for (int i = 0; i < 3; ++i) {
    SceneObject& d = CreatePrimitive(world, PrimitiveType::Disc, "Disc " + std::to_string(i), false);
    // The disc mesh is 1 across and 0.2 high; scale it to the feel's size.
    d.GetTransform().SetLocalScale({feel.radius * 2.0f, feel.height / 0.2f, feel.radius * 2.0f});
    // Raised by half its height, the disc starts resting on the ground instead of sunk into it.
    d.GetTransform().SetPosition(places[i] + glm::vec3(0.0f, feel.height * 0.5f, 0.0f));
    d.GetComponent<MeshRenderer>()->SetSharedMaterial(Paint("Disc", colors[i], 0.55f));
    d.AddComponent<BlobShadow>();
    CylinderCollider& c = d.AddComponent<CylinderCollider>();
    // This is the unscaled mesh height; the object's scale takes it to feel.height, so passing
    // feel.height here would apply the size twice.
    c.SetHeight(0.2f);
    c.SetMaterial(disc_surface);
    RigidBody& rb = d.AddComponent<RigidBody>();
    rb.SetMass(feel.mass);
    rb.SetDrag(feel.drag);
    rb.SetAngularDrag(feel.angular_drag);
    rb.SetSleepThreshold(feel.sleep_threshold);
    // A disc slides and spins flat; tipping over is not part of the feel.
    rb.SetFreezeRotation(true, false, true);
  }

  SceneObject& pull = world.CreateObject("Pull Line");
  LineRenderer& line = pull.AddComponent<LineRenderer>();
  line.StartWidth = 0.12f;
  line.EndWidth = 0.03f;
  line.Alignment = LineAlignment::Flat;
  line.StartColor = line.EndColor = {1.0f, 1.0f, 1.0f, 0.9f};
  SceneObject& control = world.CreateObject("Flick Sandbox");
  FlickSandboxController& controller = control.AddComponent<FlickSandboxController>();
  // Update fills this line during a drag and empties it on release; it has no points until the
  // first press, so nothing is drawn before then.
  controller.PullLine = &line;
  return controller;
}

}  // namespace platform
