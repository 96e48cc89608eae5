// Camera movers: the accelerating mover reaching near and far targets at 30 and 60 frames a
// second without passing them, its braking distance, the platform dragged behind, no
// acceleration; the third-person camera's offsets and its slide.
#include <gtest/gtest.h>

#include <cmath>

#include "../BlocksTest.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "services/CCamMover.h"
#include "services/CThirdPersonCam.h"

namespace {

using platform::SceneObject;

struct MoverRun {
  int frames = 0;
  bool arrived = false;
  bool passed = false;  // ever beyond the target along the line
  Vec3 end{0.0f};
};

// A camera mover at (0, 0, 0) sent `distance` metres along +z at `fps`.
MoverRun Move(double fps, float distance, float speed, float acc) {
  platform::World world(std::make_unique<platform::FixedClock>(1.0 / fps));
  CTime::GetInstance().Zeroize();
  SceneObject& cam = world.CreateObject("Cam");
  SceneObject& deck = world.CreateObject("Deck");
  deck.GetTransform().SetPosition({3, 1, 0});
  CCamMover& m = world.CreateObject("Mover").AddComponent<CCamMover>();
  m.Cam = &cam;
  m.Platform = &deck;
  m.Cam2PlatformDist = 2.0f;
  m.CamSpeed = speed;
  m.AccelerationMeterPerSecSec = acc;
  m.TargetPos = Vec3(0, 0, distance);
  m.MoveCam = true;
  MoverRun r;
  while (m.MoveCam && r.frames < 100000) {
    world.Step();
    ++r.frames;
    if (cam.GetTransform().Position().z > distance + 1e-4f) r.passed = true;
  }
  r.arrived = !m.MoveCam;
  r.end = cam.GetTransform().Position();
  EXPECT_EQ(deck.GetTransform().Position(), Vec3(3, 1, r.end.z - 2.0f));
  platform::Time::Reset();
  return r;
}

// Near targets used to stick (braking from the cruise speed's distance at a standstill) or stop
// short; every one is reached now, in about the time of its speed profile.
TEST(CamMover, ReachesNearAndFarTargetsAtThirtyAndSixtyFramesASecond) {
  struct Case {
    double fps;
    float distance;
  } cases[] = {{60, 5}, {30, 5}, {60, 12}, {30, 12}, {60, 40}, {30, 40}, {60, 0.5f}};
  for (const Case& c : cases) {
    const MoverRun r = Move(c.fps, c.distance, 10.0f, 5.0f);
    EXPECT_TRUE(r.arrived) << c.fps << " fps, " << c.distance << " m";
    EXPECT_FALSE(r.passed) << c.fps << " fps, " << c.distance << " m";
    EXPECT_NEAR(r.end.z, c.distance, 0.1f) << c.fps << " fps, " << c.distance << " m";
    // The ideal profile: up and down at 5 m/s² with a cruise at 10 m/s when there is room.
    const float ideal = c.distance >= 20.0f ? c.distance / 10.0f + 2.0f : 2.0f * std::sqrt(c.distance / 5.0f);
    EXPECT_LT(r.frames / c.fps, ideal + 0.5) << c.fps << " fps, " << c.distance << " m";
  }
}

TEST(CamMover, CruisesAtItsSpeedAndBrakesWithinItsBrakingDistance) {
  platform::World world(std::make_unique<platform::FixedClock>(1.0 / 60.0));
  CTime::GetInstance().Zeroize();
  SceneObject& cam = world.CreateObject("Cam");
  CCamMover& m = world.CreateObject("Mover").AddComponent<CCamMover>();
  m.Cam = &cam;
  m.CamSpeed = 10.0f;
  m.AccelerationMeterPerSecSec = 5.0f;
  m.TargetPos = Vec3(0, 0, 100);
  m.MoveCam = true;
  for (int i = 0; i < 120; ++i) world.Step();  // 2 s
  EXPECT_NEAR(m.GetCurrSpeed(), 10.0f, 1e-3f);
  EXPECT_EQ(m.GetDistToDeccelarationMeter(), 10.0f);
  EXPECT_EQ(m.Dir, Vec3(0, 0, 1));
  while (100.0f - cam.GetTransform().Position().z > 10.2f) world.Step();
  EXPECT_GT(m.GetCurrAcc(), 0.0f);
  for (int i = 0; i < 3; ++i) world.Step();
  EXPECT_LT(m.GetCurrAcc(), 0.0f);  // within 10 m: braking
  m.Reset();
  const float z = cam.GetTransform().Position().z;
  world.Step();
  EXPECT_EQ(cam.GetTransform().Position().z, z);
  platform::Time::Reset();
}

TEST(CamMover, AlreadyThereStopsInTheFirstFrameAndNoAccelerationMovesAtCruiseSpeed) {
  const MoverRun there = Move(60, 0.05f, 10.0f, 5.0f);
  EXPECT_EQ(there.frames, 1);
  EXPECT_EQ(there.end, Vec3(0.0f));  // and the platform was placed once (checked in Move)
  const MoverRun flat = Move(50, 10.0f, 5.0f, 0.0f);
  EXPECT_TRUE(flat.arrived);
  EXPECT_NEAR(flat.frames, 101, 1);  // 2 s at 5 m/s, then the frame that sees it there
}

class ThirdPersonCam : public WorldTest {
 protected:
  ThirdPersonCam() : WorldTest(0.01) {
    cam = &world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<platform::Camera>();
    owner = &world.CreateObject("Car");
    owner->GetTransform().SetPosition({10, 0, 0});
    owner->GetTransform().SetEulerAngles({0, 90, 0});  // facing +x
    follow = &owner->AddComponent<CThirdPersonCam>();
    follow->CamPositionReleativeToOwner = Vec3(0, 2, -4);
    follow->CamLookAtReleativeToOwner = Vec3(0, -1, 6);
  }
  SceneObject* cam = nullptr;
  SceneObject* owner = nullptr;
  CThirdPersonCam* follow = nullptr;
};

TEST_F(ThirdPersonCam, SitsAtItsOffsetInTheOwnersAxesAndSlidesAlongItsViewThenHolds) {
  Frames(2);
  const Vec3 base(6, 2, 0);
  EXPECT_NEAR(glm::length(cam->GetTransform().Position() - base), 0.0f, 1e-4f);
  const Vec3 look = glm::normalize(Vec3(12, 1, 0) - base);
  EXPECT_NEAR(glm::dot(cam->GetTransform().Forward(), look), 1.0f, 1e-5f);
  follow->StartNegativeDeltaMovement();
  Frames(12);  // 0.12 s of the 0.25 s slide at 20 per second
  EXPECT_NEAR(glm::length(cam->GetTransform().Position() - base), 2.4f, 0.25f);
  Frames(30);
  EXPECT_NEAR(glm::length(cam->GetTransform().Position() - (base - 5.0f * look)), 0.0f, 0.05f);
  Frames(10);
  EXPECT_NEAR(glm::length(cam->GetTransform().Position() - (base - 5.0f * look)), 0.0f, 0.05f);
}

}  // namespace
