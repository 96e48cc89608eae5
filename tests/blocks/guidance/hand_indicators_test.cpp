// The hand indicators of the 3D scene: the particle hand's cycle along its four markers, the hand
// kept one size on screen, and the waypoint hand walking its path.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "../BlocksTest.h"
#include "guidance/CHandIndicator.h"
#include "guidance/CInputIndicatorController.h"
#include "guidance/CTouchDragIndicator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"

namespace {

using platform::SceneObject;

// 1/20 s frames; the null renderer simulates the particles every frame, as the game's does.
class HandIndicators : public WorldTest {
 protected:
  HandIndicators() : WorldTest(0.05) {
    platform::RenderSystemOptions options;
    options.backend = platform::RenderBackend::Null;
    renderer = platform::CreateRenderSystem(options);
    world.AddSystem(*renderer);
    SceneObject& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<platform::Camera>();
  }
  ~HandIndicators() override { world.RemoveSystem(*renderer); }

  SceneObject& Marker(const char* name, Vec3 at) {
    SceneObject& m = world.CreateObject(name);
    m.GetTransform().SetPosition(at);
    return m;
  }
  // A particle hand on an inactive object, its four markers in from behind, on the origin, pulled
  // back and out to the side.
  CTouchDragIndicator& DragIndicator();

