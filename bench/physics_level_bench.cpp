// A disc-flick level, side by side: through the engine (PhysicsWorld, colliders, rigid bodies,
// queries, trigger callbacks) and on plain Bullet written as a Bullet user would write it
// (Bullet's defaults: its collision configuration, margins, AABB updates and contact algorithms).
//
// The level: a ground, two walls, 40 box obstacles, 30 coin triggers and 3 discs with the game's
// disc (radius 0.45 m, height 0.2 m, 1 kg, drag 1, angular drag 2, upright). Every 60 frames one
// disc is flicked; every frame each disc casts one closest-hit ray 1 m down and one sphere overlap,
// and coin entries are counted. 10,000 frames at 50 Hz. A second layout has 16 times the statics
// (the level tiled 4 x 4) with the same three discs.
//
// Load on a shared machine makes single timings noisy, so the program runs the two sides
// interleaved, repetition after repetition, and prints the median of the per-repetition ratios.
// Instruction counts, which do not depend on load, come from callgrind; see
// bench/physics_instructions.sh and docs/performance.md.
//
//   physics_level_bench                      Google Benchmark cases, then the interleaved ratios
//   physics_level_bench --ratios-only [--reps N]
//   physics_level_bench --side engine|bullet [--statics 16] [--sleepers N]
//                                            one run of 10,000 frames (for callgrind)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include "tests/support/CountingNew.h"

namespace {

using platform::bullet::ToBt;
using platform::bullet::ToGlm;

constexpr float kDt = 0.02f;
constexpr int kFrames = 10000;
// Allocations are counted after this many frames: pair caches and pools have grown by then.
constexpr int kWarmFrames = 1000;

constexpr int kGroundLayer = 8, kWallLayer = 9, kObstacleLayer = 10, kCoinLayer = 11, kDiscLayer = 12;
constexpr uint32_t Bit(int layer) { return 1u << layer; }
constexpr uint32_t kQueryMask = Bit(kGroundLayer) | Bit(kWallLayer) | Bit(kObstacleLayer) | Bit(kCoinLayer);

// The game's disc and surfaces.
constexpr float kDiscRadius = 0.45f, kDiscHeight = 0.2f, kDiscMass = 1.0f;
constexpr float kDiscFriction = 0.3f, kDiscBounce = 0.5f, kDiscDrag = 1.0f, kDiscAngularDrag = 2.0f;
constexpr float kSleepEnergy = 0.005f, kSleepDelay = 0.4f;
constexpr float kGroundFriction = 0.3f, kWallFriction = 0.1f, kWallBounce = 0.6f;
constexpr float kCoinRadius = 0.32f, kCoinHeight = 0.38f;

// ---- The level, shared by both sides ----

struct Box {
  glm::vec3 position, size;
  float yaw_degrees;
};

struct Level {
  std::vector<Box> grounds, walls, obstacles;  // a ground is a box whose top is at y = 0
  std::vector<glm::vec3> coins;
  std::vector<glm::vec3> sleepers;  // extra discs resting far away (the sleeping-body case)
  glm::vec3 spawn[3];

  // `tiles` per side: 1 is the level, 4 gives 16 times its statics.
  Level(int tiles, int sleeper_count) {
    for (int tx = 0; tx < tiles; ++tx)
      for (int tz = 0; tz < tiles; ++tz) AddTile(glm::vec3(14.0f * static_cast<float>(tx), 0.0f, 26.0f * static_cast<float>(tz)));
    spawn[0] = {0.0f, kDiscHeight * 0.5f, 2.0f};
    spawn[1] = {-1.6f, kDiscHeight * 0.5f, 4.0f};
    spawn[2] = {1.6f, kDiscHeight * 0.5f, 4.0f};
    // Sleepers sit on a ground of their own, out of the discs' reach.
    if (sleeper_count > 0) grounds.push_back({{-40.0f, -0.25f, 12.0f}, {20.0f, 0.5f, 24.0f}, 0.0f});
    for (int i = 0; i < sleeper_count; ++i)
      sleepers.push_back({-48.0f + 1.2f * static_cast<float>(i % 14), kDiscHeight * 0.5f, 1.0f + 1.2f * static_cast<float>(i / 14)});
  }

