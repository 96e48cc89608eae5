// Picking, aiming and the throw: scripted pointer input on a real level.
#include <cmath>

#include "tests/disc/DiscTestWorld.h"

using namespace disctest;

namespace {

float LineLength(CLineRenderer& line) {
  platform::LineRenderer& r = *line.RenderElement;
  if (r.PositionCount() < 2) return 0.0f;
  return glm::distance(r.GetPosition(0), r.GetPosition(1));
}

}  // namespace

// The launch velocity is ten times the pull (capped at 1 m), opposite to it, reached exactly in
// the first physics step after the release; the lines show the pull and the slide ahead (with no
// friction it never ends: the longest slide drawn, and no stop marker).
TEST(Throw, ReleaseLaunchesTenTimesThePullOppositeToIt) {
  struct Case {
    glm::vec3 pull;
    glm::vec3 velocity;
    float force_line, aim_line;
  } cases[] = {
      {{0.0f, 0.0f, -0.5f}, {0.0f, 0.0f, 5.0f}, 0.5f, CDiscLevelProcessor::kLongestDrawnSlideMeter},
      {{0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 10.0f}, 1.0f, CDiscLevelProcessor::kLongestDrawnSlideMeter},
      {{0.6f, 0.0f, -0.8f}, {-6.0f, 0.0f, 8.0f}, 1.0f, CDiscLevelProcessor::kLongestDrawnSlideMeter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pull z " << c.pull.z << " x " << c.pull.x);
    DiscWorld w(DiscFeel::Frictionless());
    auto& level = w.AddLevel(OpenLevel());
    w.ShowAndStart(level);
    platform::SceneObject& disc = w.Disc(level, 0);
    const glm::vec3 p = disc.GetTransform().Position();
    w.Press(p + glm::vec3(0.0f, 0.1f, 0.0f));
    EXPECT_EQ(w.Processor(level).SelectedDiscGameObject.Get(), &disc);
    w.Drag({p.x + c.pull.x, kDiscY, p.z + c.pull.z});
    EXPECT_NEAR(LineLength(*w.Net().ForceLineRenderer), c.force_line, 2e-3f);
    EXPECT_NEAR(LineLength(*w.Net().AimLineRenderer), c.aim_line, 4e-3f);
    EXPECT_EQ(w.Net().StopMarkerRenderer->RenderElement->PositionCount(), 0);
    EXPECT_EQ(w.Net().TargetLineRenderer->RenderElement->PositionCount(), 2);
    w.Release();
    EXPECT_EQ(disc.GetComponent<CDisc>()->CurrentDiscState, EDiscState::OnMoving);
    EXPECT_EQ(w.Net().ForceLineRenderer->RenderElement->PositionCount(), 0);  // cleared at release
    EXPECT_EQ(w.Net().AimLineRenderer->RenderElement->PositionCount(), 0);
    EXPECT_EQ(w.Net().TargetLineRenderer->RenderElement->PositionCount(), 2) << "kept for the slide";
    w.Step();  // the first physics step of the window sets the velocity
    const glm::vec3 v = disc.GetComponent<platform::RigidBody>()->Velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 0.02f);
    EXPECT_NEAR(v.y, 0.0f, 0.02f);
    EXPECT_NEAR(v.z, c.velocity.z, 0.02f);
  }
}

