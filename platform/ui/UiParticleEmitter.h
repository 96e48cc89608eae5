#pragma once
// A particle system drawn inside the overlay (bursts, sparkles, trails behind a tutorial hand).
// Particles are sprites (the soft dot by default) emitted from the emitter's place at a rate per
// second and in timed bursts, within a cone around the emitter's up direction (or outward from a
// circle, or anywhere in its rectangle), and live for a random lifetime while gravity and drag
// act on them and their size and colour move towards the end values.
//
// In Local space particles live in the emitter's local units and move with it; in Screen space
// they are emitted at the emitter's screen position and stay where they were emitted.
// With PlayOnEnable the system plays from the start on every activation, so a pooled effect that
// is only activated plays each time. It advances in Update by the frame's scaled time and draws
// its live particles in hierarchy order like any graphic. Its random numbers are its own, so
// particles never change the game's draws.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Random.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteLibrary.h"

namespace platform::ui {

struct UiParticle {
  glm::vec2 position{0.0f};  // in the simulation space
  glm::vec2 velocity{0.0f};  // per second
  float lifetime = 0.0f;     // seconds left; 0 or less: dead
  float start_lifetime = 1.0f;
  float start_size = 24.0f;
  Rgba start_color{1.0f};
  float rotation = 0.0f;  // degrees
  float angular_velocity = 0.0f;
};

// One particle emitted by hand: where (in the simulation space), for how long, how big, in what
// colour and how fast.
struct UiEmitParams {
  glm::vec2 position{0.0f};
  glm::vec2 velocity{0.0f};
  float lifetime = 1.0f;
  float size = 24.0f;
  Rgba color{1.0f};
};

struct UiBurst {
  float Time = 0.0f;
  int32_t Count = 10;
  template <class V>
  void Visit(V& v) {
    v("Time", Time);
    v("Count", Count);
  }
};

enum class UiParticleShape : int32_t { Cone, Circle, Rect };
enum class UiSimulationSpace : int32_t { Local, Screen };

class UiParticleEmitter final : public Graphic {
  DP_COMPONENT(UiParticleEmitter)

  UiParticleEmitter();

  template <class V>
  void Visit(V& v) {
    VisitGraphic(v);
    v("Sprite", sprite_.name);
    v("Duration", duration_);
    v("Looping", looping_);
    v("PlayOnEnable", play_on_enable_);
    v("StartDelay", start_delay_);
    v("StartLifetime", start_lifetime_);
    v("StartSpeed", start_speed_);
    v("StartSize", start_size_);
    v("StartRotation", start_rotation_);
    v("AngularVelocity", angular_velocity_);
    v("StartColor", start_color_);
    v("StartColor2", start_color2_);
    v("EndColor", end_color_);
    v("EndSize", end_size_);
    v("Gravity", gravity_);
    v("Drag", drag_);
    v("RateOverTime", rate_);
    v("Bursts", bursts_);
    v("Shape", shape_);
    v("ShapeRadius", shape_radius_);
    v("ShapeAngle", shape_angle_);
    v("MaxParticles", max_particles_);
    v("SimulationSpace", space_);
    v("RandomSeed", seed_);
  }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Starts emitting from the beginning of the cycle (a playing system carries on).
  void Play();
  // Stops emitting; live particles finish their lives (or vanish with `clear`).
  void Stop(bool clear = false);
  void Clear();
  // Emits `count` particles now by the authored settings, playing or not.
  void Emit(int count);
  void Emit(const UiEmitParams& p);
  // Advances the simulation by `dt` seconds (Update does this with the frame's time).
  void Simulate(float dt);

  // Emitting, or particles still alive.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  // The live particles; SetParticles replaces them (a lifetime of 0 or less kills one).
  const std::vector<UiParticle>& Particles() const { return particles_; }
  void SetParticles(const std::vector<UiParticle>& particles);

  UiSimulationSpace SimulationSpace() const { return space_; }
  void SetSimulationSpace(UiSimulationSpace s) { space_ = s; }
  float StartLifetime() const { return start_lifetime_.y; }
  // Sets the lifetime range to one value.
  void SetStartLifetime(float seconds) { start_lifetime_ = glm::vec2(seconds); }
  float StartSize() const { return start_size_.y; }
  void SetStartSize(float size) { start_size_ = glm::vec2(size); }
  glm::vec2 StartSpeed() const { return start_speed_; }
  void SetStartSpeed(glm::vec2 range) { start_speed_ = range; }
  Rgba StartColor() const { return start_color_; }
  void SetStartColor(Rgba c) { start_color_ = start_color2_ = c; }
  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }
  bool Looping() const { return looping_; }
  void SetLooping(bool on) { looping_ = on; }
  float RateOverTime() const { return rate_; }
  void SetRateOverTime(float per_second) { rate_ = per_second; }
  std::vector<UiBurst>& Bursts() { return bursts_; }
  void SetShape(UiParticleShape s, float radius, float angle_deg) {
    shape_ = s;
    shape_radius_ = radius;
    shape_angle_ = angle_deg;
  }
  bool PlayOnEnable() const { return play_on_enable_; }
  void SetPlayOnEnable(bool on) { play_on_enable_ = on; }
  int32_t MaxParticles() const { return max_particles_; }
  void SetMaxParticles(int32_t n);
  void SetGravity(glm::vec2 g) { gravity_ = g; }
  void SetEndValues(Rgba end_color, float end_size) {
    end_color_ = end_color;
    end_size_ = end_size;
  }
  void SetSprite(const std::shared_ptr<Sprite>& s) { sprite_.Set(s); }

  void Populate(GraphicMesh& mesh) override;

 private:
  void EmitOne();
  float Range(glm::vec2 r);

  SpriteRef sprite_;
  float duration_ = 1.0f;
  bool looping_ = true;
  bool play_on_enable_ = true;
  float start_delay_ = 0.0f;
  glm::vec2 start_lifetime_{1.0f, 1.0f};
  glm::vec2 start_speed_{200.0f, 200.0f};
  glm::vec2 start_size_{24.0f, 24.0f};
  glm::vec2 start_rotation_{0.0f, 0.0f};
  glm::vec2 angular_velocity_{0.0f, 0.0f};
  Rgba start_color_{1.0f};
  Rgba start_color2_{1.0f};
  Rgba end_color_{1.0f, 1.0f, 1.0f, 0.0f};
  float end_size_ = 1.0f;
  glm::vec2 gravity_{0.0f, 0.0f};
  float drag_ = 0.0f;
  float rate_ = 10.0f;
  std::vector<UiBurst> bursts_;
  UiParticleShape shape_ = UiParticleShape::Cone;
  float shape_radius_ = 0.0f;
  float shape_angle_ = 25.0f;
  int32_t max_particles_ = 100;
  UiSimulationSpace space_ = UiSimulationSpace::Local;
  int32_t seed_ = 0;

  std::vector<UiParticle> particles_;
  Pcg32 random_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycle_time_ = 0.0f;
  float emit_accumulator_ = 0.0f;
};

}  // namespace platform::ui
