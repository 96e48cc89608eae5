// The camera follow as a player sees it, through the rig and the main camera: it glides (no
// lurch, no overshoot) and keeps a thrown disc in view through its slide and its wall bounce.
#include <algorithm>
#include <memory>

#include "platform/render/RenderSystem.h"
#include "tests/disc/DiscTestWorld.h"

using namespace disctest;

namespace {

constexpr float kScreenW = 1080.0f;
constexpr float kScreenH = 1920.0f;

// A disc world whose main camera the rig drives (the renderer's brain, with nothing drawn), set
// up as the shipped levels: 9 m up, 5.2 m behind a target 2.6 m ahead of the rear-most disc, a
// 52 degree view; walls 5 m either side of the centre line.
class CameraFollow : public ::testing::Test {
 protected:
  // A fresh world with the level started and a few frames run.
  void Start(const LevelPlan& plan) {
    TearDown();
    world_ = std::make_unique<DiscWorld>();
    DiscWorld& w = *world_;
    platform::RenderSystemOptions options;
    options.backend = platform::RenderBackend::Null;
    renderer_ = platform::CreateRenderSystem(options);
    w.World().AddSystem(*renderer_);
    level_ = &w.AddLevel(plan);
    platform::SceneObject* rig = w.World().Find(plan.name + "/CMCamera/VirtualCamera");
    ASSERT_NE(rig, nullptr);
    rig->GetComponent<platform::VirtualCamera>()->FieldOfView = 52.0f;
    rig->GetComponent<platform::FollowOffset>()->Offset = {0.0f, 9.0f, -5.2f};
    level_->GetSceneObject().GetComponent<CDiscLevelProcessor>()->DistanceBetweenCameraTargetAndRearMostDisc = 2.6f;
    w.ShowAndStart(*level_);
    w.Step(5);
  }
  void TearDown() override {
    if (renderer_) world_->World().RemoveSystem(*renderer_);
    renderer_.reset();
    world_.reset();
  }
  DiscWorld& W() { return *world_; }
  CDiscLevelProcessor& Proc() { return W().Processor(*level_); }
  platform::SceneObject& Disc(size_t i) { return W().Disc(*level_, i); }
  bool Idle() { return W().Referee(*level_).SelectedDiscState == EDiscState::Idle; }

  std::unique_ptr<DiscWorld> world_;
  std::unique_ptr<platform::RenderSystem> renderer_;
  CProductSpecificLevelObject* level_ = nullptr;
};

LevelPlan Walled() {
  LevelPlan plan;
  plan.extra = [](platform::World& world, platform::SceneObject& root) {
    DiscWorld::AddWall(world, &root, {-5.0f, 0.25f, 15.0f}, {0.4f, 0.5f, 40.0f});
    DiscWorld::AddWall(world, &root, {5.0f, 0.25f, 15.0f}, {0.4f, 0.5f, 40.0f});
  };
  return plan;
}

}  // namespace

// A full-power pass between the other two, then the follow to the new rear-most disc: the ground
// never moves on screen by 2 % of its height or more in one frame, and once the throw is settled
// the target closes on its goal without passing it.
TEST_F(CameraFollow, GlidesWithoutALurchOrAnOvershoot) {
  Start(Walled());
  DiscWorld& w = W();
  const glm::vec3 marks[] = {{0.0f, 0.0f, 2.0f}, {-2.0f, 0.0f, 6.0f}, {2.0f, 0.0f, 9.0f}};
  auto screen = [&](glm::vec3 p) { return w.Screen(p); };
  glm::vec2 last[3];
  for (int i = 0; i < 3; ++i) last[i] = screen(marks[i]);
  float worst = 0.0f;
  auto frame = [&] {
    w.Step();
    for (int i = 0; i < 3; ++i) {
      const glm::vec2 now = screen(marks[i]);
      worst = std::max(worst, glm::distance(now, last[i]));
      last[i] = now;
    }
  };
  const glm::vec3 start = Disc(0).GetTransform().Position();
  w.Flick(Disc(0), {0.0f, 0.0f, -1.0f});
  for (int i = 0; i < 300 && !Idle(); ++i) frame();
  ASSERT_TRUE(Idle());
  ASSERT_GT(Disc(0).GetTransform().Position().z, start.z + 4.0f) << "the pass went forward";
  frame();  // the follow takes its new goal
  float gap = glm::distance(Proc().CameraTargetVirtualObject->GetTransform().Position(), Proc().CameraTargetGoal);
  EXPECT_GT(gap, 0.5f) << "the follow has somewhere to go after the stop";
  for (int i = 0; i < 150; ++i) {
    frame();
    const float now = glm::distance(Proc().CameraTargetVirtualObject->GetTransform().Position(), Proc().CameraTargetGoal);
    EXPECT_LE(now, gap + 1e-4f) << "frame " << i << " after the stop";
    gap = now;
  }
  EXPECT_LT(gap, 0.05f) << "arrived";
  EXPECT_LT(worst, 0.02f * kScreenH);
  EXPECT_GT(worst, 1.0f) << "the camera did move";
}

// A hard sideways throw runs into the wall and bounces back: the disc stays on screen, with a
// margin, in every frame until it stops.
TEST_F(CameraFollow, ASidewaysThrowAndItsWallBounceStayOnScreen) {
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    Start(Walled());
    DiscWorld& w = W();
    platform::SceneObject& disc = Disc(0);
    w.Flick(disc, {side * 1.0f, 0.0f, -0.25f});
    bool bounced = false;
    float last_x = disc.GetTransform().Position().x;
    float heading = 0.0f;
    for (int i = 0; i < 300 && !Idle(); ++i) {
      w.Step();
      const glm::vec3 p = disc.GetTransform().Position();
      const glm::vec2 s = w.Screen(p);
      EXPECT_GT(s.x, 0.04f * kScreenW) << "frame " << i;
      EXPECT_LT(s.x, 0.96f * kScreenW) << "frame " << i;
      EXPECT_GT(s.y, 0.0f) << "frame " << i;
      EXPECT_LT(s.y, kScreenH) << "frame " << i;
      const float dx = p.x - last_x;
      if (heading != 0.0f && dx * heading < -1e-4f) bounced = true;
      if (std::abs(dx) > 1e-4f) heading = dx;
      last_x = p.x;
    }
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(bounced) << "it met the wall";
  }
}
