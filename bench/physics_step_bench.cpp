// Three discs sliding among 40 static colliders and 30 trigger volumes for 10,000 fixed steps,
// with one capsule overlap (the wall sweep) and one ray cast per disc per step: once through
// platform/physics, once through Bullet directly doing the same work (layers, triggers, new-pair
// detection, pose read-back), in the same run. Prints the ratio of the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {

// Times one scripted arena twice and compares the two. Each iteration builds the scene from a
// Layout with the clock paused, runs kSteps steps with it running, and tears down paused again.
// Within a step each disc is first kicked if slow, swept against the walls along its last move and
// given a ray ahead; then the world advances. The two loops mirror each other by hand, so a change
// of material, filter or query in one must be made in the other. RatioReporter keeps the fastest
// time of each and divides them at the end.
constexpr int kSteps = 10000;
constexpr float kDt = 0.02f;
// Layer numbers are bit positions: the raw run shifts them into collision groups, so 12 becomes 1
// << 12 = 4096.
constexpr int kWallLayer = 12;
constexpr int kDiscLayer = 17;
constexpr float kDiscRadius = 0.25f;

// wall_pos and wall_size are parallel: entry i of one belongs to entry i of the other. Sizes are
// full extents, not halves.
struct Layout {
  std::vector<glm::vec3> wall_pos, wall_size, trigger_pos;
  glm::vec3 disc_pos[3];
  Layout() {
    // An arena 20 x 20 with four border walls and 36 posts inside; 30 coins between them.
    const float h = 10.0f;
    wall_pos = {{0, 0.5f, h}, {0, 0.5f, -h}, {h, 0.5f, 0}, {-h, 0.5f, 0}};
    wall_size = {{20, 1, 0.2f}, {20, 1, 0.2f}, {0.2f, 1, 20}, {0.2f, 1, 20}};
    // Six columns by six rows, 3 apart: i = 8 is column 2, row 1, so x = -1.5 and z = -4.5.
    for (int i = 0; i < 36; ++i) {
      float x = -7.5f + 3.0f * static_cast<float>(i % 6);
      float z = -7.5f + 3.0f * static_cast<float>(i / 6);
      wall_pos.push_back({x, 0.5f, z});
      wall_size.push_back({0.3f, 1.0f, 0.3f + 0.1f * static_cast<float>(i % 3)});
    }
    // Five columns by six rows. The columns lie midway between those of the posts, so coins and
    // posts stay apart: i = 7 gives x = 0, z = -3.6.
    for (int i = 0; i < 30; ++i) {
      float x = -6.0f + 3.0f * static_cast<float>(i % 5);
      float z = -6.0f + 2.4f * static_cast<float>(i / 5);
      trigger_pos.push_back({x, 0.2f, z});
    }
    // y is half the 0.1 disc height, which rests a disc on the ground's top face at y = 0.
    disc_pos[0] = {-1.5f, 0.05f, -1.5f};
    disc_pos[1] = {1.5f, 0.05f, -1.5f};
    disc_pos[2] = {0.0f, 0.05f, 1.5f};
  }
};

// The kick a disc gets when it has slowed down, the same in both runs.
glm::vec3 Kick(int disc, int step) {
  // The angle depends on disc and step alone, so a kick is repeatable, and its speed is 6 whatever
  // the angle. Disc 1 at step 100 gets 2.0 rad, about (-2.5, 0, 5.5).
  float a = 0.7f * static_cast<float>(disc) + 0.013f * static_cast<float>(step);
  return {6.0f * std::cos(a), 0.0f, 6.0f * std::sin(a)};
}

