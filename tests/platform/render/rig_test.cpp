// The virtual-camera rig drives the main camera: follow with an offset and damping, look at the
// target, shake through the noise module, and hand over between virtual cameras smoothly.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "RenderTestSupport.h"
#include "platform/core/Clock.h"
#include "platform/core/Transform.h"

namespace {
using namespace platform;

// Steps a small scene and checks the pose and lens that reach the main camera. Build() has to run
// first in a test, since it creates the scene and fills the pointers used afterwards. In a step,
// the virtual camera derives its pose from the target, offset and damping; the renderer's brain
// picks the live virtual camera, blends when that changes and drives the main camera, with noise
// added on top. Without a live virtual camera the main camera keeps its pose.
class Rig : public rendertest::WorldTest {
 protected:
  void Build(float damping = 0.6f) {
    UseRenderer(RenderBackend::Null);
    cam = &rendertest::AddCamera(*world, {0, 0, 0});
    target = &world->CreateObject("Target");
    SceneObject& selector = world->CreateObject("CameraRig");
    selector.SetTag("CMCamera");
    shot = &selector.AddComponent<ShotSelector>();
    SceneObject& v = world->CreateObject("VCam", &selector);
    vcam = &v.AddComponent<VirtualCamera>();
    vcam->PositionDamping = glm::vec3(damping);
    // Aiming is immediate, so only the position shows damping.
    vcam->LookAtDamping = 0.0f;
    offset = &v.AddComponent<FollowOffset>();
    // Five up and seven back: a target at the origin puts the camera at (0, 5, -7).
    offset->Offset = {0, 5, -7};
    offset->Binding = FollowBinding::World;
    SceneObject& n = world->CreateObject("Noise", &v);
    noise = &n.AddComponent<PerlinNoise>();
    // Off by default, so the other tests can compare exact poses.
    noise->SetEnabled(false);
    vcam->SetTarget(target);
  }
  glm::vec3 CamPos() const { return cam->GetTransform().Position(); }

