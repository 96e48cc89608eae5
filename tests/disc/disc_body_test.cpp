// The disc body: measurements at start, the wall sweep, hit effects, pick-ups, bombs, the goal
// post flags and falling off.
#include "platform/audio/AudioSource.h"
#include "tests/disc/DiscTestWorld.h"

using namespace disctest;

namespace {

// A disc on a bare ground with no level around it, and walls on the wall layer as triggers, so
// only the sweep (not the contact solver) turns the disc.
struct SweepScene {
  DiscWorld w{DiscFeel::Frictionless()};
  platform::SceneObject* disc = nullptr;
  platform::SceneObject* wall_effect = nullptr;

  explicit SweepScene(glm::vec3 disc_at) {
    platform::World& world = w.World();
    platform::SceneObject& ground = world.CreateObject("Ground");
    ground.AddComponent<platform::PlaneCollider>().SetSize({40.0f, 40.0f});
    ground.GetComponent<platform::PlaneCollider>()->SetMaterial({0.0f, 0.0f});
    wall_effect = &world.CreateTemplate("WallHit");
    wall_effect->AddComponent<platform::AudioSource>().SetPlayOnAwake(false);
    w.DiscTemplate().GetComponent<CDisc>()->HitEffectToWall = wall_effect;
    disc = &world.Instantiate(w.DiscTemplate(), disc_at, glm::quat(1, 0, 0, 0));
    w.Step(2);  // started, resting
  }
  platform::SceneObject& AddTriggerWall(glm::vec3 center, glm::vec3 size) {
    platform::SceneObject& wall = DiscWorld::AddWall(w.World(), nullptr, center, size);
    wall.GetComponent<platform::BoxCollider>()->SetTrigger(true);
    return wall;
  }
  platform::RigidBody& Body() { return *disc->GetComponent<platform::RigidBody>(); }
  CDisc& Disc() { return *disc->GetComponent<CDisc>(); }
  // Active copies of the wall effect in the scene.
  std::vector<platform::SceneObject*> Effects() {
    std::vector<platform::SceneObject*> out;
    for (platform::SceneObject* r : w.World().Roots())
      if (r->GetName() == "cloned WallHit" && r->ActiveSelf()) out.push_back(r);
    return out;
  }
};

}  // namespace

TEST(DiscBody, StartMeasuresTheRadiusInLocalUnitsAndSetsUpTheBody) {
  SweepScene s({0.0f, kDiscY, 0.0f});
  EXPECT_FLOAT_EQ(s.Disc().DiscRadius, 0.45f);
  EXPECT_EQ(s.Disc().WallLayerMask, 1 << kWallLayer);
  EXPECT_FLOAT_EQ(s.Body().SleepThreshold(), 1.0f);
  EXPECT_EQ(s.disc->GetComponent<platform::SphereCollider>(), nullptr);  // the probe is gone
  EXPECT_EQ(s.Disc().CurrentDiscState, EDiscState::Idle);
}

TEST(DiscBody, AnUnknownWallLayerGivesBit31) {
  platform::Layers::Reset();
  DiscWorld w;
  platform::Layers::SetName(kWallLayer, "");
  platform::SceneObject& disc = w.World().Instantiate(w.DiscTemplate(), {0.0f, kDiscY, 0.0f}, glm::quat(1, 0, 0, 0));
  w.Step();
  EXPECT_EQ(static_cast<uint32_t>(disc.GetComponent<CDisc>()->WallLayerMask), 1u << 31);
}

// Moving into one wall the disc leaves the step with the mirrored velocity and plays a wall
// effect whose volume follows the squared speed.
TEST(DiscBody, TheSweepMirrorsTheVelocityOffAWall) {
  SweepScene s({0.0f, kDiscY, 0.0f});
  s.AddTriggerWall({0.0f, 0.3f, 1.0f}, {4.0f, 0.6f, 0.05f});
  s.Body().SetVelocity({0.0f, 0.0f, 3.0f});
  ASSERT_TRUE(s.w.StepUntil([&] { return s.Body().Velocity().z < 0.0f; }, 60));
  EXPECT_NEAR(s.Body().Velocity().z, -3.0f, 1e-3f);
  EXPECT_NEAR(s.Body().Velocity().x, 0.0f, 1e-2f);
  auto effects = s.Effects();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_NEAR(effects[0]->GetComponent<platform::AudioSource>()->GetVolume(), 0.5f + (9.0f - 0.1f) / 99.9f, 2e-3f);
  // Moving away from the wall keeps the velocity.
  s.w.Step(3);
  EXPECT_NEAR(s.Body().Velocity().z, -3.0f, 1e-3f);
}

