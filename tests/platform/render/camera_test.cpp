// Cameras: the main camera rule and conversions between the world, the viewport and the game's
// logical screen, for perspective and orthographic cameras.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "RenderTestSupport.h"
#include "platform/core/Log.h"

namespace {
using namespace platform;

class Cameras : public rendertest::WorldTest {};

struct Pose {
  const char* name;
  glm::vec3 position;
  glm::vec3 look_at;
  Projection projection;
};

const Pose kPoses[] = {
    {"behind and above", {0, 6, -7}, {0, 0, 3}, Projection::Perspective},
    {"turned and rolled", {3, 2, 1}, {-1, 0.5f, 8}, Projection::Perspective},
    {"top-down ortho", {0, 10, 0.01f}, {0, 0, 0}, Projection::Orthographic},
    {"tilted ortho", {2, 5, -5}, {0, 0, 2}, Projection::Orthographic},
};

TEST_F(Cameras, WorldToScreenAndBackThroughTheRayRoundTripsWithinAPixel) {
  const glm::vec3 points[] = {{0, 0, 3}, {1.5f, 0, 6}, {-2, 0.3f, 2}, {0.4f, 1, 9}};
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    Camera& cam = rendertest::AddCamera(*world, pose.position);
    cam.ProjectionMode = pose.projection;
    cam.GetTransform().LookAt(pose.look_at);
    for (glm::vec3 p : points) {
      glm::vec3 s = cam.WorldToScreenPoint(p);
      ASSERT_GT(s.z, 0.0f);
      Ray ray = cam.ScreenPointToRay(s);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // The closest point of the ray to p is (almost) p itself.
      float along = glm::dot(p - ray.origin, ray.direction);
      glm::vec3 closest = ray.GetPoint(along);
      glm::vec3 back = cam.WorldToScreenPoint(closest);
      EXPECT_LT(glm::distance(glm::vec2(back), glm::vec2(s)), 1.0f);
      EXPECT_LT(glm::distance(closest, p), 1e-3f);
      // The screen point with its depth gives the world point again.
      EXPECT_LT(glm::distance(cam.ScreenToWorldPoint(s), p), 1e-3f);
    }
    world->DestroyImmediate(cam.GetSceneObject());
  }
}

TEST_F(Cameras, DepthIsTheDistanceAlongTheForwardAxisAndTheCentreIsOnIt) {
  Camera& cam = rendertest::AddCamera(*world, {0, 0, 0});
  glm::vec3 s = cam.WorldToScreenPoint({0, 0, 4});
  EXPECT_NEAR(s.x, 540.0f, 1e-3f);
  EXPECT_NEAR(s.y, 960.0f, 1e-3f);
  EXPECT_NEAR(s.z, 4.0f, 1e-5f);
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, -4}).z, 0.0f);  // behind
  // Up in the world is up on the screen, right is right.
  EXPECT_GT(cam.WorldToScreenPoint({0, 1, 4}).y, 960.0f);
  EXPECT_GT(cam.WorldToScreenPoint({1, 0, 4}).x, 540.0f);
  // The top edge of the view at depth d is d * tan(fov / 2) above the axis.
  float top = 4.0f * std::tan(glm::radians(30.0f));
  EXPECT_NEAR(cam.WorldToViewportPoint({0, top, 4}).y, 1.0f, 1e-4f);
  // Half a metre in front of the camera under a screen point.
  glm::vec3 w = cam.ScreenToWorldPoint({300, 1500, 0.5f});
  EXPECT_NEAR(w.z, 0.5f, 1e-5f);
}

TEST_F(Cameras, ConversionsFollowTheScreenSizeAtTheTimeOfTheCall) {
  Camera& cam = rendertest::AddCamera(*world, {0, 0, 0});
  Input::SetScreen({720, 1280});
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 4}).x, 360.0f, 1e-3f);
  EXPECT_EQ(cam.ViewportToScreenPoint({1, 1, 0}), glm::vec3(720, 1280, 0));
  EXPECT_EQ(cam.ScreenToViewportPoint({360, 320, 2}), glm::vec3(0.5f, 0.25f, 2));
  Input::SetScreen({1080, 1920});
}

TEST_F(Cameras, OrthographicRaysAllRunAlongTheForwardAxis) {
  Camera& cam = rendertest::AddCamera(*world, {0, 10, 0});
  cam.ProjectionMode = Projection::Orthographic;
  cam.OrthographicSize = 4.0f;
  cam.GetTransform().SetEulerAngles({90, 0, 0});  // looking straight down
  Ray a = cam.ScreenPointToRay({0, 0, 0});
  Ray b = cam.ScreenPointToRay({1080, 1920, 0});
  EXPECT_NEAR(a.direction.y, -1.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(a.direction, b.direction), 1.0f, 1e-6f);
  // The view is 2 * size high: from the bottom edge to the top edge is 8 m of ground.
  EXPECT_NEAR(glm::distance(a.origin, b.origin), std::sqrt(64.0f + std::pow(8.0f * 1080 / 1920, 2.0f)), 1e-3f);
}

TEST_F(Cameras, TheMainCameraIsTheFirstEnabledTaggedOne) {
  ScopedLogCapture log;
  EXPECT_EQ(Camera::Main(*world), nullptr);
  SceneObject& plain = world->CreateObject("Plain");
  Camera& untagged = plain.AddComponent<Camera>();
  // None tagged: the first enabled camera serves, and the warning names it once.
  EXPECT_EQ(Camera::Main(*world), &untagged);
  EXPECT_EQ(Camera::Main(*world), &untagged);
  EXPECT_EQ(log.Sink().Messages(LogChannel::Diagnostics),
            std::vector<std::string>{
                "no enabled camera is tagged \"MainCamera\"; using the camera on 'Plain' as the main camera"});
  Camera& first = rendertest::AddCamera(*world);
  Camera& second = rendertest::AddCamera(*world);
  EXPECT_EQ(Camera::Main(*world), &first);
  EXPECT_EQ(Camera::Main(), &first);  // the current world's
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(*world), &second);
  first.GetSceneObject().SetActive(true);
  first.SetEnabled(true);  // enabled again: now it comes after the second
  EXPECT_EQ(Camera::Main(*world), &second);
  second.GetSceneObject().SetActive(false);
  EXPECT_EQ(Camera::Main(*world), &first);
  // A camera of another world is not this world's.
  World other;
  EXPECT_EQ(Camera::Main(other), nullptr);
}

}  // namespace