TEST(Throw, AShortPullLaunchesNothingAndTheDiscCanBePickedAgain) {
  DiscWorld w(DiscFeel::Frictionless());
  auto& level = w.AddLevel(OpenLevel());
  w.ShowAndStart(level);
  platform::SceneObject& disc = w.Disc(level, 0);
  const glm::vec3 p = disc.GetTransform().Position();
  w.Press(p + glm::vec3(0.0f, 0.1f, 0.0f));
  w.Drag({p.x, kDiscY, p.z - 0.6f});
  EXPECT_EQ(w.Processor(level).ForceVectorPixelCount, 1.0f);
  w.Drag({p.x, kDiscY, p.z - 0.2f});  // the last held frame is short
  EXPECT_EQ(w.Processor(level).ForceVectorPixelCount, 0.0f);
  EXPECT_EQ(w.Net().ForceLineRenderer->RenderElement->PositionCount(), 0);
  EXPECT_EQ(w.Net().AimLineRenderer->RenderElement->PositionCount(), 0);
  w.Release();
  w.Step(3);
  EXPECT_EQ(disc.GetComponent<CDisc>()->CurrentDiscState, EDiscState::Idle);
  EXPECT_LT(glm::length(disc.GetComponent<platform::RigidBody>()->Velocity()), 1e-3f);
  w.Press(p + glm::vec3(0.0f, 0.1f, 0.0f));
  EXPECT_EQ(w.Processor(level).SelectedDiscGameObject.Get(), &disc);
}

// A press whose drag never reaches the aiming plane must not throw with the aim of an earlier
// press (here another disc's).
TEST(Throw, ANewSelectionStartsWithoutAnAim) {
  DiscWorld w;
  LevelPlan plan;
  plan.spawn_points = {{0.0f, kDiscY, 0.0f}, {-1.5f, kDiscY, 1.0f}, {1.5f, kDiscY, 14.0f}};
  auto& level = w.AddLevel(plan);
  w.ShowAndStart(level);
  platform::SceneObject& first = w.Disc(level, 0);
  w.Flick(first, {0.0f, 0.0f, -0.3f});  // 3 m/s ahead
  ASSERT_TRUE(w.SettleThrow(level));

  // The aiming plane is gone for the next press.
  level.GetSceneObject().FindChild("AimPlane")->SetActive(false);
  platform::SceneObject& second = w.Disc(level, 1);
  const glm::vec3 p = second.GetTransform().Position();
  w.Press(p + glm::vec3(0.0f, 0.1f, 0.0f));
  ASSERT_EQ(w.Processor(level).SelectedDiscGameObject.Get(), &second);
  w.Drag({p.x, kDiscY, p.z - 0.8f});
  w.Release();
  w.Step(3);
  EXPECT_EQ(second.GetComponent<CDisc>()->CurrentDiscState, EDiscState::Idle);
  EXPECT_LT(glm::length(second.GetComponent<platform::RigidBody>()->Velocity()), 1e-3f);
}

// While the thrown disc still slides, a press selects nothing: no ring, no selection pulse; the
// release still pulses (twice: the game manager's forwarding and the processor's own poll).
TEST(Throw, APressWhileTheLastDiscSlidesSelectsNothing) {
  DiscWorld w;
  auto& level = w.AddLevel(OpenLevel());
  w.ShowAndStart(level);
  platform::SceneObject& thrown = w.Disc(level, 0);
  const glm::vec3 p = thrown.GetTransform().Position();
  w.Press(p + glm::vec3(0.0f, 0.1f, 0.0f));
  // Each handler runs twice in its frame: two selection pulses.
  EXPECT_EQ(w.Haptics().Count(EHapticTypes::MediumImpact), 2);
  w.Drag({p.x, kDiscY, p.z - 0.8f});
  w.Release();
  EXPECT_EQ(w.Haptics().Count(EHapticTypes::MediumImpact), 4);
  w.Step(3);
  ASSERT_EQ(w.Referee(level).SelectedDiscState, EDiscState::OnMoving);

  platform::SceneObject& other = w.Disc(level, 1);
  w.Press(other.GetTransform().Position() + glm::vec3(0.0f, 0.1f, 0.0f));
  EXPECT_EQ(w.Processor(level).SelectedDiscGameObject.Get(), nullptr);
  EXPECT_EQ(w.Haptics().Count(EHapticTypes::MediumImpact), 4);
  w.Release();
  EXPECT_EQ(w.Haptics().Count(EHapticTypes::MediumImpact), 6);
}