  std::unique_ptr<platform::RenderSystem> renderer;
  platform::Camera* camera = nullptr;
};

// Emits one world-space hand particle per cycle, as an authored system would.
platform::ParticleSystem& HandSystem(SceneObject& o) {
  auto& ps = o.AddComponent<platform::ParticleSystem>();
  ps.SimulationSpace = platform::ParticleSpace::World;
  ps.RateOverTime = 0.0f;
  ps.Bursts = {platform::ParticleBurst{0.0f, 1, 1, 0.1f}};
  ps.SetStartSpeed(0.0f);
  ps.SetStartSize(0.8f);
  return ps;
}

CTouchDragIndicator& HandIndicators::DragIndicator() {
  SceneObject& hand = world.CreateObject("Hand");
  hand.SetActive(false);
  HandSystem(hand);
  auto& drag = hand.AddComponent<CTouchDragIndicator>();
  drag.StartPosition = &Marker("Start", {0, 0, -4});
  drag.TapPosition = &Marker("Tap", {0, 0, 0});
  drag.DragPosition = &Marker("Drag", {0, 0, -2});
  drag.EndPosition = &Marker("End", {3, 0, -2});
  return drag;
}

TEST_F(HandIndicators, TheParticleHandsCycleFitsItsPhasesAndRepeatsWithTheSystem) {
  platform::ScopedLogCapture capture;
  CTouchDragIndicator& drag = DragIndicator();
  drag.EnterDuration = 2.0f;
  drag.GetSceneObject().SetActive(true);
  Frames(1);
  // T = 2 + 0.5 + 1 + 0.5 + 2 x 0.3 = 4.6 s.
  platform::ParticleSystem& ps = *drag.GetHandParticleSystem();
  EXPECT_FLOAT_EQ(ps.GetStartLifetime(), 5.6f);
  EXPECT_FLOAT_EQ(ps.Duration, 5.6f);
  EXPECT_FLOAT_EQ(drag.GetStartSize(), 0.8f);
  EXPECT_FLOAT_EQ(drag.GetPressedSize(), 0.56f);

  struct Sample {
    float at;
    Vec3 pos;
    float size;
  };
  std::vector<Sample> samples;
  for (int i = 0; i < 140 && (samples.empty() || ps.ParticleCount() > 0); ++i) {
    Frames(1);
    if (ps.ParticleCount() > 0) samples.push_back({platform::Time::Now(), ps.Particles()[0].position, ps.Particles()[0].start_size});
  }
  ASSERT_TRUE(drag.Playing() || !samples.empty());
  auto at = [&](float t) {
    const Sample* best = &samples.front();
    for (const Sample& s : samples)
      if (std::abs(s.at - t) < std::abs(best->at - t)) best = &s;
    return *best;
  };
  const float t0 = samples.front().at;  // the cycle's first step
  // The enter takes its 2 s and ends on the tap marker at full size; the press then shrinks it.
  EXPECT_LT(glm::distance(at(t0 + 1.95f).pos, Vec3(0, 0, 0)), 1e-4f);
  EXPECT_FLOAT_EQ(at(t0 + 1.95f).size, 0.8f);
  EXPECT_LT(at(t0 + 1.0f).pos.z, -0.5f) << "still on its way at half time";
  EXPECT_FLOAT_EQ(at(t0 + 2.3f).size, 0.56f);
  // The drag (after the 0.5 s hold) takes 1 s and ends on the drag marker.
  EXPECT_LT(glm::distance(at(t0 + 2.75f).pos, Vec3(0, 0, 0)), 1e-4f) << "held";
  EXPECT_LT(glm::distance(at(t0 + 3.85f).pos, Vec3(0, 0, -2)), 1e-4f);
  EXPECT_FLOAT_EQ(at(t0 + 4.2f).size, 0.8f) << "released";
  // The exit ends on the end marker at size 0, never below.
  for (const Sample& s : samples) EXPECT_GE(s.size, 0.0f) << s.at;
  EXPECT_LT(glm::distance(samples.back().pos, Vec3(3, 0, -2)), 1e-4f);
  EXPECT_FLOAT_EQ(samples.back().size, 0.0f);
  // Then the particle dies, and the system's next cycle (5.6 s after the first) starts another.
  Frames(1);
  EXPECT_FALSE(drag.Playing());
  Frames(30);
  EXPECT_TRUE(drag.Playing());
  std::vector<std::string> said;
  for (const auto& line : capture.Sink().Lines()) said.push_back(line.message);
  EXPECT_EQ(said, (std::vector<std::string>{"CTouchDragIndicator StartSize: 0.8", "Started", "Stopped", "Started"}));
}

TEST_F(HandIndicators, WithTheDefaultsOneCycleIsThreePointSixSeconds) {
  SceneObject& hand = world.CreateObject("Hand");
  HandSystem(hand);
  auto& drag = hand.AddComponent<CTouchDragIndicator>();
  Frames(1);
  EXPECT_FLOAT_EQ(drag.GetHandParticleSystem()->GetStartLifetime(), 4.6f);
  EXPECT_FLOAT_EQ(drag.GetHandParticleSystem()->Duration, 4.6f);
}

// A phase of no time, and the last frame of a phase running past its duration: the exit's size
// 1 - t^3 went below zero there.
TEST_F(HandIndicators, PhasesOfNoTimeCompleteAtOnceAndNoSizeGoesBelowZero) {
  CTouchDragIndicator& drag = DragIndicator();
  drag.EnterDuration = 0.0f;
  drag.ExitDuration = 0.12f;  // 2.4 frames
  drag.GetSceneObject().SetActive(true);
  std::vector<float> sizes;
  bool started = false;
  for (int i = 0; i < 80; ++i) {
    Frames(1);
    platform::ParticleSystem& ps = *drag.GetHandParticleSystem();
    if (ps.ParticleCount() == 0) continue;
    if (!started) {
      started = true;
      Frames(1);
      EXPECT_LT(glm::distance(ps.Particles()[0].position, Vec3(0, 0, 0)), 1e-4f) << "on the tap marker at once";
    }
    sizes.push_back(ps.Particles()[0].start_size);
  }
  ASSERT_FALSE(sizes.empty());
  for (float s : sizes) EXPECT_GE(s, 0.0f);
  EXPECT_FALSE(std::isnan(sizes.back()));
}

TEST_F(HandIndicators, TheHandParticleKeepsOneSizeOnScreen) {
  camera->GetTransform().SetPosition({0, 0, 0});
  SceneObject& hand = world.CreateObject("Hand");
  hand.GetTransform().SetPosition({0, 6, 8});  // 10 units away
  auto& ps = HandSystem(hand);
  auto& indicator = hand.AddComponent<CHandIndicator>();
  EXPECT_FLOAT_EQ(ps.GetStartSize(), 1.5f) << "set when created";
  hand.GetTransform().SetPosition({0, 0, 20});
  Frames(1);
  EXPECT_FLOAT_EQ(ps.GetStartSize(), 3.0f);
  EXPECT_EQ(indicator.GetHandParticle(), &ps);
}

TEST_F(HandIndicators, TheWaypointHandWalksEachLegThenStartsOver) {
  SceneObject& hand = world.CreateObject("Hand");
  auto& walker = world.CreateObject("Walker").AddComponent<CInputIndicatorController>();
  walker.WayPoints = {&Marker("W0", {0, 0, 0}), &Marker("W1", {0, 0, 5}), &Marker("W2", {5, 0, 5})};
  walker.HandIndicator = &hand;
  Frames(1);
  // Three waypoints in 1.5 s: 0.5 s a leg.
  EXPECT_FLOAT_EQ(walker.GetLerpTimeSec(), 0.5f);
  std::vector<Vec3> path{hand.GetTransform().Position()};
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    path.push_back(hand.GetTransform().Position());
  }
  auto first_at = [&](Vec3 p, size_t from) {
    for (size_t i = from; i < path.size(); ++i)
      if (glm::distance(path[i], p) < 1e-4f) return i;
    return path.size();
  };
  const size_t w1 = first_at({0, 0, 5}, 0);
  const size_t w2 = first_at({5, 0, 5}, w1);
  const size_t back = first_at({0, 0, 0}, w2);
  ASSERT_LT(back, path.size());
  EXPECT_NEAR((w2 - w1) * 0.05f, 0.5f + 0.05f, 0.051f) << "a leg, and the frame that notices its end";
  EXPECT_NEAR(path[w1 / 2].z, 2.5f, 0.3f) << "straight along the first leg";
  EXPECT_EQ(back, w2 + 1) << "from the last waypoint it jumps back to the first";
  EXPECT_GT(path[back + 2].z, 0.0f) << "and walks on to the second";

  // A budget of 0: every leg is over at once, and nothing divides by zero.
  walker.TotalAnimTimeSec = 0.0f;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    EXPECT_FALSE(std::isnan(hand.GetTransform().Position().x));
  }
}

TEST_F(HandIndicators, AWaypointPathThatCannotBeWalkedIsReportedOnce) {
  platform::ScopedLogCapture capture;
  SceneObject& hand = world.CreateObject("Hand");
  auto& walker = world.CreateObject("Walker").AddComponent<CInputIndicatorController>();
  walker.WayPoints = {&Marker("W0", {0, 0, 0})};
  walker.HandIndicator = &hand;
  Frames(3);
  EXPECT_EQ(capture.Sink().Messages(platform::LogChannel::Diagnostics).size(), 1u);
  EXPECT_EQ(hand.GetTransform().Position(), Vec3(0.0f));
}

}  // namespace