// Two walls at once: the normals are averaged (not re-normalised), so straight into the corner
// the velocity (3, 0, 3) becomes (0, 0, 0).
TEST(DiscBody, TwoWallsAverageTheirNormals) {
  EXPECT_EQ(CDisc::ReflectIntoWall({3, 0, 3}, {-0.5f, 0, -0.5f}), glm::vec3(0.0f));
  EXPECT_EQ(CDisc::ReflectIntoWall({0, 0, 3}, {0, 0, -1}), glm::vec3(0, 0, -3));
  EXPECT_EQ(CDisc::ReflectIntoWall({0, 0, -3}, {0, 0, -1}), glm::vec3(0, 0, -3));  // moving away

  SweepScene s({0.0f, kDiscY, 0.0f});
  s.AddTriggerWall({0.0f, 0.3f, 0.425f}, {4.0f, 0.6f, 0.05f});  // face at z = 0.4
  s.AddTriggerWall({0.425f, 0.3f, 0.0f}, {0.05f, 0.6f, 4.0f});  // face at x = 0.4
  s.Body().SetVelocity({3.0f, 0.0f, 3.0f});
  s.w.Step();
  EXPECT_NEAR(glm::length(s.Body().Velocity()), 0.0f, 5e-3f);
}

TEST(DiscBody, HitEffectVolumeFollowsTheSquaredSpeed) {
  EXPECT_FLOAT_EQ(CDisc::HitEffectVolume(0.1f), 0.5f);
  EXPECT_FLOAT_EQ(CDisc::HitEffectVolume(0.0f), 0.5f);
  EXPECT_FLOAT_EQ(CDisc::HitEffectVolume(100.0f), 1.5f);
  EXPECT_FLOAT_EQ(CDisc::HitEffectVolume(400.0f), 1.5f);
  EXPECT_NEAR(CDisc::HitEffectVolume(9.0f), 0.5f + 8.9f / 99.9f, 1e-6f);
}

TEST(DiscBody, OutOfTheGroundBelowMinusOne) {
  SweepScene s({0.0f, kDiscY, 0.0f});
  for (auto [y, out] : {std::pair{-1.0f, false}, {-1.01f, true}, {0.1f, false}}) {
    s.disc->GetTransform().SetPosition({0.0f, y, 0.0f});
    EXPECT_EQ(s.Disc().IsOutOfGround(), out) << y;
  }
}

// Coins are collected once, on the first touch; a health bonus counts for the processor.
TEST(DiscBody, ACoinIsCollectedOnceAndABonusIsCounted) {
  DiscWorld w;
  LevelPlan plan;
  platform::SceneObject* coin = nullptr;
  platform::SceneObject* bonus = nullptr;
  plan.spawn_points = {{0.0f, kDiscY, 0.0f}, {0.0f, kDiscY, -1.5f}, {-3.0f, kDiscY, 14.0f}};
  plan.extra = [&](platform::World& world, platform::SceneObject& root) {
    coin = &DiscWorld::AddPickup(world, &root, CItemTags::Coin, {0.0f, kDiscY, 2.0f});
    bonus = &DiscWorld::AddPickup(world, &root, CProductSpecificItemTags::HealthBonus, {0.0f, kDiscY, 3.5f});
  };
  auto& level = w.AddLevel(plan);
  w.ShowAndStart(level);
  w.Flick(w.Disc(level, 0), {0.0f, 0.0f, -0.8f});
  ASSERT_TRUE(w.SettleThrow(level));
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_FALSE(bonus->ActiveSelf());
  EXPECT_EQ(w.GM().CoinCollected, 10);
  EXPECT_EQ(w.Haptics().Count(EHapticTypes::LightImpact), 1);
  EXPECT_EQ(w.Processor(level).Health, 3 + 1 - 1);  // the bonus, then the miss (nothing crossed)

  // The second disc slides over the spot where the coin was.
  platform::SceneObject& second = w.Disc(level, 1);
  w.Flick(second, {0.0f, 0.0f, -0.75f});
  ASSERT_TRUE(w.SettleThrow(level));
  ASSERT_GT(second.GetTransform().Position().z, 2.0f);
  EXPECT_EQ(w.GM().CoinCollected, 10);
  EXPECT_EQ(w.Haptics().Count(EHapticTypes::LightImpact), 1);
}

