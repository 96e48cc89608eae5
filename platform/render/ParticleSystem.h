#pragma once
// A particle emitter that draws its particles as camera-facing soft sprites.
//
// Playing: Play() starts a cycle of Duration seconds (looping or not); while emitting it emits
// RateOverTime particles per second and the Bursts at their times in the cycle. Stop() ends the
// emitting; live particles finish their lives (or go at once with StopEmittingAndClear). With
// PlayOnAwake the system plays from the start every time it becomes active, pool reuse
// included; deactivating it clears its particles, so a reused effect never shows old ones.
//
// Particles are simulated once per frame by the renderer, after every LateUpdate and before
// drawing, with the frame's scaled delta time (or unscaled, with UseUnscaledTime). Their positions
// and velocities are in the simulation space: the system's own object (Local), the world, or the
// object named by CustomSimulationSpace (Custom), so particles can ride along with a camera.
//
// Randomness comes from the system's own generator, so effects never shift the game's shared
// random sequence.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Curve.h"
#include "platform/render/LiveSet.h"
#include "platform/render/Renderer.h"

namespace platform {

struct Particle {
  glm::vec3 position{0.0f};  // in the simulation space
  glm::vec3 velocity{0.0f};  // per second, in the simulation space
  float remaining_lifetime = 0.0f;  // seconds; 0 or less and it dies at the next simulation
  float start_lifetime = 1.0f;
  float start_size = 1.0f;  // metres
  glm::vec4 start_color{1.0f};
  float rotation = 0.0f;          // degrees, about the view axis
  float angular_velocity = 0.0f;  // degrees per second
};

// Values an Emit call sets instead of the system's own; unset ones come from the main settings
// (and the position and direction from the shape).
struct EmitParams {
  std::optional<glm::vec3> position;  // in the simulation space
  std::optional<glm::vec3> velocity;
  std::optional<float> start_lifetime;
  std::optional<float> start_size;
  std::optional<glm::vec4> start_color;
  std::optional<float> rotation;
};

// A value drawn uniformly between min and max; equal ends make a constant.
struct FloatRange {
  float min = 1.0f;
  float max = 1.0f;
  static FloatRange Constant(float v) { return {v, v}; }
  template <class V>
  void Visit(V& v) {
    v("Min", min);
    v("Max", max);
  }
  bool operator==(const FloatRange&) const = default;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 10;
  int cycles = 1;         // how many times it fires...
  float interval = 0.1f;  // ...this far apart
  template <class V>
  void Visit(V& v) {
    v("Time", time);
    v("Count", count);
    v("Cycles", cycles);
    v("Interval", interval);
  }
};

enum class ParticleSpace { Local = 0, World = 1, Custom = 2 };
// Where new particles start and which way they fly (in the system's own axes): a point (along
// +z), a sphere (outwards), a hemisphere (outwards, z >= 0), a cone about +z from a disc of
// ShapeRadius opening by ShapeAngle, a circle in the x-y plane (outwards), a box (along +z).
enum class EmitterShape { Point = 0, Sphere = 1, Hemisphere = 2, Cone = 3, Circle = 4, Box = 5 };
enum class ParticleStop { StopEmitting = 0, StopEmittingAndClear = 1 };

class ParticleSystem final : public Renderer {
  DP_COMPONENT(ParticleSystem)

  ParticleSystem();
  ~ParticleSystem() override;

  // ---- Main settings ----
  float Duration = 5.0f;  // seconds of one cycle
  bool Looping = true;
  float StartDelay = 0.0f;
  FloatRange StartLifetime = FloatRange::Constant(5.0f);
  FloatRange StartSpeed = FloatRange::Constant(5.0f);
  FloatRange StartSize = FloatRange::Constant(1.0f);
  FloatRange StartRotation = FloatRange::Constant(0.0f);
  glm::vec4 StartColor{1.0f};
  // With RandomBetweenColors, each particle's colour is drawn between StartColor and this.
  glm::vec4 StartColorAlt{1.0f};
  bool RandomBetweenColors = false;
  float GravityModifier = 0.0f;  // times 9.81 m/s² downwards in world space
  ParticleSpace SimulationSpace = ParticleSpace::Local;
  Ref<SceneObject> CustomSimulationSpace;  // the space of ParticleSpace::Custom
  float SimulationSpeed = 1.0f;
  bool UseUnscaledTime = false;
  bool PlayOnAwake = true;  // play from the start whenever it becomes active
  int MaxParticles = 1000;

  // ---- Emission ----
  float RateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> Bursts;

  // ---- Shape ----
  EmitterShape Shape = EmitterShape::Cone;
  float ShapeRadius = 1.0f;
  float ShapeAngle = 25.0f;  // degrees (cone)
  glm::vec3 ShapeBox{1.0f};
  bool RandomizeDirection = false;

