#include "game/SandboxPath.h"

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "motion/CSplineFollower.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/path/Spline.h"
#include "platform/path/SplineLine.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace game {

void AddSandboxPath(platform::World& world) {
  // An oval through the arena's middle, clear of where the discs start.
  platform::SceneObject& path = world.CreateObject("Sandbox Path");
  std::vector<glm::vec3> points;
  for (int i = 0; i < 10; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 10.0f;
    points.push_back({2.0f * std::sin(a), 0.25f, 2.8f + 2.4f * std::cos(a)});
  }
  auto& spline = path.AddComponent<platform::Spline>();
  spline.SetPoints(points, true);
  auto& line = path.AddComponent<platform::LineRenderer>();
  line.StartWidth = line.EndWidth = 0.08f;
  line.StartColor = line.EndColor = {0.45f, 0.55f, 1.0f, 0.7f};
  line.Alignment = platform::LineAlignment::Flat;
  line.CastShadows = false;
  auto& drawn = path.AddComponent<platform::SplineLine>();
  drawn.OnGround = true;
  drawn.HeightMeter = 0.01f;

  platform::SceneObject& ball = platform::CreatePrimitive(world, platform::PrimitiveType::Sphere, "Patroller", false);
  ball.GetTransform().SetLocalScale(glm::vec3(0.5f));
  ball.GetTransform().SetPosition(points.front());
  auto look = std::make_shared<platform::Material>("Patroller", platform::ShaderKind::Lit);
  look->SetColor({0.24f, 0.26f, 0.36f, 1.0f});
  look->SetFloat("_Smoothness", 0.6f);
  ball.GetComponent<platform::MeshRenderer>()->SetSharedMaterial(look);
  ball.AddComponent<platform::SphereCollider>();
  auto& follower = ball.AddComponent<CSplineFollower>();
  follower.Spline = &spline;
  follower.SpeedMeterPerSec = 1.2f;
  follower.UseSplineForward = true;
}

}  // namespace game