void OurLayer(benchmark::State& state) {
  const Layout L;
  for (auto _ : state) {
    state.PauseTiming();
    {
      // Declared before the world that registers it, so the world is destroyed first, while the
      // system still exists.
      platform::PhysicsWorld physics;
      platform::World world;
      world.AddSystem(physics);
      auto& ground = world.CreateObject("Ground");
      ground.GetTransform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<platform::BoxCollider>().SetSize({22, 1, 22});
      for (size_t i = 0; i < L.wall_pos.size(); ++i) {
        auto& w = world.CreateObject("Wall");
        w.SetLayer(kWallLayer);
        w.GetTransform().SetPosition(L.wall_pos[i]);
        auto& b = w.AddComponent<platform::BoxCollider>();
        b.SetSize(L.wall_size[i]);
        b.SetMaterial({0.3f, 0.8f});
      }
      for (glm::vec3 p : L.trigger_pos) {
        auto& t = world.CreateObject("Coin");
        t.GetTransform().SetPosition(p);
        auto& b = t.AddComponent<platform::BoxCollider>();
        b.SetSize({0.4f, 0.4f, 0.4f});
        b.SetTrigger(true);
      }
      platform::RigidBody* discs[3];
      glm::vec3 previous[3];
      for (int i = 0; i < 3; ++i) {
        auto& d = world.CreateObject("Disc");
        d.SetLayer(kDiscLayer);
        d.GetTransform().SetPosition(L.disc_pos[i]);
        auto& c = d.AddComponent<platform::CylinderCollider>();
        c.SetRadius(kDiscRadius);
        c.SetHeight(0.1f);
        c.SetMaterial({0.1f, 0.5f});
        discs[i] = &d.AddComponent<platform::RigidBody>();
        // The first sweep starts at the unraised position, so at step 0 it runs 0.05 straight up;
        // later ones start from the raised point of the step before.
        previous[i] = L.disc_pos[i];
      }
      std::vector<platform::Collider*> found;
      // Reserved while the clock is paused, to keep growth of the list out of the timed loop.
      found.reserve(16);
      platform::RaycastHit hit;
      double checksum = 0.0;
      state.ResumeTiming();
      for (int step = 0; step < kSteps; ++step) {
        for (int i = 0; i < 3; ++i) {
          platform::RigidBody& rb = *discs[i];
          glm::vec3 v = rb.Velocity();
          // Compares the squared speed, so the limit is a speed of 1 and no square root is needed.
          if (glm::dot(v, v) < 1.0f) rb.SetVelocity(Kick(i, step));
          glm::vec3 p = rb.GetTransform().Position() + glm::vec3(0, 0.05f, 0);
          int n = physics.OverlapCapsule(previous[i], p, kDiscRadius, found, platform::LayerBit(kWallLayer));
          // v was read before the kick, so the ray follows the old velocity. A disc nearly at rest
          // has no usable direction and looks along +x instead.
          glm::vec3 dir = glm::length(v) > 1e-3f ? v : glm::vec3(1, 0, 0);
          physics.Raycast(p, dir, hit, 2.0f, platform::LayerBit(kWallLayer));
          checksum += n + hit.distance;
          previous[i] = p;
        }
        physics.FixedStep(world, kDt);
      }
      benchmark::DoNotOptimize(checksum);
      state.PauseTiming();
      // Where the first disc ended up, to show how far the two runs drift apart. Reading it is not
      // timed.
      state.counters["final_x"] = discs[0]->GetTransform().Position().x;
    }
    // Resumed after the scope has closed, so destroying the scene is not timed either.
    state.ResumeTiming();
  }
}

// ---- The same through Bullet alone ----

// Layers by group and mask, and no pairs between two static objects.
struct RawFilter final : btOverlapFilterCallback {
  // An installed callback replaces Bullet's own group and mask test, so that test has to be
  // repeated here, in both directions.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    // Every body is added with mask ~0, so this line alone keeps pairs such as border wall and
    // ground out of the pair cache.
    if (oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject()) return false;
    return (a->m_collisionFilterGroup & b->m_collisionFilterMask) && (b->m_collisionFilterGroup & a->m_collisionFilterMask);
  }
};

// Takes half extents and returns a tenth of the smallest, at most 0.04. A coin (0.2) gets 0.02, a
// disc (0.05 high) 0.005, and the ground (0.5) is capped at 0.04.
float EdgeMargin(glm::vec3 h) { return std::min(0.04f, 0.1f * std::min({h.x, h.y, h.z})); }