// A press and a release in consecutive frames, then a press in the frame right after the release:
// the poll is in its Up state and does not see it.
TEST(Throw, APressInTheFrameAfterAReleaseIsNotSeen) {
  DiscWorld w(DiscFeel::Frictionless());
  auto& level = w.AddLevel(OpenLevel());
  w.ShowAndStart(level);
  platform::SceneObject& disc = w.Disc(level, 0);
  const glm::vec3 top = disc.GetTransform().Position() + glm::vec3(0.0f, 0.1f, 0.0f);
  w.Press(top);
  w.Release();
  w.Press(top);  // the frame right after the release
  EXPECT_EQ(w.Processor(level).SelectedDiscGameObject.Get(), nullptr);
  EXPECT_EQ(w.Processor(level).MouseState, EMouseState::Idle);
}

// A disc near the screen's edge pulls the camera's goal back and toward it over a second (the
// target glides after it); one in the middle does not.
TEST(Throw, ADiscNearTheScreenEdgeSlidesTheCameraTarget) {
  DiscWorld w(DiscFeel::Frictionless());
  LevelPlan plan;
  plan.spawn_points = {{0.0f, kDiscY, 0.0f}, {-3.0f, kDiscY, 3.0f}, {1.0f, kDiscY, 14.0f}};
  auto& level = w.AddLevel(plan);
  w.ShowAndStart(level);
  CDiscLevelProcessor& proc = w.Processor(level);
  // In the middle: no slide.
  platform::SceneObject& middle = w.Disc(level, 0);
  ASSERT_NEAR(w.Screen(middle.GetTransform().Position()).x / 1080.0f, 0.5f, 0.05f);
  w.Press(middle.GetTransform().Position() + glm::vec3(0.0f, 0.1f, 0.0f));
  EXPECT_FALSE(proc.IsDiscAtBorder);
  w.Release();
  w.Step(2);

  platform::SceneObject& edge = w.Disc(level, 1);
  ASSERT_LT(w.Screen(edge.GetTransform().Position()).x / 1080.0f, 0.3f);
  const glm::vec3 before = proc.CameraTargetGoal;
  w.Press(edge.GetTransform().Position() + glm::vec3(0.0f, 0.1f, 0.0f));
  ASSERT_TRUE(proc.IsDiscAtBorder);
  const glm::vec3 f{0.0f, 0.0f, 1.0f};
  const glm::vec3 s = glm::normalize(glm::cross(f, glm::vec3(0, 1, 0)));
  const float lat = glm::dot(s, edge.GetTransform().Position() - before);
  const glm::vec3 end = before - 1.3f * f + 0.3f * lat * s;
  EXPECT_NEAR(glm::distance(proc.CameraTargetObjTargetPosWhenDiscCloseBorder, end), 0.0f, 1e-5f);
  EXPECT_TRUE(w.Log().Contains("Horizontal Move: " + CSceneUtil::GetVectorString(0.3f * lat * s)));
  w.Step(25);  // half a second held
  EXPECT_NEAR(glm::distance(proc.CameraTargetGoal, glm::mix(before, end, 0.5f)), 0.0f, 1e-3f);
  w.Step(30);  // past the second: it stays at the end
  EXPECT_NEAR(glm::distance(proc.CameraTargetGoal, end), 0.0f, 1e-5f);
  w.Step(60);
  EXPECT_NEAR(glm::distance(proc.CameraTargetVirtualObject->GetTransform().Position(), end), 0.0f, 0.02f);
  w.Release();
  EXPECT_FALSE(proc.IsDiscAtBorder);
  // Nothing thrown: the follow takes the goal over again on the next frame.
  w.Step();
  EXPECT_GT(glm::distance(proc.CameraTargetGoal, end), 0.5f);
}