  void AddTile(glm::vec3 o) {
    // 12 m x 24 m of ground whose top is at y = 0, walls along both long sides.
    grounds.push_back({o + glm::vec3(0.0f, -0.25f, 12.0f), {12.0f, 0.5f, 24.0f}, 0.0f});
    walls.push_back({o + glm::vec3(-6.1f, 0.3f, 12.0f), {0.2f, 0.6f, 24.0f}, 0.0f});
    walls.push_back({o + glm::vec3(6.1f, 0.3f, 12.0f), {0.2f, 0.6f, 24.0f}, 0.0f});
    // 40 obstacles: low blocks and tall bars, some turned about the vertical.
    for (int i = 0; i < 40; ++i) {
      const float x = -4.5f + 1.5f * static_cast<float>(i % 7);
      const float z = 7.0f + 2.6f * static_cast<float>(i / 7) + (i % 2 ? 0.6f : 0.0f);
      const bool low = i % 3 != 0;
      const glm::vec3 size = low ? glm::vec3(1.2f, 0.15f, 0.35f) : glm::vec3(0.9f, 0.4f, 0.3f);
      obstacles.push_back({o + glm::vec3(x, low ? 0.12f : 0.2f, z), size, 15.0f * static_cast<float>(i % 5)});
    }
    for (int i = 0; i < 30; ++i)
      coins.push_back(o + glm::vec3(-4.0f + 2.0f * static_cast<float>(i % 5), kCoinHeight, 5.0f + 3.2f * static_cast<float>(i / 5)));
  }
};

// The flick of frame `frame` (every 60th): which disc, and its new velocity from where it is.
bool FlickNow(int frame, int& disc) {
  if (frame % 60 != 0) return false;
  disc = (frame / 60) % 3;
  return true;
}
glm::vec3 FlickVelocity(int frame, glm::vec3 from) {
  const int k = frame / 60;
  const float f = std::fmod(0.618034f * static_cast<float>(k), 1.0f);
  // Towards a point of the course that moves around, 5 to 9 m/s.
  glm::vec3 target(-4.0f + 8.0f * f, 0.0f, 4.0f + 16.0f * std::fmod(f * 7.0f, 1.0f));
  glm::vec3 d = target - from;
  d.y = 0.0f;
  const float len = std::sqrt(d.x * d.x + d.z * d.z);
  if (len < 1e-3f) d = {0.0f, 0.0f, 1.0f};
  else d /= len;
  return d * (5.0f + 4.0f * f);
}

// Drag d per second as a Bullet damping coefficient at the fixed step (the engine's mapping).
float Damping(float drag) { return 1.0f - std::pow(1.0f / (1.0f + drag * kDt), 1.0f / kDt); }

struct Outcome {
  double checksum = 0.0;
  long long coin_entries = 0;
  long long allocations = 0;
  glm::vec3 disc0{0.0f};
};

// ---- Through the engine ----

class CoinCounter final : public platform::Component {
  DP_COMPONENT(CoinCounter)
  long long* entries = nullptr;
  void OnTriggerEnter(platform::Collider&) override { ++*entries; }
};

class EngineLevel {
 public:
  explicit EngineLevel(const Level& level) : level_(level) {
    platform::Time::SetFixedDeltaTime(kDt);
    world_.AddSystem(physics_);
    physics_.SetSleepDelay(kSleepDelay);
    auto box = [&](const Box& b, int layer, float friction, float bounce) {
      platform::SceneObject& o = world_.CreateObject("Box");
      o.SetLayer(layer);
      o.GetTransform().SetPosition(b.position);
      o.GetTransform().SetEulerAngles({0.0f, b.yaw_degrees, 0.0f});
      auto& c = o.AddComponent<platform::BoxCollider>();
      c.SetSize(b.size);
      c.SetMaterial({friction, bounce});
    };
    for (const Box& g : level.grounds) {
      // The game's ground: a plane collider, whose slab hangs below its surface.
      platform::SceneObject& o = world_.CreateObject("Ground");
      o.SetLayer(kGroundLayer);
      o.GetTransform().SetPosition(g.position + glm::vec3(0.0f, 0.5f * g.size.y, 0.0f));
      auto& p = o.AddComponent<platform::PlaneCollider>();
      p.SetSize({g.size.x, g.size.z});
      p.SetMaterial({kGroundFriction, 0.0f});
    }
    for (const Box& w : level.walls) box(w, kWallLayer, kWallFriction, kWallBounce);
    for (const Box& b : level.obstacles) box(b, kObstacleLayer, kWallFriction, kWallBounce);
    for (glm::vec3 p : level.coins) {
      platform::SceneObject& o = world_.CreateObject("Coin");
      o.SetLayer(kCoinLayer);
      o.GetTransform().SetPosition(p);
      auto& s = o.AddComponent<platform::SphereCollider>();
      s.SetRadius(kCoinRadius);
      s.SetTrigger(true);
      o.AddComponent<CoinCounter>().entries = &coin_entries_;
    }
    auto disc = [&](glm::vec3 p) {
      platform::SceneObject& o = world_.CreateObject("Disc");
      o.SetLayer(kDiscLayer);
      o.GetTransform().SetPosition(p);
      auto& c = o.AddComponent<platform::CylinderCollider>();
      c.SetRadius(kDiscRadius);
      c.SetHeight(kDiscHeight);
      c.SetMaterial({kDiscFriction, kDiscBounce});
      auto& rb = o.AddComponent<platform::RigidBody>();
      rb.SetMass(kDiscMass);
      rb.SetDrag(kDiscDrag);
      rb.SetAngularDrag(kDiscAngularDrag);
      rb.SetSleepThreshold(kSleepEnergy);
      rb.SetFreezeRotation(true, false, true);
      return &rb;
    };
    for (int i = 0; i < 3; ++i) discs_[i] = disc(level.spawn[i]);
    for (glm::vec3 p : level.sleepers) disc(p);
    found_.reserve(32);
    // Settle: the sleepers fall asleep, every buffer takes its size.
    for (int i = 0; i < 60; ++i) physics_.FixedStep(world_, kDt);
    coin_entries_ = 0;
  }
  ~EngineLevel() { world_.RemoveSystem(physics_); }

