/*
 * Simulates a capped list of particles and draws each as a rotated, tinted square. Play opens an
 * emission cycle, and Update hands the frame time to Simulate, which ages, removes and moves the
 * old particles before it emits new ones by rate and by burst. EmitOne draws a particle's random
 * start values, and Populate later derives size and colour from its age. emitting_ means the cycle
 * still produces particles, while playing_ outlasts it until a Simulate step finds the list empty.
 */
#include "platform/ui/UiParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace platform::ui {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
uint64_t emitters_made = 0;

glm::vec2 Rotate(glm::vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

UiParticleEmitter::UiParticleEmitter() {
  raycast_target_ = false;
  sprite_.name = "SoftCircle";
}

void UiParticleEmitter::Awake() {
  Graphic::Awake();
  // Counted for seeded emitters too, so an unseeded one's sequence depends on how many emitters
  // woke before it.
  ++emitters_made;
  // A fixed sequence per emitter, so a seeded run looks the same every time.
  uint64_t seed =
      seed_ != 0 ? static_cast<uint64_t>(static_cast<uint32_t>(seed_)) : emitters_made * 0x9E3779B97F4A7C15ULL;
  random_.Seed(seed);
  particles_.reserve(static_cast<size_t>(std::max(max_particles_, 1)));
}

void UiParticleEmitter::OnEnable() {
  if (!play_on_enable_) return;
  Clear();
  // Play rewinds the cycle only when emitting_ is false, so it is cleared first to make each
  // activation start from time zero.
  playing_ = emitting_ = false;
  Play();
}

void UiParticleEmitter::SetMaxParticles(int32_t n) {
  max_particles_ = std::max(n, 0);
  particles_.reserve(static_cast<size_t>(max_particles_));
  // Lowering the cap drops particles from the end of the list at once.
  if (particles_.size() > static_cast<size_t>(max_particles_)) particles_.resize(static_cast<size_t>(max_particles_));
}

void UiParticleEmitter::Play() {
  if (!emitting_) {
    cycle_time_ = 0.0f;
    emit_accumulator_ = 0.0f;
  }
  playing_ = true;
  emitting_ = true;
}

void UiParticleEmitter::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
  if (particles_.empty()) playing_ = false;
}

void UiParticleEmitter::Clear() { particles_.clear(); }

float UiParticleEmitter::Range(glm::vec2 r) {
  // Keeps 24 bits of the draw, which a float holds exactly, so u stays below 1.
  float u = static_cast<float>(random_.Next() >> 8) / static_cast<float>(1u << 24);
  return r.x + (r.y - r.x) * u;
}

void UiParticleEmitter::EmitOne() {
  // At the cap the particle is dropped, not queued for later.
  if (particles_.size() >= static_cast<size_t>(max_particles_)) return;
  const float span = shape_angle_ * kDegToRad;
  glm::vec2 pos(0.0f), dir(0.0f, 1.0f);
  switch (shape_) {
    case UiParticleShape::Circle: {
      // The square root spreads particles evenly over the disc's area: with radius 10, a draw of
      // 0.25 gives 5, and a quarter of the area lies within that half radius.
      float r = shape_radius_ * std::sqrt(Range({0.0f, 1.0f}));
      float a = Range({0.0f, 6.2831853f});
      pos = r * glm::vec2(std::cos(a), std::sin(a));
      dir = glm::vec2(std::cos(a), std::sin(a));
      break;
    }
    case UiParticleShape::Rect: {
      Rect rect = GetRectTransform().GetRect();
      pos = {Range({rect.x, rect.x + rect.width}), Range({rect.y, rect.y + rect.height})};
      dir = Rotate(dir, Range({-span, span}));
      break;
    }
    case UiParticleShape::Cone:
    default: {
      float r = shape_radius_ * std::sqrt(Range({0.0f, 1.0f}));
      float a = Range({0.0f, 6.2831853f});
      pos = r * glm::vec2(std::cos(a), std::sin(a));
      dir = Rotate(dir, Range({-span, span}));
      break;
    }
  }
  glm::vec2 vel = dir * Range(start_speed_);
  if (space_ == UiSimulationSpace::Screen) {
    glm::mat4 m = GetTransform().LocalToWorldMatrix();
    pos = glm::vec2(m * glm::vec4(pos, 0.0f, 1.0f));
    // The zero w leaves out the translation, so the velocity is only rotated and scaled.
    vel = glm::vec2(m * glm::vec4(vel, 0.0f, 0.0f));
  }
  UiParticle p;
  p.position = pos;
  p.velocity = vel;
  // The floor keeps the division by start_lifetime in Populate away from zero.
  p.start_lifetime = std::max(Range(start_lifetime_), 1e-3f);
  p.lifetime = p.start_lifetime;
  p.start_size = Range(start_size_);
  p.start_color = glm::mix(start_color_, start_color2_, Range({0.0f, 1.0f}));
  p.rotation = Range(start_rotation_);
  p.angular_velocity = Range(angular_velocity_);
  particles_.push_back(p);
}

void UiParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
  // Sets playing_ without emitting_, so the state ends by itself when these particles die.
  if (count > 0 && !particles_.empty()) playing_ = true;
}

