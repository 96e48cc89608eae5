// Particle systems as effects use them: a burst on every activation (pool reuse included),
// emitting with parameters, reading and writing particles, and simulation spaces.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "RenderTestSupport.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"

namespace {
using namespace platform;

// Steps a world at 60 steps a second and checks how many particles live and where they are.
// Burst() attaches a system whose one source is a single burst, so the expected count is known; a
// count of 0 gives a quiet system that tests fill through Emit(). Bursts and motion wait for a
// world step, whereas Emit(), SetParticles() and deactivation change the count at once. Positions
// are stored in simulation space and need SimulationToWorld() before they can be compared in the
// world.
class Particles : public rendertest::WorldTest {
 protected:
  void SetUp() override {
    // This override replaces the base set-up, so it has to be called explicitly.
    WorldTest::SetUp();
    UseRenderer(RenderBackend::Null);
  }
  // A hit effect: one burst of `count`, no steady emission, not looping.
  ParticleSystem& Burst(SceneObject& o, int count = 12) {
    // Configured before it is attached, because attaching to an active object starts the system at
    // once, as the first test shows.
    auto ps = std::make_unique<ParticleSystem>();
    ps->RateOverTime = 0.0f;
    ps->Looping = false;
    ps->Duration = 0.5f;
    ps->StartLifetime = FloatRange::Constant(0.4f);
    ps->Bursts = {ParticleBurst{0.0f, count, 1, 0.1f}};
    // Ownership moves to the object. The cast is sound because the component was made as a
    // ParticleSystem above.
    return static_cast<ParticleSystem&>(o.AttachComponent(std::move(ps)));
  }
};

TEST_F(Particles, AnEffectPlaysOnEveryActivationAndStartsClean) {
  SceneObject& fx = world->CreateObject("HitEffect");
  ParticleSystem& ps = Burst(fx);
  // Playing begins on attachment, but the burst's particles appear only with the first step.
  EXPECT_TRUE(ps.IsPlaying());
  world->Step();
  EXPECT_EQ(ps.ParticleCount(), 12);
  EXPECT_TRUE(ps.IsPlaying());
  // Fifty steps are about 0.83 s, against a cycle of 0.5 s and a lifetime of 0.4 s.
  world->Run(50);  // past the cycle and every particle's life
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_FALSE(ps.IsAlive());

  // Reused from a pool: deactivated mid-effect, then activated again.
  world->Step();
  // The effect has already run out here, so this covers reuse after a natural end; switching off
  // with live particles follows below.
  fx.SetActive(false);
  fx.SetActive(true);
  world->Step();
  EXPECT_EQ(ps.ParticleCount(), 12);
  // The particles are about 0.1 s into a 0.4 s life, so the zero after deactivation cannot be due
  // to age.
  world->Run(5);
  fx.SetActive(false);
  EXPECT_EQ(ps.ParticleCount(), 0) << "an inactive effect keeps no particles";
  fx.SetActive(true);
  world->Step();
  EXPECT_EQ(ps.ParticleCount(), 12) << "the burst fires again, with no leftovers";
}

TEST_F(Particles, AClonedActiveEffectPlaysAtOnce) {
  SceneObject& templ = world->CreateTemplate("WinParticles");
  ParticleSystem& t = Burst(templ, 30);
  SceneObject& copy = world->Instantiate(templ);
  world->Step();
  EXPECT_EQ(copy.GetComponent<ParticleSystem>()->ParticleCount(), 30);
  EXPECT_EQ(t.ParticleCount(), 0) << "templates are never simulated";
}

TEST_F(Particles, WithoutPlayOnAwakeNothingHappensUntilPlay) {
  SceneObject& fx = world->CreateObject("Trail");
  auto owned = std::make_unique<ParticleSystem>();
  // Must be cleared before attachment, which would otherwise start the system.
  owned->PlayOnAwake = false;
  owned->RateOverTime = 60.0f;
  ParticleSystem& ps = static_cast<ParticleSystem&>(fx.AttachComponent(std::move(owned)));
  world->Run(10);
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_EQ(ps.ParticleCount(), 0);
  ps.Play();
  EXPECT_TRUE(ps.IsEmitting());
  world->Run(60);  // one second at 60 per second
  // The tolerance of one allows for rounding when emission is summed over steps. The default
  // lifetime has to outlast this second, or the earliest particles would be gone.
  EXPECT_NEAR(ps.ParticleCount(), 60, 1);
  ps.Stop();
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_GT(ps.ParticleCount(), 0) << "stopping lets live particles finish";
  ps.Play();
  // Unlike the plain Stop() above, this removes live particles at once, without a step.
  ps.Stop(ParticleStop::StopEmittingAndClear);
  EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(Particles, EmitParametersOverrideTheMainSettings) {
  SceneObject& fx = world->CreateObject("Follow");
  ParticleSystem& ps = Burst(fx, 0);
  ps.StartColor = {1, 0, 0, 1};
  ps.SetStartSize(0.3f);
  // Fields left unset fall back to the system's main settings, here the size of 0.3.
  EmitParams params;
  params.position = glm::vec3(1, 2, 3);
  params.start_lifetime = 9.0f;
  params.start_color = glm::vec4(0, 1, 0, 1);
  // Emission order decides the buffer order: these two fill slots 0 and 1, and the plain one below
  // takes slot 2.
  ps.Emit(params, 2);
  ps.Emit(1);
  ASSERT_EQ(ps.ParticleCount(), 3);
  std::vector<Particle> buffer(8);
  // Returns how many were copied, 3, and not the buffer's size of 8.
  ASSERT_EQ(ps.GetParticles(buffer), 3);
  EXPECT_EQ(buffer[0].position, glm::vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(buffer[0].remaining_lifetime, 9.0f);
  EXPECT_EQ(buffer[0].start_color, glm::vec4(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(buffer[0].start_size, 0.3f);  // not overridden: from the main settings
  EXPECT_EQ(buffer[2].start_color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(ps.GetParticles(buffer.data(), 1), 1);  // no more than the buffer holds
}

TEST_F(Particles, ParticlesWrittenBackMoveAndAZeroLifetimeKillsAtTheNextStep) {
  SceneObject& fx = world->CreateObject("Hand");
  ParticleSystem& ps = Burst(fx, 0);
  ps.Emit(EmitParams{glm::vec3(0), glm::vec3(0), 5.0f, std::nullopt, std::nullopt, std::nullopt}, 1);
  Particle p[1];
  ASSERT_EQ(ps.GetParticles(p, 1), 1);
  p[0].position = {4, 0, 0};
  p[0].velocity = {0, 6, 0};
  // GetParticles() filled a copy, so the edits count only once they are written back.
  ps.SetParticles(p, 1);
  world->Step();
  ASSERT_EQ(ps.GetParticles(p, 1), 1);
  // One step of 1/60 s at speed 6 moves the particle by 0.1.
  EXPECT_NEAR(p[0].position.y, 6.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(p[0].position.x, 4.0f, 1e-6f);
  p[0].remaining_lifetime = 0.0f;
  ps.SetParticles(p, 1);
  EXPECT_EQ(ps.ParticleCount(), 1);  // dies at the next simulation, not on the write
  world->Step();
  EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(Particles, TheCountNeverPassesMaxParticles) {
  SceneObject& fx = world->CreateObject("Fountain");
  ParticleSystem& ps = Burst(fx, 500);
  // Setting the cap after attachment is early enough, since the burst waits for the first step.
  ps.MaxParticles = 100;
  world->Step();
  EXPECT_EQ(ps.ParticleCount(), 100);
  std::vector<Particle> many(300);
  // Writing back obeys the same cap: 300 are offered and 100 kept.
  ps.SetParticles(many);
  EXPECT_EQ(ps.ParticleCount(), 100);
}

TEST_F(Particles, ACustomSpaceCarriesTheParticlesWithIt) {
  SceneObject& camera = world->CreateObject("Camera");
  camera.GetTransform().SetPosition({0, 0, 0});
  SceneObject& fx = world->CreateObject("Trail", &camera);
  ParticleSystem& ps = Burst(fx, 0);
  ps.SimulationSpace = ParticleSpace::Custom;
  ps.CustomSimulationSpace = &camera;
  ps.Emit(EmitParams{glm::vec3(0, 0, 0.5f), glm::vec3(0), 5.0f, std::nullopt, std::nullopt, std::nullopt}, 1);
  // Moved after emission: the stored position stays (0, 0, 0.5), and the camera's transform
  // carries it to (10, 0, 0.5).
  camera.GetTransform().SetPosition({10, 0, 0});
  world->Step();
  glm::vec3 world_pos = glm::vec3(ps.SimulationToWorld() * glm::vec4(ps.Particles()[0].position, 1.0f));
  EXPECT_LT(glm::distance(world_pos, glm::vec3(10, 0, 0.5f)), 1e-5f);
  // In world space the same particle stays behind.
  ps.SimulationSpace = ParticleSpace::World;
  EXPECT_LT(glm::distance(glm::vec3(ps.SimulationToWorld() * glm::vec4(ps.Particles()[0].position, 1.0f)),
                          glm::vec3(0, 0, 0.5f)),
            1e-5f);
}

TEST_F(Particles, GravityPullsDownInWorldSpaceWhateverTheSystemsTurn) {
  SceneObject& fx = world->CreateObject("Confetti");
  // A pull applied along the system's own down axis would send the particle upwards here.
  fx.GetTransform().SetEulerAngles({0, 0, 180});  // upside down
  ParticleSystem& ps = Burst(fx, 0);
  ps.GravityModifier = 1.0f;
  ps.Emit(EmitParams{glm::vec3(0), glm::vec3(0), 5.0f, std::nullopt, std::nullopt, std::nullopt}, 1);
  world->Run(30);
  glm::vec3 w = glm::vec3(ps.SimulationToWorld() * glm::vec4(ps.Particles()[0].position, 1.0f));
  // Half a second of free fall at about 9.8 covers roughly 1.2 units, so the limit leaves room for
  // step error.
  EXPECT_LT(w.y, -0.5f);
}

TEST_F(Particles, EffectsDoNotShiftTheGamesRandomSequence) {
  Random::Seed(42);
  float a = Random::Value();
  Random::Seed(42);
  SceneObject& fx = world->CreateObject("Sparks");
  Burst(fx, 50);
  world->Run(3);
  // If the burst drew from the shared generator, this would be a later value of the sequence.
  // Exact equality is right because the same seed repeats the same value.
  EXPECT_EQ(Random::Value(), a);
}

}  // namespace