  __attribute__((noinline)) void MeasuredFrames(int first, int count, Outcome& out) {
    for (int frame = first; frame < first + count; ++frame) {
      if (frame == first + kWarmFrames) out.allocations = -counting_new::allocations.load();
      int k = 0;
      if (FlickNow(frame, k)) discs_[k]->SetVelocity(FlickVelocity(frame, discs_[k]->GetTransform().Position()));
      for (platform::RigidBody* rb : discs_) {
        const glm::vec3 p = rb->GetTransform().Position();
        if (p.y < -1.0f) {  // off the course: back to its spot
          rb->GetTransform().SetPosition(level_.spawn[rb == discs_[0] ? 0 : rb == discs_[1] ? 1 : 2]);
          rb->SetVelocity(glm::vec3(0.0f));
          continue;
        }
        platform::RaycastHit hit;
        if (physics_.Raycast(p, {0.0f, -1.0f, 0.0f}, hit, 1.0f, kQueryMask)) out.checksum += hit.distance;
        out.checksum += physics_.OverlapSphere(p, kDiscRadius, found_, kQueryMask);
      }
      physics_.FixedStep(world_, kDt);
    }
    out.allocations += counting_new::allocations.load();
    out.coin_entries = coin_entries_;
    out.disc0 = discs_[0]->GetTransform().Position();
  }

 private:
  const Level& level_;
  platform::PhysicsWorld physics_;
  platform::World world_;
  platform::RigidBody* discs_[3] = {};
  std::vector<platform::Collider*> found_;
  long long coin_entries_ = 0;
};

// ---- Plain Bullet ----

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getRestitution() + b->getRestitution());
}

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  std::vector<const btCollisionObject*>* hits = nullptr;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() <= 0.0f)
      hits->push_back(w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject());
    return 0;
  }
};