void UiParticleEmitter::Emit(const UiEmitParams& e) {
  if (particles_.size() >= static_cast<size_t>(max_particles_)) return;
  UiParticle p;
  p.position = e.position;
  p.velocity = e.velocity;
  p.start_lifetime = std::max(e.lifetime, 1e-3f);
  p.lifetime = p.start_lifetime;
  p.start_size = e.size;
  p.start_color = e.color;
  particles_.push_back(p);
  playing_ = true;
}

void UiParticleEmitter::SetParticles(const std::vector<UiParticle>& particles) {
  particles_.clear();
  for (const UiParticle& p : particles)
    if (p.lifetime > 0.0f && particles_.size() < static_cast<size_t>(max_particles_)) particles_.push_back(p);
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void UiParticleEmitter::Update() { Simulate(platform::Time::DeltaTime()); }

void UiParticleEmitter::Simulate(float dt) {
  // Written as a negation so that a NaN step is rejected along with zero and negative ones.
  if (!(dt > 0.0f)) return;
  // Ageing comes before emission, so a new particle keeps its full lifetime and start position
  // until the next step.
  for (UiParticle& p : particles_) p.lifetime -= dt;
  std::erase_if(particles_, [](const UiParticle& p) { return p.lifetime <= 0.0f; });
  // Dividing, rather than subtracting, means a long step can slow a particle but not reverse it:
  // drag 2 over 0.5 s halves the velocity.
  const float damp = drag_ > 0.0f ? 1.0f / (1.0f + drag_ * dt) : 1.0f;
  for (UiParticle& p : particles_) {
    p.velocity = (p.velocity + gravity_ * dt) * damp;
    p.position += p.velocity * dt;
    p.rotation += p.angular_velocity * dt;
  }
  if (emitting_) {
    const float d = std::max(duration_, 1e-3f);
    const float a0 = cycle_time_ - start_delay_;
    cycle_time_ += dt;
    // a and b bound this step in time since the start delay ended. With a delay of 0.5, a cycle
    // time of 0.4 and a step of 0.2, the window is 0 to 0.1.
    float a = std::max(a0, 0.0f), b = cycle_time_ - start_delay_;
    if (!looping_) b = std::min(b, d);
    if (b > a) {
      emit_accumulator_ += std::max(rate_, 0.0f) * (b - a);
      int n = static_cast<int>(emit_accumulator_);
      // Carries the fraction over so low rates still emit: rate 10 over 0.25 s gives 2.5, so two
      // particles now and 0.5 kept.
      emit_accumulator_ -= static_cast<float>(n);
      for (int i = 0; i < n; ++i) EmitOne();
      // Bursts of every cycle the window [a, b) touches.
      int c0 = looping_ ? static_cast<int>(std::floor(a / d)) : 0;
      int c1 = looping_ ? static_cast<int>(std::floor(b / d)) : 0;
      for (int c = c0; c <= c1; ++c)
        for (const UiBurst& burst : bursts_) {
          // With a duration of 1 and a window from 0.9 to 1.1, cycles 0 and 1 are tried, and a
          // burst at time 0 fires once, at 1.0. Excluding b leaves a burst exactly there to the
          // next window.
          float t = static_cast<float>(c) * d + burst.Time;
          if (t >= a && t < b)
            for (int i = 0; i < burst.Count; ++i) EmitOne();
        }
    }
    if (!looping_ && cycle_time_ - start_delay_ >= d) emitting_ = false;
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void UiParticleEmitter::Populate(GraphicMesh& mesh) {
  if (particles_.empty()) return;
  std::shared_ptr<Sprite> s = sprite_.Resolve(GetSceneObject(), "UiParticleEmitter", "particles are drawn as squares");
  if (s) {
    mesh.texture = TextureKind::Sprite;
    mesh.sprite = s.get();
  }
  mesh.screen_space = space_ == UiSimulationSpace::Screen;
  for (const UiParticle& p : particles_) {
    // Age runs from 0 at birth to 1 at death. The clamp covers particles set by hand with more
    // lifetime left than their start_lifetime.
    float age = std::clamp(1.0f - p.lifetime / p.start_lifetime, 0.0f, 1.0f);
    float half = 0.5f * p.start_size * glm::mix(1.0f, end_size_, age);
    Rgba c = p.start_color * glm::mix(Rgba(1.0f), end_color_, age) * color_;
    float r = p.rotation * kDegToRad;
    // Half-edges of the rotated square; adding and subtracting them from the centre gives the four
    // corners.
    glm::vec2 ax = Rotate({half, 0.0f}, r), ay = Rotate({0.0f, half}, r);
    uint32_t i0 = mesh.Add(p.position - ax - ay, {0, 0}, c);
    uint32_t i1 = mesh.Add(p.position - ax + ay, {0, 1}, c);
    uint32_t i2 = mesh.Add(p.position + ax + ay, {1, 1}, c);
    uint32_t i3 = mesh.Add(p.position + ax - ay, {1, 0}, c);
    mesh.Triangle(i0, i1, i2);
    mesh.Triangle(i0, i2, i3);
  }
}

}  // namespace platform::ui