struct RawRay final : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
};

// Collects what touches the probe. Both pointers must be set before contactTest. An object is
// pushed once per contact point, so the caller has to remove duplicates.
struct RawOverlap final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  std::vector<const btCollisionObject*>* hits = nullptr;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet also reports points that are near but still apart; a positive distance is not an
    // overlap.
    if (cp.getDistance() > 0) return 0;
    // The probe can arrive on either side of the pair, so the other side is the hit.
    hits->push_back(w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject());
    return 0;
  }
};

// Average friction and bounciness per contact, as the layer combines its materials.
bool AverageMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  const btCollisionObject* a = w0->getCollisionObject();
  const btCollisionObject* b = w1->getCollisionObject();
  // Bullet would multiply the two values by default. A disc on a wall gets friction (0.1 + 0.3) /
  // 2 = 0.2 and bounciness (0.5 + 0.8) / 2 = 0.65.
  cp.m_combinedFriction = 0.5f * (a->getFriction() + b->getFriction());
  cp.m_combinedRestitution = 0.5f * (a->getRestitution() + b->getRestitution());
  return true;
}

void RawBullet(benchmark::State& state) {
  const Layout L;
  for (auto _ : state) {
    state.PauseTiming();
    {
      btDefaultCollisionConfiguration config;
      // Lets one narrow-phase pass gather several contact points by perturbing the shapes, rather
      // than one point per step, which steadies a flat disc.
      config.setConvexConvexMultipointIterations(3, 3);
      config.setPlaneConvexMultipointIterations(3, 3);
      btCollisionDispatcher dispatcher(&config);
      btDbvtBroadphase broadphase;
      btSequentialImpulseConstraintSolver solver;
      btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
      world.setGravity(btVector3(0, -9.81f, 0));
      // Steps then refresh the bounding boxes of active bodies only, sparing the static ones.
      world.setForceUpdateAllAabbs(false);
      RawFilter filter;
      world.getPairCache()->setOverlapFilterCallback(&filter);
      // Bullet keeps raw pointers to shapes and bodies. Owning them through unique_ptr keeps their
      // addresses fixed while the vectors grow.
      std::vector<std::unique_ptr<btCollisionShape>> shapes;
      std::vector<std::unique_ptr<btRigidBody>> objects;
      auto add_static = [&](glm::vec3 pos, glm::vec3 size, int group, bool trigger, float friction, float bounce) {
        shapes.push_back(std::make_unique<btBoxShape>(platform::bullet::ToBt(size * 0.5f)));
        shapes.back()->setMargin(EdgeMargin(size * 0.5f));
        // Mass 0 makes the body static, and no inertia is needed.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(platform::bullet::ToBt(pos));
        info.m_friction = friction;
        info.m_restitution = bounce;
        objects.push_back(std::make_unique<btRigidBody>(info));
        // The flags are added to the existing ones because the constructor has already marked the
        // body static. A trigger still produces contact manifolds but pushes nothing.
        objects.back()->setCollisionFlags(objects.back()->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                                          (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        world.addRigidBody(objects.back().get(), group, ~0);
      };
      add_static({0, -0.5f, 0}, {22, 1, 22}, 1, false, 0.6f, 0);
      for (size_t i = 0; i < L.wall_pos.size(); ++i) add_static(L.wall_pos[i], L.wall_size[i], 1 << kWallLayer, false, 0.3f, 0.8f);
      for (glm::vec3 p : L.trigger_pos) add_static(p, {0.4f, 0.4f, 0.4f}, 1, true, 0.6f, 0);
      btRigidBody* discs[3];
      glm::vec3 previous[3];
      btCylinderShape disc_shape(btVector3(kDiscRadius, 0.05f, kDiscRadius));
      disc_shape.setMargin(EdgeMargin({kDiscRadius, 0.05f, kDiscRadius}));
      btVector3 inertia;
      // Bullet does not derive inertia from the mass when building a body; left at zero, the disc
      // could not be turned by contacts.
      disc_shape.calculateLocalInertia(1.0f, inertia);
      for (int i = 0; i < 3; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &disc_shape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(platform::bullet::ToBt(L.disc_pos[i]));
        info.m_friction = 0.1f;
        info.m_restitution = 0.5f;
        // Angular drag 0.05 per second at the 0.02 s step, as the layer maps it.
        info.m_angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kDt), 1.0f / kDt);
        objects.push_back(std::make_unique<btRigidBody>(info));
        discs[i] = objects.back().get();
        discs[i]->setCollisionFlags(discs[i]->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        // The spin limit is the rate at which rotation about the heaviest axis holds as much
        // energy as the 1 kg disc sliding at 0.1.
        discs[i]->setSleepingThresholds(0.1f, 0.1f / std::sqrt(std::max({inertia.x(), inertia.y(), inertia.z()})));
        world.addRigidBody(discs[i], 1 << kDiscLayer, ~0);
        previous[i] = L.disc_pos[i];
      }
      std::vector<const btCollisionObject*> found;
      found.reserve(16);
      // Sorted keys of the pairs touching after the previous step and after this one. They swap
      // roles each step, so their storage is reused.
      std::vector<uint64_t> active, next;
      active.reserve(64);
      next.reserve(64);
      glm::vec3 poses[3];
      double checksum = 0.0;
      gContactAddedCallback = &AverageMaterials;
      // A Bullet global: the seconds a body must stay slow before it may sleep, here 20 steps. It
      // is put back afterwards so that other benchmarks keep their value.
      const btScalar saved_delay = gDeactivationTime;
      gDeactivationTime = 0.4f;
      state.ResumeTiming();
      for (int step = 0; step < kSteps; ++step) {
        for (int i = 0; i < 3; ++i) {
          btRigidBody& rb = *discs[i];
          glm::vec3 v = platform::bullet::ToGlm(rb.getLinearVelocity());
          if (glm::dot(v, v) < 1.0f) {
            // Setting a velocity does not wake a sleeping body, and without this the kick would
            // have no effect.
            if (rb.getActivationState() == ISLAND_SLEEPING) rb.activate(true);
            rb.setLinearVelocity(platform::bullet::ToBt(Kick(i, step)));
          }
          glm::vec3 p = platform::bullet::ToGlm(rb.getWorldTransform().getOrigin()) + glm::vec3(0, 0.05f, 0);
          // Capsule sweep on the wall layer.
          found.clear();
          glm::vec3 d = p - previous[i];
          float len = glm::length(d);
          // Bullet's capsule height is the distance between the two cap centres, so len puts the
          // caps exactly on the old and new points. A disc at speed 6 moves 0.12, making the
          // capsule 0.62 long overall.
          btCapsuleShape capsule(kDiscRadius, len);
          btSphereShape sphere(kDiscRadius);
          btCollisionObject probe;
          btQuaternion rot = btQuaternion::getIdentity();
          // A shorter move gives no reliable direction to divide out, so a sphere stands for the
          // whole sweep. Otherwise the capsule's own y axis is turned onto the move.
          if (len > 1e-6f) {
            btVector3 y(0, 1, 0), u = platform::bullet::ToBt(d / len);
            rot = shortestArcQuat(y, u);
            probe.setCollisionShape(&capsule);
          } else {
            probe.setCollisionShape(&sphere);
          }
          probe.setWorldTransform(btTransform(rot, platform::bullet::ToBt(0.5f * (p + previous[i]))));
          RawOverlap overlap;
          overlap.probe = &probe;
          overlap.hits = &found;
          // Group ~0 passes the walls' masks, and the mask below then admits walls alone.
          overlap.m_collisionFilterGroup = ~0;
          overlap.m_collisionFilterMask = 1 << kWallLayer;
          world.contactTest(&probe, overlap);
          // Sorting brings equal pointers together so that unique can drop the repeats from
          // multiple contact points.
          std::sort(found.begin(), found.end());
          found.erase(std::unique(found.begin(), found.end()), found.end());
          // Ray ahead on the wall layer.
          glm::vec3 dir = glm::length(v) > 1e-3f ? glm::normalize(v) : glm::vec3(1, 0, 0);
          btVector3 from = platform::bullet::ToBt(p), to = platform::bullet::ToBt(p + dir * 2.0f);
          RawRay ray(from, to);
          ray.m_collisionFilterGroup = ~0;
          ray.m_collisionFilterMask = 1 << kWallLayer;
          // Selects the GJK cast for convex shapes in place of Bullet's default sub-simplex cast.
          ray.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
          world.rayTest(from, to, ray);
          // The fraction is of a ray 2 long, so 0.25 adds a distance of 0.5; a miss adds nothing.
          checksum += static_cast<double>(found.size()) + (ray.hasHit() ? ray.m_closestHitFraction * 2.0 : 0.0);
          previous[i] = p;
        }
        for (btRigidBody* d : discs) {  // the spin limit, 7 rad/s
          btVector3 w = d->getAngularVelocity();
          if (w.length() > 7.0f) d->setAngularVelocity(w * (7.0f / w.length()));
        }
        // Zero substeps makes Bullet advance exactly once by kDt, with no accumulated time and no
        // interpolated poses.
        world.stepSimulation(kDt, 0, kDt);
        // Contacts solved in the step can raise the spin again, so the limit is applied a second
        // time. A spin of 14 is scaled by 0.5 and keeps its axis.
        for (btRigidBody* d : discs) {
          btVector3 w = d->getAngularVelocity();
          if (w.length() > 7.0f) d->setAngularVelocity(w * (7.0f / w.length()));
        }
        // The step moves bodies after its own box update, so the boxes are refreshed before the
        // next queries.
        world.updateAabbs();
        // Read the poses back, as the game's transforms would, and find the pairs that began.
        for (int i = 0; i < 3; ++i) poses[i] = platform::bullet::ToGlm(discs[i]->getWorldTransform().getOrigin());
        next.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
          const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
          // A manifold lasts while the bounding boxes overlap, even when the shapes do not touch.
          if (man->getNumContacts() == 0) continue;
          uint64_t a = reinterpret_cast<uintptr_t>(man->getBody0()), b = reinterpret_cast<uintptr_t>(man->getBody1());
          // Taking the smaller address first gives the same key for either body order: 2 and 5
          // give 2 * 31 + 5 = 67 both ways.
          next.push_back(std::min(a, b) * 31 + std::max(a, b));
        }
        std::sort(next.begin(), next.end());
        int began = 0;
        // Adds 1 for a key absent from the last step. The search relies on active being sorted,
        // which holds because next was sorted before the swap.
        for (uint64_t k : next) began += !std::binary_search(active.begin(), active.end(), k);
        active.swap(next);
        checksum += began + poses[0].x;
      }
      benchmark::DoNotOptimize(checksum);
      state.PauseTiming();
      gDeactivationTime = saved_delay;
      state.counters["final_x"] = discs[0]->getWorldTransform().getOrigin().x();
      // The bodies are declared after the world and so die before it. Removing them first keeps
      // the world's destructor from walking freed bodies.
      for (auto& o : objects) world.removeRigidBody(o.get());
    }
    state.ResumeTiming();
  }
}

// The count is fixed because one iteration is already a full run of kSteps steps.
BENCHMARK(OurLayer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RawBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

// The ratio of the fastest repetition of each: the least disturbed by other load on the machine.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      // Keyed by function name, as the full name also carries the iteration count. A new entry is
      // 0.0, which stands for no time yet.
      double& best = best_[r.run_name.function_name];
      double t = r.GetAdjustedRealTime();
      if (best == 0.0 || t < best) best = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // A benchmark left out by a command-line filter reads as 0 here, and no ratio is printed.
    if (best_["OurLayer"] > 0.0 && best_["RawBullet"] > 0.0)
      std::printf("ratio (our layer / raw Bullet, fastest runs): %.3f\n", best_["OurLayer"] / best_["RawBullet"]);
  }

 private:
  std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