class BulletLevel {
 public:
  explicit BulletLevel(const Level& level)
      : level_(level), dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    auto add = [&](btCollisionShape* shape, glm::vec3 p, float yaw, int layer, float friction, float bounce,
                   bool trigger) {
      btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
      info.m_startWorldTransform = btTransform(btQuaternion(btVector3(0, 1, 0), glm::radians(yaw)), ToBt(p));
      info.m_friction = friction;
      info.m_restitution = bounce;
      objects_.push_back(std::make_unique<btRigidBody>(info));
      btRigidBody* o = objects_.back().get();
      if (trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world_.addRigidBody(o, static_cast<int>(Bit(layer)), -1);
      return o;
    };
    auto box_shape = [&](glm::vec3 size) {
      shapes_.push_back(std::make_unique<btBoxShape>(ToBt(size * 0.5f)));
      return shapes_.back().get();
    };
    for (const Box& g : level.grounds) add(box_shape(g.size), g.position, 0.0f, kGroundLayer, kGroundFriction, 0.0f, false);
    for (const Box& w : level.walls) add(box_shape(w.size), w.position, w.yaw_degrees, kWallLayer, kWallFriction, kWallBounce, false);
    for (const Box& b : level.obstacles)
      add(box_shape(b.size), b.position, b.yaw_degrees, kObstacleLayer, kWallFriction, kWallBounce, false);
    for (glm::vec3 p : level.coins) coins_.push_back(add(&coin_shape_, p, 0.0f, kCoinLayer, 0.6f, 0.0f, true));
    std::sort(coins_.begin(), coins_.end());
    btVector3 inertia;
    disc_shape_.calculateLocalInertia(kDiscMass, inertia);
    const float largest = std::max({inertia.x(), inertia.y(), inertia.z()}) / kDiscMass;
    auto disc = [&](glm::vec3 p) {
      btRigidBody::btRigidBodyConstructionInfo info(kDiscMass, nullptr, &disc_shape_, inertia);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), ToBt(p));
      info.m_friction = kDiscFriction;
      info.m_restitution = kDiscBounce;
      info.m_linearDamping = Damping(kDiscDrag);
      info.m_angularDamping = Damping(kDiscAngularDrag);
      info.m_linearSleepingThreshold = std::sqrt(2.0f * kSleepEnergy);
      info.m_angularSleepingThreshold = std::sqrt(2.0f * kSleepEnergy / largest);
      objects_.push_back(std::make_unique<btRigidBody>(info));
      btRigidBody* o = objects_.back().get();
      o->setAngularFactor(btVector3(0.0f, 1.0f, 0.0f));  // upright, spinning freely
      world_.addRigidBody(o, static_cast<int>(Bit(kDiscLayer)), -1);
      return o;
    };
    for (int i = 0; i < 3; ++i) discs_[i] = disc(level.spawn[i]);
    for (glm::vec3 p : level.sleepers) disc(p);
    probe_.setCollisionShape(&probe_shape_);
    found_.reserve(32);
    touching_.reserve(64);
    next_.reserve(64);
    Bullet bullet;
    for (int i = 0; i < 60; ++i) world_.stepSimulation(kDt, 0, kDt);
  }
  ~BulletLevel() {
    for (auto& o : objects_) world_.removeRigidBody(o.get());
  }

  // Bullet keeps its sleep delay and material combination in globals: set them for its run only.
  struct Bullet {
    btScalar delay = gDeactivationTime;
    CalculateCombinedCallback friction = gCalculateCombinedFrictionCallback;
    CalculateCombinedCallback restitution = gCalculateCombinedRestitutionCallback;
    Bullet() {
      gDeactivationTime = kSleepDelay;
      // The engine averages the two materials; Bullet multiplies unless told otherwise.
      gCalculateCombinedFrictionCallback = &AverageFriction;
      gCalculateCombinedRestitutionCallback = &AverageRestitution;
    }
    ~Bullet() {
      gDeactivationTime = delay;
      gCalculateCombinedFrictionCallback = friction;
      gCalculateCombinedRestitutionCallback = restitution;
    }
  };

  __attribute__((noinline)) void MeasuredFrames(int first, int count, Outcome& out) {
    Bullet bullet;
    for (int frame = first; frame < first + count; ++frame) {
      if (frame == first + kWarmFrames) out.allocations = -counting_new::allocations.load();
      int k = 0;
      if (FlickNow(frame, k)) {
        discs_[k]->activate(true);
        discs_[k]->setLinearVelocity(ToBt(FlickVelocity(frame, ToGlm(discs_[k]->getWorldTransform().getOrigin()))));
      }
      for (int i = 0; i < 3; ++i) {
        btRigidBody& rb = *discs_[i];
        const btVector3 p = rb.getWorldTransform().getOrigin();
        if (p.y() < -1.0f) {
          btTransform t(btQuaternion::getIdentity(), ToBt(level_.spawn[i]));
          rb.setWorldTransform(t);
          rb.setInterpolationWorldTransform(t);
          rb.setLinearVelocity(btVector3(0, 0, 0));
          rb.setAngularVelocity(btVector3(0, 0, 0));
          continue;
        }
        const btVector3 to = p - btVector3(0.0f, 1.0f, 0.0f);
        btCollisionWorld::ClosestRayResultCallback ray(p, to);
        ray.m_collisionFilterMask = static_cast<int>(kQueryMask);
        world_.rayTest(p, to, ray);
        if (ray.hasHit()) out.checksum += ray.m_closestHitFraction;
        found_.clear();
        probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
        OverlapCollector overlap;
        overlap.probe = &probe_;
        overlap.hits = &found_;
        overlap.m_collisionFilterMask = static_cast<int>(kQueryMask);
        world_.contactTest(&probe_, overlap);
        std::sort(found_.begin(), found_.end());
        out.checksum += static_cast<double>(std::unique(found_.begin(), found_.end()) - found_.begin());
      }
      world_.stepSimulation(kDt, 0, kDt);
      CountCoinEntries();
    }
    out.allocations += counting_new::allocations.load();
    out.coin_entries = coin_entries_;
    out.disc0 = ToGlm(discs_[0]->getWorldTransform().getOrigin());
  }

 private:
  // A coin is entered when a disc's manifold with it first has a touching point.
  void CountCoinEntries() {
    next_.clear();
    const int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      const bool a_coin = std::binary_search(coins_.begin(), coins_.end(), a);
      const bool b_coin = std::binary_search(coins_.begin(), coins_.end(), b);
      if (a_coin == b_coin) continue;
      bool touching = false;
      for (int j = 0; j < m->getNumContacts() && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= 0.0f;
      if (touching) next_.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(next_.begin(), next_.end());
    for (const auto& pair : next_)
      if (!std::binary_search(touching_.begin(), touching_.end(), pair)) ++coin_entries_;
    touching_.swap(next_);
  }

  const Level& level_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> objects_;
  btSphereShape coin_shape_{kCoinRadius};
  btCylinderShape disc_shape_{btVector3(kDiscRadius, 0.5f * kDiscHeight, kDiscRadius)};
  btSphereShape probe_shape_{kDiscRadius};
  btCollisionObject probe_;
  std::vector<const btCollisionObject*> coins_;
  btRigidBody* discs_[3] = {};
  std::vector<const btCollisionObject*> found_;
  using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
  std::vector<Pair> touching_, next_;
  long long coin_entries_ = 0;
};