  // ---- Over the lifetime ----
  float Drag = 0.0f;  // fraction of the speed lost per second
  FloatRange AngularVelocity = FloatRange::Constant(0.0f);
  // With ColorOverLifetime, the colour is multiplied by white at birth fading to EndColor at death.
  bool ColorOverLifetime = false;
  glm::vec4 EndColor{1.0f, 1.0f, 1.0f, 0.0f};
  Curve SizeOverLifetime;  // a multiplier over the normalised age; empty: 1

  template <class V>
  void Visit(V& v) {
    v("Duration", Duration);
    v("Looping", Looping);
    v("StartDelay", StartDelay);
    v("StartLifetime", StartLifetime);
    v("StartSpeed", StartSpeed);
    v("StartSize", StartSize);
    v("StartRotation", StartRotation);
    v("StartColor", StartColor);
    v("StartColorAlt", StartColorAlt);
    v("RandomBetweenColors", RandomBetweenColors);
    v("GravityModifier", GravityModifier);
    v("SimulationSpace", SimulationSpace);
    v("CustomSimulationSpace", CustomSimulationSpace);
    v("SimulationSpeed", SimulationSpeed);
    v("UseUnscaledTime", UseUnscaledTime);
    v("PlayOnAwake", PlayOnAwake);
    v("MaxParticles", MaxParticles);
    v("RateOverTime", RateOverTime);
    v("Bursts", Bursts);
    v("Shape", Shape);
    v("ShapeRadius", ShapeRadius);
    v("ShapeAngle", ShapeAngle);
    v("ShapeBox", ShapeBox);
    v("RandomizeDirection", RandomizeDirection);
    v("Drag", Drag);
    v("AngularVelocity", AngularVelocity);
    v("ColorOverLifetime", ColorOverLifetime);
    v("EndColor", EndColor);
    v("SizeOverLifetime", SizeOverLifetime);
    VisitRenderer(v);
  }

  // Constant shorthands of the main settings (a range reads as its min).
  float GetStartLifetime() const { return StartLifetime.min; }
  void SetStartLifetime(float seconds) { StartLifetime = FloatRange::Constant(seconds); }
  float GetStartSize() const { return StartSize.min; }
  void SetStartSize(float metres) { StartSize = FloatRange::Constant(metres); }
  float GetStartSpeed() const { return StartSpeed.min; }
  void SetStartSpeed(float speed) { StartSpeed = FloatRange::Constant(speed); }

  // ---- Control ----
  // Starts a cycle from the beginning unless it is playing already.
  void Play();
  void Stop(ParticleStop how = ParticleStop::StopEmitting);
  // Removes every live particle.
  void Clear();
  // Playing: from Play() until Stop(), or until a cycle that does not loop has ended and its
  // last particle has died.
  bool IsPlaying() const { return playing_; }
  // Playing and still inside the emitting part of its cycle.
  bool IsEmitting() const;
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  // Seconds into the current cycle.
  float PlaybackTime() const { return time_; }

  // Emits at once, whether or not it plays (up to MaxParticles).
  void Emit(int count);
  void Emit(const EmitParams& params, int count = 1);

  // ---- Particles ----
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Copies up to `capacity` live particles into `out`; returns how many it copied.
  int GetParticles(Particle* out, int capacity) const;
  int GetParticles(std::vector<Particle>& out) const {
    return GetParticles(out.data(), static_cast<int>(out.size()));
  }
  // Replaces the live particles with the first `count` of `in` (up to MaxParticles).
  void SetParticles(const Particle* in, int count);
  void SetParticles(const std::vector<Particle>& in) { SetParticles(in.data(), static_cast<int>(in.size())); }
  const std::vector<Particle>& Particles() const { return particles_; }

  // Advances by `dt` seconds of the system's clock (the renderer calls it every frame).
  void Simulate(float dt);
  // The frame's step, with the system's time settings.
  void SimulateFrame();

  // From the simulation space to world space.
  glm::mat4 SimulationToWorld() const;
  // The world size and colour of a particle now.
  float CurrentSize(const Particle& p) const;
  glm::vec4 CurrentColor(const Particle& p) const;

  Bounds WorldBounds() const override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;

 private:
  friend class LiveSet<ParticleSystem>;
  float Random01();
  float Draw(const FloatRange& r) { return r.min + (r.max - r.min) * Random01(); }
  void EmitOne(const EmitParams* params);
  void EmitBetween(float t0, float t1);
  void Reserve();

  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float delay_left_ = 0.0f;
  float rate_carry_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
  bool space_reported_ = false;
  uint32_t rng_;
  LiveSlot live_slot_;
};

}  // namespace platform