// The 5 % window compares speeds only, in double precision.
TEST(VelocityController, OnlyASpeedMoreThanFivePercentOffIsPushed) {
  struct Case {
    glm::vec3 target;
    float speed;
    bool pushed;
  } cases[] = {
      {{0, 0, 10}, 0.0f, true},     {{0, 0, 10}, 9.5f, false},  {{0, 0, 10}, 9.49f, true},
      {{0, 0, 10}, 10.5f, false},   {{0, 0, 10}, 10.51f, true}, {{3, 0, 4}, 5.0f, false},
      {{0, 0, 0}, 0.0f, false},     {{0, 0, 0}, 0.1f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CVelocityController::IsOffTarget(c.target, c.speed), c.pushed) << c.speed << " vs " << c.target.z;
}

// A body already at the target speed in another direction is left alone; the window closes after
// its duration and the controller stays armed but idle.
TEST(VelocityController, SpeedAlreadyRightIsLeftAloneAndTheWindowCloses) {
  DiscWorld w(DiscFeel::Frictionless());
  platform::SceneObject& puck = w.World().Instantiate(w.DiscTemplate(), {0.0f, kDiscY, 0.0f}, glm::quat(1, 0, 0, 0));
  w.Step();
  auto& body = *puck.GetComponent<platform::RigidBody>();
  auto& vc = *puck.GetComponent<CVelocityController>();
  // Built without a level: the ground is missing, so the puck floats.
  body.SetUseGravity(false);
  body.SetVelocity({5.0f, 0.0f, 0.0f});
  vc.SetVelocity({0.0f, 0.0f, 5.0f}, 0.05f);
  w.Step(5);
  EXPECT_NEAR(body.Velocity().x, 5.0f, 1e-4f);
  EXPECT_NEAR(body.Velocity().z, 0.0f, 1e-4f);
  EXPECT_FALSE(vc.ReachedTargetSpeed);
  EXPECT_TRUE(vc.Enabled);

  // A throw whose window has closed before the first step sets nothing.
  body.SetVelocity({0.0f, 0.0f, 0.0f});
  vc.SetVelocity({0.0f, 0.0f, 5.0f}, -1.0f);
  w.Step(2);
  EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 1e-4f);

  // A proper one: set once, then the component switches itself off.
  vc.SetVelocity({0.0f, 0.0f, 5.0f}, 0.05f);
  w.Step();
  EXPECT_NEAR(body.Velocity().z, 5.0f, 1e-4f);
  EXPECT_TRUE(vc.ReachedTargetSpeed);
  w.Step();
  EXPECT_FALSE(vc.IsEnabled());
}

// The pull is measured on the aiming plane: under 0.25 m there is no aim, from there on the
// launch vector is the pull reversed, capped at 1 m.
TEST(Throw, AimThresholdAndClamp) {
  struct Case {
    float pull_z;
    float aim;            // ForceVectorPixelCount
    float launch_length;  // |ForceVectorDirection| when aimed
  } cases[] = {{-0.20f, 0.0f, 0.0f}, {-0.24f, 0.0f, 0.0f}, {-0.26f, 1.0f, 0.26f},
               {-0.99f, 1.0f, 0.99f}, {-1.5f, 1.0f, 1.0f}, {-6.0f, 1.0f, 1.0f}};
  DiscWorld w(DiscFeel::Frictionless());
  auto& level = w.AddLevel(OpenLevel());
  w.ShowAndStart(level);
  CDiscLevelProcessor& p = w.Processor(level);
  platform::SceneObject& disc = w.Disc(level, 0);
  const glm::vec3 at = disc.GetTransform().Position();
  w.Press(at + glm::vec3(0.0f, 0.1f, 0.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pull_z);
    p.ForceVectorDirection = glm::vec3(0.0f);
    w.Drag({at.x, kDiscY, at.z + c.pull_z});
    EXPECT_EQ(p.ForceVectorPixelCount, c.aim);
    if (c.aim > 0.0f) {
      EXPECT_NEAR(glm::length(p.ForceVectorDirection), c.launch_length, 2e-3f);
      EXPECT_GT(p.ForceVectorDirection.z, 0.0f);  // away from the pull
      EXPECT_EQ(w.Net().AimLineRenderer->RenderElement->PositionCount(), 2);
    } else {
      EXPECT_EQ(w.Net().AimLineRenderer->RenderElement->PositionCount(), 0);
    }
  }
  w.Release();
}