// ---- Counting Bullet's own allocations too ----

void* CountingAlloc(size_t size) {
  counting_new::Count();
  return std::malloc(size);
}
void CountingFree(void* p) { std::free(p); }

// ---- Runs ----

enum class Side { Engine, Bullet };

// One run of `kFrames` frames on a freshly built level; returns the seconds of the frames.
double Run(Side side, const Level& level, Outcome& out) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point start, end;
  if (side == Side::Engine) {
    EngineLevel l(level);
    start = Clock::now();
    l.MeasuredFrames(0, kFrames, out);
    end = Clock::now();
  } else {
    BulletLevel l(level);
    start = Clock::now();
    l.MeasuredFrames(0, kFrames, out);
    end = Clock::now();
  }
  return std::chrono::duration<double>(end - start).count();
}

void BM_Level(benchmark::State& state, Side side) {
  const Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Outcome out;
  for (auto _ : state) {
    out = Outcome{};
    state.SetIterationTime(Run(side, level, out));
  }
  state.counters["allocs_steady"] = static_cast<double>(out.allocations);
  state.counters["coin_entries"] = static_cast<double>(out.coin_entries);
}
void BM_Engine(benchmark::State& s) { BM_Level(s, Side::Engine); }
void BM_PlainBullet(benchmark::State& s) { BM_Level(s, Side::Bullet); }
// (tiles per side, sleeping discs): the level, 16 times its statics, the level with 100 sleepers.
BENCHMARK(BM_Engine)->Args({1, 0})->Args({4, 0})->Args({1, 100})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainBullet)->Args({1, 0})->Args({4, 0})->Args({1, 100})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Repetitions alternate which side goes first, so a change of load hits both alike.
void Ratios(int tiles, int sleepers, int reps, const char* name) {
  const Level level(tiles, sleepers);
  std::vector<double> engine, bullet, ratio;
  Outcome oe, ob;
  for (int r = 0; r < reps; ++r) {
    double te, tb;
    oe = Outcome{};
    ob = Outcome{};
    if (r % 2 == 0) {
      te = Run(Side::Engine, level, oe);
      tb = Run(Side::Bullet, level, ob);
    } else {
      tb = Run(Side::Bullet, level, ob);
      te = Run(Side::Engine, level, oe);
    }
    engine.push_back(te);
    bullet.push_back(tb);
    ratio.push_back(te / tb);
  }
  const double us = 1e6 / kFrames;
  std::printf("%-22s engine %7.2f us/frame  plain Bullet %7.2f us/frame  ratio %.3f (median of %d interleaved, "
              "range %.3f..%.3f)\n",
              name, Median(engine) * us, Median(bullet) * us, Median(ratio), reps,
              *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
  std::printf("%-22s coin entries: engine %lld, plain Bullet %lld; heap allocations in frames %d..%d: engine %lld, "
              "plain Bullet %lld\n",
              "", oe.coin_entries, ob.coin_entries, kWarmFrames, kFrames, oe.allocations, ob.allocations);
}

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetEnabled(false);
  btAlignedAllocSetCustom(&CountingAlloc, &CountingFree);
  counting_new::counting = true;
  int reps = 9, tiles = 1, sleepers = 0;
  const char* side = nullptr;
  bool ratios_only = false;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    auto value = [&](int& out) {
      if (i + 1 < argc) out = std::atoi(argv[++i]);
    };
    if (std::strcmp(argv[i], "--reps") == 0) value(reps);
    else if (std::strcmp(argv[i], "--statics") == 0) {
      int factor = 1;
      value(factor);
      tiles = factor >= 16 ? 4 : 1;
    } else if (std::strcmp(argv[i], "--sleepers") == 0) value(sleepers);
    else if (std::strcmp(argv[i], "--side") == 0 && i + 1 < argc) side = argv[++i];
    else if (std::strcmp(argv[i], "--ratios-only") == 0) ratios_only = true;
    else rest.push_back(argv[i]);
  }
  if (side) {
    // One run, for callgrind: --toggle-collect='*MeasuredFrames*' counts the frames only.
    const Level level(tiles, sleepers);
    Outcome out;
    const double t = Run(std::strcmp(side, "bullet") == 0 ? Side::Bullet : Side::Engine, level, out);
    std::printf("%s: %.2f us/frame, %lld coin entries, %lld heap allocations in frames %d..%d, disc 0 at (%.2f, %.2f, %.2f)\n",
                side, t * 1e6 / kFrames, out.coin_entries, out.allocations, kWarmFrames, kFrames, out.disc0.x,
                out.disc0.y, out.disc0.z);
    return 0;
  }
  if (!ratios_only) {
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  std::printf("\n10,000 frames at 50 Hz per run; engine / plain Bullet time per frame:\n");
  Ratios(1, 0, reps, "level");
  Ratios(4, 0, reps, "16 x statics");
  Ratios(1, 100, reps, "level + 100 sleeping");
  return 0;
}
