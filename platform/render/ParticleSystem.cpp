/*
 * Emits, ages and moves particles held in one flat array. SimulateFrame picks the clock and calls
 * Simulate, which first advances the live particles, then uses up the start delay, and then walks
 * the cycle through EmitBetween, which turns bursts and rate into EmitOne calls. Direct Emit calls
 * reach EmitOne without touching the cycle. Positions and velocities stay in the simulation space,
 * and SimulationToWorld converts them for gravity and bounds. Playing and emitting are separate
 * flags, because a cycle that does not loop stops emitting before its last particles die.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/matrix.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
constexpr int kMaxParticlesCap = 100000;
constexpr float kGravity = 9.81f;
uint32_t next_seed = 0x9E3779B9u;
}  // namespace

ParticleSystem::ParticleSystem() {
  next_seed = next_seed * 1664525u + 1013904223u;
  // The lowest bit is forced on because the shifts and xors in Random01 would stay at zero forever
  // from a zero state.
  rng_ = next_seed | 1u;
}

ParticleSystem::~ParticleSystem() { LiveSet<ParticleSystem>::Remove(this); }

std::shared_ptr<Material> ParticleSystem::DefaultMaterial() const { return DefaultParticleMaterial(); }

void ParticleSystem::Awake() { Reserve(); }

void ParticleSystem::OnEnable() {
  LiveSet<ParticleSystem>::Add(this);
  if (PlayOnAwake) {
    // Cleared so that Play() does not return early and the cycle restarts from the beginning.
    playing_ = false;
    Play();
  }
}

void ParticleSystem::OnDisable() {
  LiveSet<ParticleSystem>::Remove(this);
  Stop(ParticleStop::StopEmittingAndClear);
}

void ParticleSystem::Reserve() {
  // MaxParticles is a public field, so it is clamped again at each entry point that adds or
  // simulates particles: -5 becomes 0 and 250000 becomes 100000. Lowering it does not remove live
  // particles; it only blocks new ones.
  MaxParticles = std::clamp(MaxParticles, 0, kMaxParticlesCap);
  if (particles_.capacity() < static_cast<size_t>(MaxParticles)) particles_.reserve(static_cast<size_t>(MaxParticles));
}

float ParticleSystem::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits divided by 2^24 fit a float exactly, so the result can be 0 but never 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

// Resets the clock, the fractional carry and the delay, but keeps particles still alive from an
// earlier cycle.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  rate_carry_ = 0.0f;
  delay_left_ = std::max(0.0f, StartDelay);
  Reserve();
}

// Without clearing, the remaining particles still age, because Simulate moves them before it
// checks playing_.
void ParticleSystem::Stop(ParticleStop how) {
  playing_ = false;
  emitting_ = false;
  if (how == ParticleStop::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

bool ParticleSystem::IsEmitting() const { return playing_ && emitting_; }

glm::mat4 ParticleSystem::SimulationToWorld() const {
  switch (SimulationSpace) {
    case ParticleSpace::Local:
      return GetTransform().LocalToWorldMatrix();
    case ParticleSpace::World:
      return glm::mat4(1.0f);
    case ParticleSpace::Custom:
      if (SceneObject* space = CustomSimulationSpace.Get()) return space->GetTransform().LocalToWorldMatrix();
      break;
  }
  return glm::mat4(1.0f);
}

void ParticleSystem::EmitOne(const EmitParams* params) {
  // At the limit new particles are dropped; none of the live ones is replaced.
  if (static_cast<int>(particles_.size()) >= MaxParticles) return;
  if (SimulationSpace == ParticleSpace::Custom && !CustomSimulationSpace && !space_reported_) {
    space_reported_ = true;
    Log::DiagWarning("ParticleSystem on '" + GetSceneObject().Path() +
                     "': custom simulation space without an object; simulating in world space");
  }
  // Shape: a position and a direction in the system's own axes.
  glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
  auto random_unit = [&] {
    // A uniform height and a uniform angle give directions spread evenly over the sphere. The
    // max() guards the square root against a slightly negative value from rounding.
    float z = Random01() * 2.0f - 1.0f;
    float a = Random01() * glm::two_pi<float>();
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return glm::vec3(r * std::cos(a), r * std::sin(a), z);
  };
  switch (Shape) {
    case EmitterShape::Point:
      break;
    case EmitterShape::Sphere:
    case EmitterShape::Hemisphere:
      dir = random_unit();
      if (Shape == EmitterShape::Hemisphere) dir.z = std::abs(dir.z);
      // The cube root spreads the points evenly through the volume; a plain random radius would
      // crowd the centre. A draw of 0.125 lands at half the radius.
      pos = dir * ShapeRadius * std::cbrt(Random01());
      break;
    case EmitterShape::Cone: {
      float a = Random01() * glm::two_pi<float>();
      float r = std::sqrt(Random01());
      glm::vec2 on_disc(std::cos(a) * r, std::sin(a) * r);
      pos = glm::vec3(on_disc * ShapeRadius, 0.0f);
      // The offset on the disc also sets the tilt: a particle from the centre flies along +z and
      // one from the rim leans by the full ShapeAngle. At 25 degrees, one halfway out leans about
      // 13.
      float spread = std::sin(glm::radians(std::clamp(ShapeAngle, 0.0f, 90.0f)));
      dir = glm::normalize(glm::vec3(on_disc * spread, std::cos(glm::radians(std::clamp(ShapeAngle, 0.0f, 90.0f)))));
      break;
    }
    case EmitterShape::Circle: {
      float a = Random01() * glm::two_pi<float>();
      dir = glm::vec3(std::cos(a), std::sin(a), 0.0f);
      pos = dir * ShapeRadius * std::sqrt(Random01());
      break;
    }
    case EmitterShape::Box:
      pos = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * ShapeBox;
      break;
  }
  if (RandomizeDirection) dir = random_unit();

  Particle p;
  float speed = Draw(StartSpeed);
  // Into the simulation space.
  const Transform& t = GetTransform();
  switch (SimulationSpace) {
    case ParticleSpace::Local:
      p.position = pos;
      // The speed is applied to the world direction and the result brought back to local axes,
      // since Simulate integrates in the simulation space.
      p.velocity = t.InverseTransformVector(t.TransformDirection(dir) * speed);
      break;
    case ParticleSpace::World:
      p.position = t.TransformPoint(pos);
      p.velocity = t.TransformDirection(dir) * speed;
      break;
    case ParticleSpace::Custom:
      if (SceneObject* space = CustomSimulationSpace.Get()) {
        const Transform& st = space->GetTransform();
        p.position = st.InverseTransformPoint(t.TransformPoint(pos));
        p.velocity = st.InverseTransformVector(t.TransformDirection(dir) * speed);
      } else {
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * speed;
      }
      break;
  }
  // The floor keeps the lifetime above zero, as the age calculations divide by it.
  p.start_lifetime = std::max(Draw(StartLifetime), 1e-4f);
  p.start_size = Draw(StartSize);
  p.start_color = RandomBetweenColors ? glm::mix(StartColor, StartColorAlt, Random01()) : StartColor;
  p.rotation = Draw(StartRotation);
  p.angular_velocity = Draw(AngularVelocity);
  // Overrides come after all the draws, so setting a value does not change how many random numbers
  // a particle uses.
  if (params) {
    if (params->position) p.position = *params->position;
    if (params->velocity) p.velocity = *params->velocity;
    if (params->start_lifetime) p.start_lifetime = std::max(*params->start_lifetime, 1e-4f);
    if (params->start_size) p.start_size = *params->start_size;
    if (params->start_color) p.start_color = *params->start_color;
    if (params->rotation) p.rotation = *params->rotation;
  }
  p.remaining_lifetime = p.start_lifetime;
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  Reserve();
  for (int i = 0; i < count; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
  Reserve();
  for (int i = 0; i < count; ++i) EmitOne(&params);
}

void ParticleSystem::EmitBetween(float t0, float t1) {
  for (const ParticleBurst& b : Bursts)
    for (int c = 0; c < std::max(1, b.cycles); ++c) {
      // A burst at 1 s with 3 cycles and an interval of 0.5 fires at 1, 1.5 and 2 s. Times at or
      // past the cycle's end do not fire, because the caller never passes a later t1.
      float bt = b.time + static_cast<float>(c) * std::max(0.0f, b.interval);
      if (bt >= t0 && bt < t1)
        for (int i = 0; i < b.count; ++i) EmitOne(nullptr);
    }
  if (RateOverTime > 0.0f) {
    // The fraction carries over between frames: at 10 per second and 0.016 s frames each adds
    // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    rate_carry_ += RateOverTime * (t1 - t0);
    int n = static_cast<int>(rate_carry_);
    rate_carry_ -= static_cast<float>(n);
    for (int i = 0; i < n; ++i) EmitOne(nullptr);
  }
}

void ParticleSystem::SimulateFrame() {
  float dt = UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  Simulate(dt * SimulationSpeed);
}

void ParticleSystem::Simulate(float dt) {
  // Written as a negated test so that NaN becomes 0 along with negative steps.
  if (!(dt > 0.0f)) dt = 0.0f;
  Reserve();
  // Age and move the particles alive before this step; the ones this step emits start fresh.
  if (!particles_.empty()) {
    glm::mat4 to_world = SimulationToWorld();
    glm::vec3 gravity = glm::vec3(0.0f, -kGravity * GravityModifier, 0.0f);
    if (GravityModifier != 0.0f && SimulationSpace != ParticleSpace::World)
      gravity = glm::inverse(glm::mat3(to_world)) * gravity;
    // Clamped at zero so that strong drag or a long step stops a particle instead of reversing it.
    // Drag 2 over 0.1 s keeps 0.8 of the velocity.
    float keep = std::max(0.0f, 1.0f - Drag * dt);
    size_t out = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
      Particle p = particles_[i];
      if (p.remaining_lifetime <= 0.0f) continue;
      p.remaining_lifetime -= dt;
      if (p.remaining_lifetime <= 0.0f) continue;
      p.velocity = (p.velocity + gravity * dt) * keep;
      p.position += p.velocity * dt;
      p.rotation += p.angular_velocity * dt;
      // Survivors slide down over the dead ones in the same array and keep their order; out never
      // passes i.
      particles_[out++] = p;
    }
    particles_.resize(out);
  }
  if (!playing_) return;
  float step = dt;
  if (delay_left_ > 0.0f) {
    // Only the part of the step left after the delay goes to emission: with 0.1 s of delay and a
    // 0.3 s step, 0.2 s remain.
    float used = std::min(delay_left_, step);
    delay_left_ -= used;
    step -= used;
    if (delay_left_ > 0.0f) return;
  }
  float duration = std::max(Duration, 1e-3f);
  if (emitting_ && step > 0.0f) {
    // Bursts fire in the half-open span [t0, t1) of the cycle, so each fires exactly once.
    float t0 = time_;
    float t1 = time_ + step;
    // A loop can wrap more than once in a long frame; never spend unbounded time catching up.
    for (int wraps = 0; wraps < 4; ++wraps) {
      if (t1 < duration) {
        EmitBetween(t0, t1);
        time_ = t1;
        break;
      }
      EmitBetween(t0, duration);
      if (!Looping) {
        emitting_ = false;
        time_ = duration;
        break;
      }
      t1 -= duration;
      t0 = 0.0f;
      time_ = std::min(t1, duration);
    }
  }
  // A finished cycle counts as playing until its last particle is gone.
  if (!emitting_ && !Looping && particles_.empty()) playing_ = false;
}

int ParticleSystem::GetParticles(Particle* out, int capacity) const {
  int n = std::min(std::max(0, capacity), ParticleCount());
  std::copy_n(particles_.begin(), n, out);
  return n;
}

void ParticleSystem::SetParticles(const Particle* in, int count) {
  Reserve();
  // A negative count is taken as zero and clears the system.
  int n = std::min(std::max(0, count), MaxParticles);
  particles_.assign(in, in + n);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  // Age runs from 0 at birth to 1 at death: a lifetime of 4 s with 1 s left gives 0.75.
  float age = 1.0f - p.remaining_lifetime / std::max(p.start_lifetime, 1e-6f);
  return p.start_size * SizeOverLifetime.Evaluate(std::clamp(age, 0.0f, 1.0f));
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& p) const {
  if (!ColorOverLifetime) return p.start_color;
  float age = std::clamp(1.0f - p.remaining_lifetime / std::max(p.start_lifetime, 1e-6f), 0.0f, 1.0f);
  return p.start_color * glm::mix(glm::vec4(1.0f), EndColor, age);
}

Bounds ParticleSystem::WorldBounds() const {
  if (particles_.empty()) return Bounds{GetTransform().Position(), glm::vec3(0.0f)};
  glm::mat4 m = SimulationToWorld();
  glm::vec3 lo(1e30f), hi(-1e30f);
  float size = 0.0f;
  for (const Particle& p : particles_) {
    glm::vec3 w = glm::vec3(m * glm::vec4(p.position, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
    size = std::max(size, CurrentSize(p));
  }
  // Positions are particle centres, so the box grows by half the largest current size on every
  // side.
  return Bounds::FromMinMax(lo - size * 0.5f, hi + size * 0.5f);
}

}  // namespace platform