// Touching a bomb flags the disc for good and hands the bomb to the pool.
TEST(DiscBody, ABombFlagsTheDiscAndGoes) {
  DiscWorld w;
  LevelPlan plan;
  plan.spawn_points = {{0.0f, kDiscY, 0.0f}, {-3.0f, kDiscY, 14.0f}, {3.0f, kDiscY, 14.0f}};
  plan.bonus = true;  // a bomb does not end a bonus level, so the flag can be watched
  plan.extra = [&](platform::World& world, platform::SceneObject& root) {
    platform::SceneObject& bomb = world.CreateObject("Bomb", &root);
    bomb.SetTag(CProductSpecificItemTags::Bomb);
    bomb.GetTransform().SetPosition({0.0f, 0.25f, 2.5f});
    bomb.AddComponent<platform::SphereCollider>().SetRadius(0.25f);
  };
  auto& level = w.AddLevel(plan);
  w.ShowAndStart(level);
  ASSERT_EQ(level.BombGameObjects.size(), 1u);
  platform::SceneObject* bomb = level.BombGameObjects[0].Get();
  ASSERT_TRUE(bomb && bomb->ActiveInHierarchy());
  w.Flick(w.Disc(level, 0), {0.0f, 0.0f, -0.8f});
  ASSERT_TRUE(w.SettleThrow(level));
  EXPECT_TRUE(w.Disc(level, 0).GetComponent<CDisc>()->IsCollidedToBomb);
  EXPECT_FALSE(bomb->ActiveSelf());
  EXPECT_EQ(w.GM().EndGameState, EEndGameState::YetUndetermined);
}

// Discs that meet wake each other and play the disc effect at their midpoint.
TEST(DiscBody, ADiscHitWakesTheOtherAndPlaysAtTheMidpoint) {
  DiscWorld w;
  platform::SceneObject& disc_effect = w.World().CreateTemplate("DiscHit");
  w.DiscTemplate().GetComponent<CDisc>()->HitEffectToDisc = &disc_effect;
  LevelPlan plan;
  plan.spawn_points = {{0.0f, kDiscY, 0.0f}, {0.0f, kDiscY, 2.0f}, {-3.0f, kDiscY, 14.0f}};
  auto& level = w.AddLevel(plan);
  w.ShowAndStart(level);
  w.Step(40);  // the struck disc falls asleep meanwhile
  ASSERT_TRUE(w.Disc(level, 1).GetComponent<platform::RigidBody>()->IsSleeping());
  w.Flick(w.Disc(level, 0), {0.0f, 0.0f, -1.0f});
  const glm::vec3 struck_at = w.Disc(level, 1).GetTransform().Position();
  ASSERT_TRUE(w.StepUntil([&] { return w.Disc(level, 1).GetTransform().Position().z > struck_at.z + 0.05f; }, 60));
  int effects = 0;
  for (platform::SceneObject* r : w.World().Roots())
    if (r->GetName() == "cloned DiscHit") {
      ++effects;
      EXPECT_NEAR(r->GetTransform().Position().z, 1.55f, 0.1f);  // half-way between the touching discs
    }
  EXPECT_GE(effects, 1);
  EXPECT_LE(effects, 2);  // one per disc at most, each side playing its own
}

// The sweep radius is measured in the disc's local units, so a scaled disc root is reported; a
// disc at scale 1 is not.
TEST(DiscBody, AScaledDiscRootIsReported) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    DiscWorld w;
    platform::SceneObject& disc = w.World().Instantiate(w.DiscTemplate(), {0.0f, kDiscY, 0.0f}, glm::quat(1, 0, 0, 0));
    disc.GetTransform().SetLocalScale(glm::vec3(scale));
    w.Step();
    bool reported = false;
    for (const std::string& m : w.Log().Messages(platform::LogChannel::Diagnostics))
      reported |= m.find("CDisc on '" + disc.Path() + "'") == 0 && m.find("scale 1") != std::string::npos;
    EXPECT_EQ(reported, scale != 1.0f);
  }
}

// A disc without hit-effect templates still keeps the 0.1 s spacing of hits and clones nothing.
TEST(DiscBody, AnUnsetHitEffectPlaysNothing) {
  SweepScene s({0.0f, kDiscY, 0.0f});
  s.Disc().HitEffectToWall = nullptr;
  s.AddTriggerWall({0.0f, 0.3f, 1.0f}, {4.0f, 0.6f, 0.05f});
  s.Body().SetVelocity({0.0f, 0.0f, 3.0f});
  ASSERT_TRUE(s.w.StepUntil([&] { return s.Body().Velocity().z < 0.0f; }, 60));
  EXPECT_GT(s.Disc().EffectTime, 0.0f);
  EXPECT_TRUE(s.Effects().empty());
  EXPECT_FALSE(s.w.Log().Contains("Null Object"));  // the pool was never asked for nothing
}