  // The world owns these objects, so the pointers go stale when a test replaces the world, until
  // Build() runs again.
  Camera* cam = nullptr;
  SceneObject* target = nullptr;
  ShotSelector* shot = nullptr;
  VirtualCamera* vcam = nullptr;
  FollowOffset* offset = nullptr;
  PerlinNoise* noise = nullptr;
};

TEST_F(Rig, TheLiveCameraStartsOnItsTargetLookingAtIt) {
  Build();
  target->GetTransform().SetPosition({1, 0, 2});
  world->Step();
  // (1, 0, 2) plus the offset (0, 5, -7). The first step lands there directly despite the 0.6
  // damping, with no glide from the origin.
  EXPECT_LT(glm::distance(CamPos(), glm::vec3(1, 5, -5)), 1e-4f);
  glm::vec3 s = cam->WorldToScreenPoint(target->GetTransform().Position());
  // A point in the middle of a 1080 by 1920 screen means the camera looks straight at the target.
  EXPECT_NEAR(s.x, 540.0f, 0.5f);
  EXPECT_NEAR(s.y, 960.0f, 0.5f);
  // The lookups the game makes under the shot selector.
  EXPECT_EQ(shot->LiveCamera(), vcam);
  EXPECT_EQ(shot->GetSceneObject().GetComponentInChildren<FollowOffset>(), offset);
  EXPECT_EQ(vcam->GetNoise(), noise);
}

TEST_F(Rig, FollowingIsDampedTheSameWayAtAnyFrameRate) {
  auto run = [&](double fps) {
    // Each rate needs a fresh world, because the step length comes from the clock the world is
    // built with.
    world = std::make_unique<World>(std::make_unique<FixedClock>(1.0 / fps));
    renderer.reset();
    Build(0.6f);
    // The first step places the camera without damping, so it has to happen before the target
    // moves.
    world->Step();
    target->GetTransform().SetPosition({0, 0, 10});
    glm::vec3 start = CamPos();
    // The same 0.3 s at either rate: 9 frames at 30 per second, 36 at 120.
    long long frames = static_cast<long long>(0.3 * fps);
    world->Run(frames);
    // The target moved 10 units, so dividing by 10 gives the fraction of the way covered.
    float half_way = glm::distance(CamPos(), start) / 10.0f;
    world->Run(static_cast<long long>(0.4 * fps));
    float later = glm::distance(CamPos(), start) / 10.0f;
    return std::pair{half_way, later};
  };
  auto [a30, b30] = run(30.0);
  auto [a120, b120] = run(120.0);
  EXPECT_GT(a30, 0.3f);  // moving, but not there yet: damped, never snapping
  EXPECT_LT(a30, 0.98f);
  EXPECT_NEAR(a30, a120, 0.03f);
  EXPECT_GT(b30, 0.985f);  // about 99 % of the way after the damping time
  EXPECT_NEAR(b30, b120, 0.01f);
}

TEST_F(Rig, TheOffsetTurnsWithTheTargetsHeadingWhenBoundToIt) {
  Build(0.0f);
  offset->Binding = FollowBinding::TargetYaw;
  target->GetTransform().SetEulerAngles({30, 90, 0});  // pitch is ignored, heading is +x
  world->Step();
  // Facing +x, seven back becomes -7 along x. Had the pitch of 30 counted, the height would no
  // longer be 5.
  EXPECT_LT(glm::distance(CamPos(), glm::vec3(-7, 5, 0)), 1e-3f);
  offset->Binding = FollowBinding::World;
  world->Step();
  EXPECT_LT(glm::distance(CamPos(), glm::vec3(0, 5, -7)), 1e-3f);
}

TEST_F(Rig, NoiseShakesTheViewOnlyWhileEnabledAndScalesWithItsGain) {
  Build(0.0f);
  world->Step();
  // Takes the largest angle over 30 steps, because noise passes near zero and a single sample
  // could miss it. The virtual camera's StateRotation() is the unshaken reference.
  auto deviation = [&] {
    float most = 0.0f;
    for (int i = 0; i < 30; ++i) {
      world->Step();
      most = std::max(most, QuatAngle(cam->GetTransform().Rotation(), vcam->StateRotation()));
    }
    return most;
  };
  EXPECT_NEAR(deviation(), 0.0f, 1e-3f);
  noise->SetEnabled(true);
  noise->AmplitudeGain = 1.0f;
  noise->FrequencyGain = 10.0f;
  float weak = deviation();
  noise->AmplitudeGain = 8.0f;
  float strong = deviation();
  EXPECT_GT(weak, 0.02f);
  // Eight times the gain is only required to give over three times the shake, since the two
  // windows sample different stretches of noise.
  EXPECT_GT(strong, weak * 3.0f);
  noise->AmplitudeGain = 0.0f;
  EXPECT_NEAR(deviation(), 0.0f, 1e-3f);
  // The shake is applied to the camera, never to the virtual camera's own pose.
  EXPECT_NEAR(QuatAngle(vcam->GetTransform().Rotation(), vcam->StateRotation()), 0.0f, 1e-3f);
}

TEST_F(Rig, HigherPriorityWinsAndATieGoesToTheOneEnabledLast) {
  Build(0.0f);
  // With no blend time, a change of live camera shows in full after one step.
  renderer->Brain().BlendSeconds = 0.0f;
  SceneObject& other_rig = world->CreateObject("OtherRig");
  ShotSelector& other_shot = other_rig.AddComponent<ShotSelector>();
  VirtualCamera& second = world->CreateObject("Second", &other_rig).AddComponent<VirtualCamera>();
  second.GetTransform().SetPosition({50, 1, 0});
  // Answered without a step, from the current priorities and enabling order.
  EXPECT_EQ(VirtualCamera::Live(*world), &second);  // same priority, enabled last
  EXPECT_EQ(shot->LiveCamera(), vcam);              // each selector answers for its own children
  EXPECT_EQ(other_shot.LiveCamera(), &second);
  vcam->Priority = 20;
  world->Step();
  EXPECT_EQ(renderer->Brain().Current(), vcam);
  vcam->Priority = 10;
  // Switching off and on makes vcam the one enabled last, which decides a tie.
  vcam->SetEnabled(false);
  vcam->SetEnabled(true);
  world->Step();
  EXPECT_EQ(renderer->Brain().Current(), vcam);
  vcam->GetSceneObject().SetActive(false);
  world->Step();
  EXPECT_EQ(renderer->Brain().Current(), &second);
  // This camera has no target, so the main camera takes its own position.
  EXPECT_LT(glm::distance(CamPos(), glm::vec3(50, 1, 0)), 1e-4f);
}

TEST_F(Rig, AChangeOfLiveCameraBlendsInsteadOfCutting) {
  Build(0.0f);
  // At 60 steps a second the blend lasts 30 steps.
  renderer->Brain().BlendSeconds = 0.5f;
  world->Step();
  glm::vec3 from = CamPos();
  VirtualCamera& next = world->CreateObject("Next").AddComponent<VirtualCamera>();
  next.GetTransform().SetPosition(from + glm::vec3(10, 0, 0));
  next.Priority = 50;
  world->Step();
  EXPECT_TRUE(renderer->Brain().Blending());
  float moved = glm::distance(CamPos(), from);
  EXPECT_GT(moved, 0.0f);
  EXPECT_LT(moved, 1.0f);  // the first frame of a smooth start
  // Sixteen of 30 steps are done, so the camera should be near the middle of its 10 units.
  world->Run(15);
  EXPECT_GT(glm::distance(CamPos(), from), 3.0f);
  EXPECT_LT(glm::distance(CamPos(), from), 7.0f);
  // Now 36 steps, 0.6 s, have passed and the blend must be over.
  world->Run(20);
  EXPECT_FALSE(renderer->Brain().Blending());
  EXPECT_LT(glm::distance(CamPos(), from + glm::vec3(10, 0, 0)), 1e-4f);
}

TEST_F(Rig, TheLensOfTheLiveCameraReachesTheMainCamera) {
  Build(0.0f);
  // The projection mode is not touched, so both lens values are expected to arrive whichever one
  // is in use.
  vcam->OrthographicSize = 0.7f;
  vcam->FieldOfView = 42.0f;
  world->Step();
  EXPECT_FLOAT_EQ(cam->OrthographicSize, 0.7f);
  EXPECT_FLOAT_EQ(cam->FieldOfView, 42.0f);
}

TEST_F(Rig, WithoutALiveVirtualCameraTheCameraIsLeftAlone) {
  Build(0.0f);
  vcam->GetSceneObject().SetActive(false);
  cam->GetTransform().SetPosition({3, 3, 3});
  world->Step();
  // Exact equality holds because nothing may write the position; a virtual camera still in charge
  // would pull it to (0, 5, -7).
  EXPECT_EQ(CamPos(), glm::vec3(3, 3, 3));
  EXPECT_EQ(renderer->Brain().Current(), nullptr);
}

}  // namespace

// Code that moved the main camera itself (a fly-over) hands it back without a jump by ending on
// the pose the camera would snap to; the camera then follows from there.
TEST_F(Rig, TheDesiredPoseIsWhereAReenabledCameraPutsTheView) {
  Build(0.5f);
  target->GetTransform().SetPosition({2, 0, 4});
  world->Step();
  vcam->SetEnabled(false);
  world->Step();  // a frame (or many) with no live camera
  target->GetTransform().SetPosition({-1, 0, 9});
  glm::vec3 p;
  glm::quat q;
  vcam->DesiredPose(p, q);
  EXPECT_LT(glm::distance(p, glm::vec3(-1, 5, 2)), 1e-5f);
  cam->GetTransform().SetPosition(p);
  cam->GetTransform().SetRotation(q);
  vcam->SetEnabled(true);
  world->Step();
  EXPECT_LT(glm::distance(CamPos(), p), 1e-4f);
  EXPECT_LT(QuatAngle(cam->GetTransform().Rotation(), q), 0.05f);
}
