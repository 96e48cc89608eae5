#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DiscContactAlgorithm.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SimState.h"

namespace platform {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// A solid pair counts as touching once its surfaces are this close (a hair, for contacts the
// solver holds exactly at the face). It stays a pair until Bullet drops the contact (beyond its
// breaking distance), so resting contacts that hover around zero separation do not begin again
// and again, while bodies passing a few millimetres apart never begin one.
constexpr float kContactSlop = 0.001f;
constexpr int kMaxEventPoints = 4;

// RebuildCollider and RebuildBody store the pointer as ActorSim*, so the cast back from void* must
// name that same type and not a derived one. The result is null for an object without a user
// pointer, such as the overlap probe.
ActorSim* SimOf(const btCollisionObject* o) { return o ? static_cast<ActorSim*>(o->getUserPointer()) : nullptr; }

// The collider behind a collision object and (for a body of several colliders) a child index.
ColliderSim* ColliderSimOf(const btCollisionObject* o, int child) {
  ActorSim* a = SimOf(o);
  if (!a) return nullptr;
  // The kind tag tells which derived struct the ActorSim really is; the static casts here rest on
  // it.
  if (a->kind == bullet::kColliderActor) return static_cast<ColliderSim*>(a);
  if (a->kind != bullet::kBodyActor) return nullptr;
  BodySim* b = static_cast<BodySim*>(a);
  if (b->solids.empty()) return nullptr;
  // Child indices match the order of solids because RebuildBody adds the children in that order. A
  // lone shape has no child index, and an index out of range (-1 for none) also falls back to the
  // first solid.
  if (b->single_shape || child < 0 || child >= static_cast<int>(b->solids.size())) return b->solids[0];
  return b->solids[static_cast<size_t>(child)];
}

// Which pairs Bullet looks at: the layer matrix, never two parts of one body, never two bodiless
// colliders, and solids only where a dynamic body is involved (kinematic and static solids pass
// through each other without contacts, as triggers still see them).
bool PairAllowed(const ActorSim& a, const ActorSim& b, const std::array<LayerMask, 32>& matrix) {
  // One row is enough, since the setters keep the matrix symmetric. Masking with 31 keeps the row
  // index inside the array.
  if ((matrix[static_cast<size_t>(a.layer & 31)] & LayerBit(b.layer)) == 0) return false;
  if (a.body && a.body == b.body) return false;
  // This comes before the trigger test, so a trigger without a body notices only colliders that
  // belong to one.
  if (!a.body && !b.body) return false;
  if (!a.dynamic && !b.dynamic && !a.trigger && !b.trigger) return false;
  return true;
}

// Bullet asks this when two bounding boxes begin to overlap and keeps the pair while they do. A
// later change of layer or matrix therefore needs refreshBroadphaseProxy, which makes Bullet ask
// again.
struct PairFilter final : btOverlapFilterCallback {
  const std::array<LayerMask, 32>* matrix = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ActorSim* a = SimOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ActorSim* b = SimOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    return PairAllowed(*a, *b, *matrix);
  }
};

// Contacts use the average friction and bounciness of the two colliders' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  // For a part of a compound the wrapper carries the child index; otherwise the index passed in is
  // used. Frictions of 0.6 and 0.2 give a contact friction of 0.4. When either side has no
  // collider, Bullet's own combined values stay.
  const ColliderSim* a = ColliderSimOf(w0->getCollisionObject(), w0->m_index >= 0 ? w0->m_index : index0);
  const ColliderSim* b = ColliderSimOf(w1->getCollisionObject(), w1->m_index >= 0 ? w1->m_index : index1);
  if (a && b) {
    cp.m_combinedFriction = 0.5f * (a->built_material.friction + b->built_material.friction);
    cp.m_combinedRestitution = 0.5f * (a->built_material.bounciness + b->built_material.bounciness);
  }
  return true;
}

// The test shared by ray and overlap queries: the object must have a sim, lie on a layer in the
// mask and, when triggers is false, be solid.
struct QueryFilter {
  LayerMask mask = kAllLayers;
  bool triggers = true;
  bool Accept(const btCollisionObject* o) const {
    const ActorSim* a = SimOf(o);
    if (!a) return false;
    if ((mask & LayerBit(a->layer)) == 0) return false;
    if (!triggers && a->trigger) return false;
    return true;
  }
};

// Keeps the nearest hit from two sources: Bullet's own tests through addSingleResult and the box
// test in TestBox. Both lower m_closestHitFraction, so whichever runs later has to beat the best
// hit so far.
struct RayCallback final : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 from{0, 0, 0};
  btVector3 to{0, 0, 0};
  int child = -1;
  btVector3 normal{0, 0, 0};
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!filter.Accept(o)) return false;
    if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    // Boxes get an exact slab test of our own: Bullet's convex ray casts miss a thin, wide box
    // (an aiming plane) when the ray runs through its centre line.
    const_cast<RayCallback*>(this)->TestBox(*o);
    // The box has been dealt with, so Bullet must not test it again. Boxes inside a compound do
    // not come this way, as the type looked at is the compound's, and stay with Bullet's ray cast.
    return false;
  }
  // Clips the ray against the three pairs of faces in the box's local space, in fractions of the
  // ray's length. A box of half extent 1 at the origin and a ray from x = -5 to x = 5 give p = -5
  // and d = 10, so the ray enters at (-1 + 5) / 10 = 0.4 and leaves at 0.6, and the hit normal is
  // -x.
  void TestBox(const btCollisionObject& o) {
    const btTransform& t = o.getWorldTransform();
    const btVector3 he = static_cast<const btBoxShape*>(o.getCollisionShape())->getHalfExtentsWithMargin();
    const btVector3 p = t.invXform(from);
    const btVector3 d = t.getBasis().transpose() * (to - from);
    // Starting leave at the best fraction so far drops boxes that lie behind an earlier hit.
    btScalar enter = 0, leave = m_closestHitFraction;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
      // The ray runs parallel to these faces and the divisions below would blow up. Either it
      // starts between the faces and this axis sets no limit, or it misses.
      if (btFabs(d[i]) < btScalar(1e-12)) {
        if (p[i] < -he[i] || p[i] > he[i]) return;
        continue;
      }
      btScalar t0 = (-he[i] - p[i]) / d[i];
      btScalar t1 = (he[i] - p[i]) / d[i];
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > enter) {
        enter = t0;
        axis = i;
      }
      leave = std::min(leave, t1);
      if (enter > leave) return;
    }
    if (axis < 0 || enter >= m_closestHitFraction) return;  // starts inside, or farther than the best
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
    m_closestHitFraction = enter;
    m_collisionObject = &o;
    child = -1;
    normal = t.getBasis() * n;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // For a compound Bullet puts the child index in m_triangleIndex; ColliderSimOf turns it back
    // into a collider.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    normal = normal_in_world ? r.m_hitNormalLocal
                             : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// Gathers what the probe shape touches. With hits set it records the collider of each touching
// point, duplicates included, for OverlapShape to sort out. With hits null it answers yes or no
// and turns away further objects after the first touch.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe = nullptr;
  std::vector<std::pair<uint32_t, Collider*>>* hits = nullptr;
  bool any = false;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!hits && any) return false;  // a yes/no question is answered
    return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports near misses with a positive gap. Surfaces that just meet, at distance 0,
    // count as overlapping.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe can come as either of the two objects, so it is recognised by its address.
    const bool first_is_probe = w0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = first_is_probe ? w1 : w0;
    int index = other->m_index >= 0 ? other->m_index : (first_is_probe ? index1 : index0);
    ColliderSim* c = ColliderSimOf(other->getCollisionObject(), index);
    if (!c) return 0;
    any = true;
    if (hits) hits->emplace_back(c->serial, c->owner);
    return 0;
  }
};

// The shortest rotation that takes +Y to the unit vector dir. Normalising (1 + dot, cross) gives
// the half-angle quaternion: for dir = +X it is (1, 0, 0, -1), a quarter turn about -Z. Near -Y
// both parts go to zero and cannot be normalised, hence the separate case.
glm::quat RotationFromY(glm::vec3 dir) {
  const glm::vec3 y(0.0f, 1.0f, 0.0f);
  float d = glm::dot(y, dir);
  if (d < -0.999999f) return glm::quat(0.0f, 1.0f, 0.0f, 0.0f);  // half a turn about x
  glm::vec3 c = glm::cross(y, dir);
  return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

bool FiniteQuat(glm::quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Reports once per bad spell: the flag stays up until the caller sees a finite pose and clears it,
// so a broken transform does not fill the log at every step.
void ReportBadPose(bool& reported, const Component& c) {
  if (reported) return;
  reported = true;
  Log::DiagError(std::string(c.TypeName()) + " on '" + c.GetSceneObject().Path() +
                 "': the transform is not finite; physics keeps the last valid pose");
}

// Bullet's islands: its bookkeeping walks every collision object twice a step to number the
// bodies that can move and to store their islands; statics never join an island (their tag stays
// -1), so walking the bodies that can move is the same work without the statics.
struct IslandManager final : btSimulationIslandManager {
  const btAlignedObjectArray<btRigidBody*>* bodies = nullptr;
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    int index = 0;
    for (int i = 0; i < bodies->size(); ++i) {
      btRigidBody* o = (*bodies)[i];
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(btScalar(1));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }
  void storeIslandActivationState(btCollisionWorld*) override {
    int index = 0;
    for (int i = 0; i < bodies->size(); ++i) {
      btRigidBody* o = (*bodies)[i];
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        ++index;
      } else {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
      }
    }
  }
};

// Bullet's passes over all objects, restricted to those that can move (the list of non-static
// bodies it keeps anyway): a step then costs what moves, not what stands.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
  DynamicsWorld(btDispatcher* d, btBroadphaseInterface* bp, btConstraintSolver* s, btCollisionConfiguration* c)
      : btDiscreteDynamicsWorld(d, bp, s, c) {
    if (m_ownsIslandManager) {
      m_islandManager->~btSimulationIslandManager();
      btAlignedFree(m_islandManager);
    }
    islands.bodies = &m_nonStaticRigidBodies;
    m_islandManager = &islands;
    m_ownsIslandManager = false;
  }
  IslandManager islands;
  void saveKinematicState(btScalar dt) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* b = m_nonStaticRigidBodies[i];
      if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject()) b->saveKinematicState(dt);
    }
  }
  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* b = m_nonStaticRigidBodies[i];
      if (b->isActive()) updateSingleAabb(b);
    }
  }
  // Bullet damps and predicts every body, asleep or not; a sleeping body is still.
  void predictUnconstraintMotion(btScalar dt) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* b = m_nonStaticRigidBodies[i];
      if (b->isStaticOrKinematicObject() || !b->isActive()) continue;
      b->applyDamping(dt);
      b->predictIntegratedTransform(dt, b->getInterpolationWorldTransform());
    }
  }
};

// Bullet's broadphase moves an entry that has not been updated for two steps from its tree of
// moving objects to its tree of still ones, and back when the object moves again, allocating a
// tree node each way. A sleeping body's entry is kept in the current stage of the moving tree
// instead (the same list operations the broadphase does when it updates an entry), so bodies fall
// asleep and wake without touching the heap.
void KeepAmongMoving(btDbvtBroadphase& bp, btBroadphaseProxy* handle) {
  auto* proxy = static_cast<btDbvtProxy*>(handle);
  const int stage = proxy->stage;
  if (stage == bp.m_stageCurrent || stage == btDbvtBroadphase::STAGECOUNT) return;
  btDbvtProxy*& from = bp.m_stageRoots[stage];
  if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
  else from = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
  proxy->links[0] = nullptr;
  proxy->links[1] = to;
  if (to) to->links[0] = proxy;
  to = proxy;
  proxy->stage = bp.m_stageCurrent;
}

// The solver's work lists start with room for a busy island, so that the first pile-up of a run
// does not grow them in the middle of play.
struct Solver final : btSequentialImpulseConstraintSolver {
  Solver() {
    m_tmpSolverBodyPool.reserve(64);
    m_tmpSolverContactConstraintPool.reserve(256);
    m_tmpSolverContactFrictionConstraintPool.reserve(512);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(64);
    m_orderTmpConstraintPool.reserve(256);
    m_orderFrictionConstraintPool.reserve(512);
  }
};

}  // namespace

void ColliderSim::PlacementChanged() {
  if (world) world->ColliderMoved(*this);
}

void BodySim::PlacementChanged() {
  if (world && !world->writing_back_) moved = true;
}

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config;
  DiscContactAlgorithm::Registration disc_contacts;  // outlives the dispatcher that points at it
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  Solver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  // Queries ask yes or no: one pass of GJK, and spheres against boxes in closed form.
  btGjkEpaPenetrationDepthSolver query_depth;
  btConvexConvexAlgorithm::CreateFunc query_convex{&query_depth};
  btSphereBoxCollisionAlgorithm::CreateFunc query_sphere_box, query_box_sphere;
  void InstallQueryAlgorithms();
};

void PhysicsWorld::Bullet::InstallQueryAlgorithms() {
  query_convex.m_numPerturbationIterations = 0;
  query_box_sphere.m_swapped = true;
  btCollisionAlgorithmCreateFunc* perturbed = config.getClosestPointsAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE,
                                                                                        CONVEX_HULL_SHAPE_PROXYTYPE);
  for (int a = 0; a < MAX_BROADPHASE_COLLISION_TYPES; ++a)
    for (int b = 0; b < MAX_BROADPHASE_COLLISION_TYPES; ++b)
      if (config.getClosestPointsAlgorithmCreateFunc(a, b) == perturbed) dispatcher.registerClosestPointsCreateFunc(a, b, &query_convex);
  dispatcher.registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &query_sphere_box);
  dispatcher.registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &query_box_sphere);
}

// A pair that began touching in this step, waiting for its callbacks. It holds Refs and not sims,
// since an earlier callback may destroy either collider before this event's turn comes.
struct PhysicsWorld::PendingEvent {
  uint64_t key = 0;
  Ref<Collider> a, b;
  bool trigger = false;
  int count = 0;
  struct Point {
    glm::vec3 on_a{0.0f}, on_b{0.0f}, normal_to_a{0.0f};
    float separation = 0.0f;
  };
  std::array<Point, kMaxEventPoints> points{};
};

// ---- Construction ----

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>()) {
  // One GJK contact per step lets a flat disc sliding on flat ground rock on its rim and dig in;
  // a few perturbed contacts per step give it a stable face to slide on.
  bt_->config.setConvexConvexMultipointIterations(3, 3);
  bt_->config.setPlaneConvexMultipointIterations(3, 3);
  // Discs against boxes, spheres and discs: one closed-form pass (the passes above stay for the
  // poses it does not cover).
  DiscContactAlgorithm::Install(bt_->dispatcher, bt_->config, bt_->disc_contacts);
  bt_->InstallQueryAlgorithms();
  matrix_.fill(kAllLayers);
  bt_->filter.matrix = &matrix_;
  bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
  bt_->world.setGravity(ToBt(gravity_));
  // Only moving objects get new bounds each step; static ones keep theirs.
  bt_->world.setForceUpdateAllAabbs(false);
  gContactAddedCallback = &CombineMaterials;
  events_.reserve(16);
  active_pairs_.assign(128, 0);
  next_active_.assign(128, 0);
  query_hits_.reserve(32);
  // Deliveries: room for an object of many components and a contact of every point, so the first
  // such callback late in a run does not grow them.
  target_components_.reserve(32);
  target_handles_.reserve(32);
  collision_.contacts.reserve(kMaxEventPoints);
  moved_colliders_.reserve(64);
  moved_work_.reserve(64);
  collider_queue_.reserve(64);
  collider_work_.reserve(64);
  body_triggers_.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive this world: take their Bullet objects out and let them forget it.
  for (RigidBody* rb : bodies_) {
    BodySim& b = *rb->sim_;
    if (b.in_world) RemoveObject(*b.object);
    b.in_world = false;
    b.object.reset();
    b.compound.reset();
    b.solids.clear();
    b.world = nullptr;
    b.queued = false;
    rb->GetTransform().Unwatch(b);
  }
  for (Collider* c : colliders_) {
    ColliderSim& s = *c->sim_;
    c->GetTransform().Unwatch(s);
    s.moved = false;
    RemoveStandalone(s);
    s.shape.reset();
    s.part_of_body = false;
    s.body = nullptr;
    s.world = nullptr;
    s.queued = false;
  }
}

PhysicsWorld* PhysicsWorld::Current() {
  World* w = World::Current();
  return w ? w->GetSystem<PhysicsWorld>() : nullptr;
}

// ---- Settings ----

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  if (!IsFinite(gravity)) {
    Log::DiagError("PhysicsWorld.SetGravity: " + VecText(gravity) + " is not valid; gravity stays " + VecText(gravity_));
    return;
  }
  gravity_ = gravity;
  bt_->world.setGravity(ToBt(gravity));
  // Bodies carry BT_DISABLE_WORLD_GRAVITY, so the world's setGravity passes them by and those that
  // use gravity are given the new value here. A body without an object yet gets it from
  // ApplySettings when it is built.
  for (RigidBody* rb : bodies_) {
    BodySim& b = *rb->sim_;
    if (b.object && b.applied.use_gravity) b.object->setGravity(ToBt(gravity));
  }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::DiagError("PhysicsWorld.SetLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " must lie in 0..31; ignored");
    return;
  }
  // Writes one direction of the pair; it is called both ways round so that the matrix stays
  // symmetric. Existing pairs follow at the next SyncToBullet, through matrix_changed_.
  auto set = [&](int row, int col) {
    LayerMask& m = matrix_[static_cast<size_t>(row)];
    m = collide ? (m | LayerBit(col)) : (m & ~LayerBit(col));
  };
  set(a, b);
  set(b, a);
  matrix_changed_ = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (matrix_[static_cast<size_t>(a)] & LayerBit(b)) != 0;
}

void PhysicsWorld::SetCollisionMatrix(const std::array<LayerMask, 32>& rows) {
  // Symmetric: two layers collide only when both rows say so.
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b) {
      // Both tests read the caller's rows while the result goes to matrix_, so bits written
      // earlier cannot sway later ones. If row 2 allows layer 5 but row 5 does not allow layer 2,
      // the two do not collide.
      bool collide = (rows[static_cast<size_t>(a)] & LayerBit(b)) && (rows[static_cast<size_t>(b)] & LayerBit(a));
      LayerMask& m = matrix_[static_cast<size_t>(a)];
      m = collide ? (m | LayerBit(b)) : (m & ~LayerBit(b));
    }
  matrix_changed_ = true;
}

void PhysicsWorld::SetSleepDelay(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    Log::DiagError("PhysicsWorld.SetSleepDelay: " + NumberText(seconds) + " s is not valid; the delay stays " +
                   NumberText(sleep_delay_) + " s");
    return;
  }
  // FixedStep hands the value to Bullet, so it counts from the next step on.
  sleep_delay_ = seconds;
}

// ---- Membership ----

void PhysicsWorld::RegisterCollider(Collider& c) {
  ColliderSim& s = *c.sim_;
  if (s.world == this) return;
  if (s.world) s.world->UnregisterCollider(c);
  s.world = this;
  s.serial = next_serial_++;
  colliders_.push_back(&c);
  c.GetTransform().Watch(s);
  QueueRebuild(s);
}

void PhysicsWorld::UnregisterCollider(Collider& c) {
  ColliderSim& s = *c.sim_;
  if (s.world != this) return;
  if (s.part_of_body) DetachFromBody(s);
  RemoveStandalone(s);
  s.shape.reset();
  s.built = ColliderShape{};
  s.body = nullptr;
  s.world = nullptr;
  c.GetTransform().Unwatch(s);
  colliders_.erase(std::find(colliders_.begin(), colliders_.end(), &c));
  if (s.queued) {
    collider_queue_.erase(std::find(collider_queue_.begin(), collider_queue_.end(), &s));
    s.queued = false;
  }
  if (s.moved) {
    moved_colliders_.erase(std::find(moved_colliders_.begin(), moved_colliders_.end(), &s));
    s.moved = false;
  }
}

void PhysicsWorld::RegisterBody(RigidBody& rb) {
  BodySim& b = *rb.sim_;
  if (b.world == this) return;
  if (b.world) b.world->UnregisterBody(rb);
  b.world = this;
  b.applied = BodySettings{};
  b.moved = b.touched = false;
  bodies_.push_back(&rb);
  rb.GetTransform().Watch(b);
  QueueRebuild(b);
  // Colliders already in physics below it now belong to it.
  subtree_buffer_.clear();
  rb.GetSceneObject().GetComponentsInChildren(subtree_buffer_, Include::ActiveOnly);
  for (Collider* c : subtree_buffer_)
    if (c->sim_->world == this) QueueRebuild(*c->sim_);
}

void PhysicsWorld::UnregisterBody(RigidBody& rb) {
  BodySim& b = *rb.sim_;
  if (b.world != this) return;
  if (b.in_world) RemoveObject(*b.object);
  b.in_world = false;
  // Its colliders stay in physics as static ones until something claims them again.
  for (ColliderSim* c : b.solids) {
    c->part_of_body = false;
    c->child_index = -1;
    c->body = nullptr;
    QueueRebuild(*c);
  }
  b.solids.clear();
  for (Collider* c : colliders_) {
    ColliderSim& s = *c->sim_;
    if (s.body == &b) {
      s.body = nullptr;  // a trigger that followed the body
      QueueRebuild(s);
    }
  }
  b.object.reset();
  b.compound.reset();
  b.single_shape = false;
  // A body that leaves physics comes back at rest.
  rb.velocity_ = rb.angular_velocity_ = rb.pending_force_ = rb.pending_torque_ = glm::vec3(0.0f);
  rb.move_position_.reset();
  rb.move_rotation_.reset();
  b.world = nullptr;
  rb.GetTransform().Unwatch(b);
  bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &rb));
  if (b.queued) {
    body_queue_.erase(std::find(body_queue_.begin(), body_queue_.end(), &b));
    b.queued = false;
  }
}

// The queued flag keeps a sim in the queue at most once, however often it changes. Flush clears it
// just before the rebuild, so a change made from then on can queue it anew.
void PhysicsWorld::QueueRebuild(ColliderSim& c) {
  if (c.queued || c.world != this) return;
  c.queued = true;
  collider_queue_.push_back(&c);
}

void PhysicsWorld::QueueRebuild(BodySim& b) {
  if (b.queued || b.world != this) return;
  b.queued = true;
  body_queue_.push_back(&b);
}

void PhysicsWorld::ColliderMoved(ColliderSim& c) {
  // Poses written back from a step move triggers on bodies, which follow them separately.
  if (c.moved || c.world != this || writing_back_) return;
  c.moved = true;
  moved_colliders_.push_back(&c);
}

void PhysicsWorld::FollowBody(ColliderSim& c, bool follow) {
  if (c.follows_body == follow) return;
  c.follows_body = follow;
  if (follow) {
    body_triggers_.push_back(&c);
  } else {
    body_triggers_.erase(std::find(body_triggers_.begin(), body_triggers_.end(), &c));
  }
}

void PhysicsWorld::ComponentDestroyed(World&, Component& component) {
  // Disable hooks normally took them out already; this covers components freed without them.
  if (auto* c = dynamic_cast<Collider*>(&component)) {
    if (c->sim_->world == this) UnregisterCollider(*c);
  } else if (auto* rb = dynamic_cast<RigidBody*>(&component)) {
    if (rb->sim_->world == this) UnregisterBody(*rb);
  }
}

void PhysicsWorld::Adopt(World& world) {
  // Set before the walk, so this happens once, in the first FixedStep. It picks up active
  // components that are in no physics world yet; later ones have to come in through RegisterBody
  // and RegisterCollider.
  adopted_ = true;
  world.ForEachObject(
      [&](SceneObject& o) {
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
          Component& c = o.ComponentAt(i);
          if (!c.IsAlive() || !c.IsActiveAndEnabled()) continue;
          if (auto* rb = dynamic_cast<RigidBody*>(&c)) {
            if (!rb->sim_->world) RegisterBody(*rb);
          } else if (auto* col = dynamic_cast<Collider*>(&c)) {
            if (!col->sim_->world) RegisterCollider(*col);
          }
        }
      },
      Include::ActiveOnly);
}

// ---- Building ----

void PhysicsWorld::AddObject(btRigidBody& object) {
  // Giving the same group and mask to every object means Bullet's groups part nothing and
  // PairFilter decides. The overload without them would put static objects in a group of their
  // own.
  bt_->world.addRigidBody(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::RemoveObject(btRigidBody& object) { bt_->world.removeRigidBody(&object); }

// Finds the nearest registered body from the collider's own object upwards. A body that is not in
// this world is passed over, and null makes the collider stand alone.
BodySim* PhysicsWorld::FindBody(const Collider& c) const {
  for (const SceneObject* o = &c.GetSceneObject(); o; o = o->Parent()) {
    RigidBody* rb = o->GetComponent<RigidBody>();
    if (rb && rb->sim_->world == this) return rb->sim_.get();
  }
  return nullptr;
}

// Works until both queues are empty, since rebuilding a collider queues the body it leaves or
// joins. Colliders go first so that a body is put together from finished shapes. The swap gives
// each loop a list of its own: whatever is queued meanwhile lands in the other vector and does not
// disturb the iteration.
void PhysicsWorld::Flush() {
  while (!collider_queue_.empty() || !body_queue_.empty()) {
    collider_work_.swap(collider_queue_);
    for (ColliderSim* s : collider_work_) {
      s->queued = false;
      if (s->world == this) RebuildCollider(*s);
    }
    collider_work_.clear();
    body_work_.swap(body_queue_);
    for (BodySim* b : body_work_) {
      b->queued = false;
      if (b->world == this) RebuildBody(*b);
    }
    body_work_.clear();
  }
}

// Takes a part out of its body and leaves that body outside the Bullet world until RebuildBody
// puts it back. c.body stays set, for the caller to replace or clear.
void PhysicsWorld::DetachFromBody(ColliderSim& c) {
  BodySim* b = c.body;
  c.part_of_body = false;
  c.child_index = -1;
  if (!b) return;
  auto it = std::find(b->solids.begin(), b->solids.end(), &c);
  if (it != b->solids.end()) b->solids.erase(it);
  // The body's shape refers to the collider's: drop it now, rebuild it at the next flush.
  if (b->in_world) RemoveObject(*b->object);
  b->in_world = false;
  // Bullet keeps a raw shape pointer, so the object is parked on the empty shape before the
  // compound, and later the collider's shape, is freed.
  if (b->object) b->object->setCollisionShape(&b->empty);
  b->compound.reset();
  b->single_shape = false;
  QueueRebuild(*b);
}

void PhysicsWorld::RemoveStandalone(ColliderSim& c) {
  if (c.object) {
    if (c.in_world) RemoveObject(*c.object);
    c.object.reset();
  }
  c.in_world = false;
  c.moving = false;
  FollowBody(c, false);
}

void PhysicsWorld::RebuildCollider(ColliderSim& s) {
  Collider& c = *s.owner;
  if (s.part_of_body) DetachFromBody(s);
  RemoveStandalone(s);
  c.ValidateFields();
  const Transform& t = c.GetTransform();
  s.built = c.Shape(t.LossyScale());
  s.built_material = c.material_;
  s.trigger = c.is_trigger_;
  s.layer = c.GetSceneObject().GetLayer();
  s.shape = BuildBulletShape(s.built);
  s.body = FindBody(c);
  if (s.body && !s.trigger) {
    auto& solids = s.body->solids;
    auto it = std::lower_bound(solids.begin(), solids.end(), s.serial,
                               [](const ColliderSim* x, uint32_t serial) { return x->serial < serial; });
    solids.insert(it, &s);
    s.part_of_body = true;
    QueueRebuild(*s.body);
    return;
  }
  const glm::vec3 pos = t.Position();
  const glm::quat rot = t.Rotation();
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, s.shape.get());
  info.m_startWorldTransform = ToBt(pos + rot * s.built.offset, rot);
  info.m_friction = s.built_material.friction;
  info.m_restitution = s.built_material.bounciness;
  s.object = std::make_unique<btRigidBody>(info);
  // A trigger on a body follows it, so it moves from the start.
  s.moving = s.body != nullptr;
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
              (s.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object->setCollisionFlags(flags);
  s.object->setUserPointer(static_cast<ActorSim*>(&s));
  s.synced_position = pos;
  s.synced_rotation = rot;
  s.reported_bad_pose = false;
  AddObject(*s.object);
  s.in_world = true;
  FollowBody(s, s.body != nullptr);
}

void PhysicsWorld::RebuildBody(BodySim& b) {
  RigidBody& rb = *b.owner;
  if (b.in_world) RemoveObject(*b.object);
  b.in_world = false;
  rb.ValidateFields();
  if (b.object) b.object->setCollisionShape(&b.empty);
  b.compound.reset();
  b.single_shape = false;

  const Transform& t = rb.GetTransform();
  const glm::vec3 pos = t.Position();
  const glm::quat rot = t.Rotation();
  const glm::quat inv = glm::inverse(rot);
  btCollisionShape* shape = &b.empty;
  if (b.solids.size() == 1 && &b.solids[0]->owner->GetSceneObject() == &rb.GetSceneObject() &&
      b.solids[0]->built.offset == glm::vec3(0.0f)) {
    shape = b.solids[0]->shape.get();
    b.single_shape = true;
    b.solids[0]->child_index = 0;
  } else if (!b.solids.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (size_t i = 0; i < b.solids.size(); ++i) {
      ColliderSim& cs = *b.solids[i];
      const Transform& ct = cs.owner->GetTransform();
      glm::quat crot = ct.Rotation();
      cs.child_position = inv * (ct.Position() + crot * cs.built.offset - pos);
      cs.child_rotation = inv * crot;
      cs.child_index = static_cast<int>(i);
      b.compound->addChildShape(ToBt(cs.child_position, cs.child_rotation), cs.shape.get());
    }
    shape = b.compound.get();
  }

  b.layer = rb.GetSceneObject().GetLayer();
  b.dynamic = !rb.is_kinematic_;
  const float mass = b.dynamic ? rb.mass_ : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (b.dynamic) {
    if (shape == &b.empty) {
      inertia = btVector3(mass, mass, mass);  // no shape: a unit-ish tensor keeps it turnable
    } else {
      shape->calculateLocalInertia(mass, inertia);
    }
  }
  b.local_inertia = ToGlm(inertia);
  const float largest = std::max({inertia.x(), inertia.y(), inertia.z()});
  b.inertia_per_mass = mass > 0.0f ? largest / mass : 0.0f;

  if (!b.object) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = ToBt(pos, rot);
    b.object = std::make_unique<btRigidBody>(info);
    b.object->setUserPointer(static_cast<ActorSim*>(&b));
    b.object->setLinearVelocity(ToBt(rb.velocity_));
    b.object->setAngularVelocity(ToBt(rb.angular_velocity_));
    b.written = b.object->getWorldTransform();
    b.synced_position = pos;
    b.synced_rotation = rot;
    b.reported_bad_pose = false;
  } else {
    b.object->setCollisionShape(shape);
    b.object->setMassProps(mass, inertia);
  }
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (!b.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.object->setCollisionFlags(flags);
  b.object->setFlags(b.object->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (!b.solids.empty()) {
    b.object->setFriction(b.solids[0]->built_material.friction);
    b.object->setRestitution(b.solids[0]->built_material.bounciness);
  }
  b.object->updateInertiaTensor();
  b.applied = BodySettings{};
  b.applied.mass = rb.mass_;
  b.applied.kinematic = rb.is_kinematic_;
  // A transform written since the last step (a body placed, then made kinematic or not in the
  // same step) still places the rebuilt body: only the settings are fresh.
  b.touched = false;
  ApplySettings(b, Time::FixedDeltaTime());
  AddObject(*b.object);
  b.in_world = true;
  b.object->activate(true);
  if (rb.pending_force_ != glm::vec3(0.0f) || rb.pending_torque_ != glm::vec3(0.0f)) {
    if (b.dynamic) {
      b.object->applyCentralForce(ToBt(rb.pending_force_));
      b.object->applyTorque(ToBt(rb.pending_torque_));
    }
    rb.pending_force_ = rb.pending_torque_ = glm::vec3(0.0f);
  }
}

void PhysicsWorld::ApplySettings(BodySim& b, float dt) {
  RigidBody& rb = *b.owner;
  // Starting from the applied settings makes mass and kinematic compare equal here; RebuildBody
  // looks after those two.
  BodySettings want = b.applied;
  want.drag = rb.drag_;
  want.angular_drag = rb.angular_drag_;
  want.max_angular_velocity = rb.max_angular_velocity_;
  want.sleep_threshold = rb.sleep_threshold_;
  want.use_gravity = rb.use_gravity_;
  want.freeze_rotation[0] = rb.freeze_rotation_x_;
  want.freeze_rotation[1] = rb.freeze_rotation_y_;
  want.freeze_rotation[2] = rb.freeze_rotation_z_;
  want.freeze_position[0] = rb.freeze_position_x_;
  want.freeze_position[1] = rb.freeze_position_y_;
  want.freeze_position[2] = rb.freeze_position_z_;
  want.step = dt;
  // The step length is part of the comparison because damping is worked out from it. A stored step
  // of 0 does not count as applied.
  if (want == b.applied && b.applied.step != 0.0f) return;
  rb.ValidateFields();
  // ValidateFields may have corrected these values, so they are read again and the corrected ones
  // are recorded.
  want.drag = rb.drag_;
  want.angular_drag = rb.angular_drag_;
  want.max_angular_velocity = rb.max_angular_velocity_;
  want.sleep_threshold = rb.sleep_threshold_;

  btRigidBody& o = *b.object;
  // Drag d scales the velocity by 1 / (1 + d·dt) per step; Bullet damps by (1 - c)^dt, so
  // c = 1 - (1 / (1 + d·dt))^(1/dt) gives the same factor at this fixed step.
  auto damping = [dt](float drag) {
    if (drag <= 0.0f || !(dt > 0.0f)) return 0.0f;
    // With drag 2 and dt 0.02 the factor per step is 1 / 1.04 = 0.9615, so c = 1 - 0.9615^50 =
    // 0.859, and Bullet's (1 - 0.859)^0.02 gives 0.9615 back.
    return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
  };
  o.setDamping(damping(want.drag), damping(want.angular_drag));
  o.setGravity(want.use_gravity ? ToBt(gravity_) : btVector3(0, 0, 0));
  o.setAngularFactor(btVector3(want.freeze_rotation[0] ? 0.0f : 1.0f, want.freeze_rotation[1] ? 0.0f : 1.0f,
                               want.freeze_rotation[2] ? 0.0f : 1.0f));
  o.setLinearFactor(btVector3(want.freeze_position[0] ? 0.0f : 1.0f, want.freeze_position[1] ? 0.0f : 1.0f,
                              want.freeze_position[2] ? 0.0f : 1.0f));
  // Energy per unit mass E: ½v² < E for the linear term, ½ω²·(I/m) < E for the rotational one,
  // with I the largest principal moment. Bullet tests each speed against its own threshold.
  const float e = want.sleep_threshold;
  // With E = 0.005 the linear threshold is √0.01 = 0.1, and for an inertia per mass of 0.1 the
  // angular one is √(0.01 / 0.1) = 0.316. Without inertia, as for a kinematic body, the linear
  // value is used for both.
  const float linear = std::sqrt(2.0f * e);
  const float angular = b.inertia_per_mass > 0.0f ? std::sqrt(2.0f * e / b.inertia_per_mass) : linear;
  o.setSleepingThresholds(linear, angular);
  b.applied = want;
}

// ---- The step ----

void PhysicsWorld::FixedStep(World& world, float dt) {
  if (in_step_) {
    Log::DiagError("PhysicsWorld: a physics step was started from inside a physics callback; ignored");
    return;
  }
  if (!std::isfinite(dt) || dt <= 0.0f) {
    Log::DiagError("PhysicsWorld: a fixed step of " + NumberText(dt) + " s is not valid; step skipped");
    return;
  }
  struct StepFlag {
    bool& flag;
    explicit StepFlag(bool& f) : flag(f) { flag = true; }
    ~StepFlag() { flag = false; }
  } step_flag(in_step_);

  step_stats_ = StepStats{};
  if (!adopted_) Adopt(world);
  SyncToBullet(dt);
  // Bullet keeps the sleep delay in a global; hold this world's value for the step only.
  const btScalar saved_delay = gDeactivationTime;
  gDeactivationTime = sleep_delay_;
  // Bullet updates the contacts of pairs with an awake side only; the others stand as they were.
  const btAlignedObjectArray<btRigidBody*>& moving = bt_->world.getNonStaticRigidBodies();
  for (int i = 0; i < moving.size(); ++i)
    if (ActorSim* a = SimOf(moving[i])) a->active_in_step = moving[i]->isActive();
  bt_->world.stepSimulation(dt, 0, dt);
  gDeactivationTime = saved_delay;
  SyncFromBullet();
  CollectPairs();
  Dispatch(world);
}

void PhysicsWorld::SyncToBullet(float dt) {
  Flush();
  if (matrix_changed_) {
    matrix_changed_ = false;
    // New proxies are filtered again, so pairs the matrix now forbids go away.
    for (Collider* c : colliders_)
      if (c->sim_->in_world) bt_->world.refreshBroadphaseProxy(c->sim_->object.get());
    for (RigidBody* rb : bodies_)
      if (rb->sim_->in_world) bt_->world.refreshBroadphaseProxy(rb->sim_->object.get());
  }
  // Only the colliders whose placement, layer or fields changed since the last step.
  moved_work_.swap(moved_colliders_);
  for (ColliderSim* s : moved_work_) {
    s->moved = false;
    if (s->world == this && !s->queued) SyncCollider(*s);
  }
  moved_work_.clear();
  for (RigidBody* rb : bodies_) {
    BodySim& b = *rb->sim_;
    if (b.in_world && !b.queued) SyncBody(b, dt);
  }
  Flush();
}

void PhysicsWorld::SyncCollider(ColliderSim& s) {
  ++step_stats_.colliders_synced;
  if (s.in_world) {
    SyncStandalone(s);
    return;
  }
  if (!s.part_of_body || !s.body) return;
  // A part of a body: a changed shape rebuilds the body; a child object moved relative to the
  // body moves its part of the shape.
  Collider& c = *s.owner;
  const Transform& t = c.GetTransform();
  if (c.is_trigger_ != s.trigger || !(c.material_ == s.built_material) || !(c.Shape(t.LossyScale()) == s.built)) {
    QueueRebuild(s);
    return;
  }
  BodySim& b = *s.body;
  if (b.compound && &c.GetSceneObject() != &b.owner->GetSceneObject()) {
    const Transform& bt = b.owner->GetTransform();
    glm::quat inv = glm::inverse(bt.Rotation());
    glm::quat crot = t.Rotation();
    glm::vec3 p = inv * (t.Position() + crot * s.built.offset - bt.Position());
    glm::quat r = inv * crot;
    if (p != s.child_position || r != s.child_rotation) {
      s.child_position = p;
      s.child_rotation = r;
      b.compound->updateChildTransform(s.child_index, ToBt(p, r));
    }
  }
}

void PhysicsWorld::SyncStandalone(ColliderSim& s) {
  Collider& c = *s.owner;
  const Transform& t = c.GetTransform();
  if (c.is_trigger_ != s.trigger || !(c.material_ == s.built_material) || !(c.Shape(t.LossyScale()) == s.built)) {
    QueueRebuild(s);
    return;
  }
  const int layer = c.GetSceneObject().GetLayer();
  if (layer != s.layer) {
    s.layer = layer;
    bt_->world.refreshBroadphaseProxy(s.object.get());
  }
  const glm::vec3 pos = t.Position();
  const glm::quat rot = t.Rotation();
  if (pos == s.synced_position && rot == s.synced_rotation) return;
  // A centred sphere that only turned (a spinning coin) stands where it stood.
  if (pos == s.synced_position && s.built.kind == ColliderShape::Kind::Sphere && s.built.offset == glm::vec3(0.0f)) {
    s.synced_rotation = rot;
    return;
  }
  if (!IsFinite(pos) || !FiniteQuat(rot)) {
    ReportBadPose(s.reported_bad_pose, c);
    return;
  }
  s.reported_bad_pose = false;
  if (!s.moving) {
    // Gameplay moves this collider: from now on it is a kinematic object, so what it pushes
    // feels its motion.
    RemoveObject(*s.object);
    int flags = s.object->getCollisionFlags();
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    s.object->setCollisionFlags(flags);
    AddObject(*s.object);
    s.moving = true;
  }
  s.object->setWorldTransform(ToBt(pos + rot * s.built.offset, rot));
  s.object->activate(true);
  s.synced_position = pos;
  s.synced_rotation = rot;
}

void PhysicsWorld::SyncBody(BodySim& b, float dt) {
  RigidBody& rb = *b.owner;
  btRigidBody& o = *b.object;
  const bool asleep = o.getActivationState() == ISLAND_SLEEPING;
  const bool moved = b.moved, touched = b.touched;
  const bool move_to = rb.move_position_ || rb.move_rotation_;
  // A sleeping body that nothing moved or edited costs nothing.
  if (asleep && !moved && !touched && !move_to && b.applied.step == dt) return;
  ++step_stats_.bodies_synced;
  b.moved = b.touched = false;
  if (touched || b.applied.step != dt) {
    if (rb.mass_ != b.applied.mass || rb.is_kinematic_ != b.applied.kinematic) {
      QueueRebuild(b);
      return;
    }
    ApplySettings(b, dt);
  }
  bool placed = false;
  glm::vec3 pos(0.0f);
  glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
  if (moved) {
    const int layer = rb.GetSceneObject().GetLayer();
    if (layer != b.layer) {
      b.layer = layer;
      bt_->world.refreshBroadphaseProxy(&o);
    }
    const Transform& t = rb.GetTransform();
    pos = t.Position();
    rot = t.Rotation();
    placed = pos != b.synced_position || rot != b.synced_rotation;
  }
  if (placed || move_to) {
    const btTransform& now = o.getWorldTransform();
    glm::vec3 p = rb.move_position_ ? *rb.move_position_ : (placed ? pos : ToGlm(now.getOrigin()));
    glm::quat r = rb.move_rotation_ ? *rb.move_rotation_ : (placed ? rot : ToGlm(now.getRotation()));
    rb.move_position_.reset();
    rb.move_rotation_.reset();
    if (!IsFinite(p) || !FiniteQuat(r)) {
      ReportBadPose(b.reported_bad_pose, rb);
    } else {
      b.reported_bad_pose = false;
      btTransform target = ToBt(p, r);
      o.setWorldTransform(target);
      if (b.dynamic) {
        // Placed, not moved: no sweep from the old pose, and it keeps its velocity.
        o.setInterpolationWorldTransform(target);
        bt_->world.updateSingleAabb(&o);
      }
      o.activate(true);
      if (placed) {
        b.synced_position = pos;
        b.synced_rotation = rot;
      }
    }
  }
  if (b.dynamic && o.getActivationState() != ISLAND_SLEEPING) {
    // Frozen axes hold still whatever was written; the spin keeps to its maximum.
    o.setLinearVelocity(o.getLinearVelocity() * o.getLinearFactor());
    btVector3 w = o.getAngularVelocity() * o.getAngularFactor();
    float len = w.length();
    if (len > b.applied.max_angular_velocity) w *= b.applied.max_angular_velocity / len;
    o.setAngularVelocity(w);
  }
}

void PhysicsWorld::SyncFromBullet() {
  writing_back_ = true;
  for (RigidBody* rb : bodies_) {
    BodySim& b = *rb->sim_;
    b.wrote = false;
    if (!b.in_world) continue;
    btRigidBody& o = *b.object;
    const bool asleep = o.getActivationState() == ISLAND_SLEEPING;
    if (asleep && b.settled) {
      KeepAmongMoving(bt_->broadphase, o.getBroadphaseHandle());
      continue;
    }
    b.settled = false;
    if (b.dynamic && !asleep) {
      btVector3 w = o.getAngularVelocity();
      float len = w.length();
      if (len > b.applied.max_angular_velocity) o.setAngularVelocity(w * (b.applied.max_angular_velocity / len));
    }
    const btTransform& tr = o.getWorldTransform();
    if (tr == b.written) {
      // Keep a resting body's broadphase entry among the moving ones: Bullet would otherwise
      // move it to its tree of still objects and back when it wakes, allocating a node each way.
      if (asleep) {
        KeepAmongMoving(bt_->broadphase, o.getBroadphaseHandle());
        b.settled = true;
      }
      continue;
    }
    glm::vec3 p = ToGlm(tr.getOrigin());
    glm::quat q = ToGlm(tr.getRotation());
    if (!IsFinite(p) || !FiniteQuat(q)) {
      Log::DiagError("RigidBody on '" + rb->GetSceneObject().Path() +
                     "': the simulation lost the body (non-finite pose); it is put back at its last pose, at rest");
      o.setWorldTransform(b.written);
      o.setInterpolationWorldTransform(b.written);
      o.setLinearVelocity(btVector3(0, 0, 0));
      o.setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    Transform& t = rb->GetTransform();
    t.SetPositionAndRotation(p, q);
    // What the transform reads back, so that only a later write by gameplay counts as a move.
    b.synced_position = t.Position();
    b.synced_rotation = t.Rotation();
    b.written = tr;
    b.wrote = true;
    ++step_stats_.poses_written;
    // Fresh bounds for the queries made before the next step.
    bt_->world.updateSingleAabb(&o);
  }
  // Triggers on bodies follow them now, so queries between steps find them where the body is.
  for (ColliderSim* s : body_triggers_) {
    if (s->queued || !s->body || !s->body->wrote) continue;
    SyncStandalone(*s);
    if (s->in_world) bt_->world.updateSingleAabb(s->object.get());
  }
  writing_back_ = false;
}

// ---- Contacts ----

namespace {

// The open hash table of pair keys: a slot per key, 0 for none, at most half full.
size_t Slot(uint64_t key, size_t mask) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask; }

bool Contains(const std::vector<uint64_t>& table, uint64_t key) {
  const size_t mask = table.size() - 1;
  for (size_t i = Slot(key, mask);; i = (i + 1) & mask) {
    if (table[i] == key) return true;
    if (table[i] == 0) return false;
  }
}

void Insert(std::vector<uint64_t>& table, size_t& count, uint64_t key) {
  if (2 * (count + 1) > table.size()) {
    // Grown only while the number of pairs grows; steady steps reuse the table.
    std::vector<uint64_t> old(table.size() * 2, 0);
    old.swap(table);
    count = 0;
    for (uint64_t k : old)
      if (k) Insert(table, count, k);
  }
  const size_t mask = table.size() - 1;
  for (size_t i = Slot(key, mask);; i = (i + 1) & mask) {
    if (table[i] == key) return;
    if (table[i] == 0) {
      table[i] = key;
      ++count;
      return;
    }
  }
}

}  // namespace

namespace {
// One collider stands for the whole object: no compound children to tell apart.
bool SingleCollider(const ActorSim& a) {
  return a.kind == bullet::kColliderActor || static_cast<const BodySim&>(a).single_shape;
}
}  // namespace

void PhysicsWorld::CollectPairs() {
  if (next_active_.size() != active_pairs_.size()) next_active_.assign(active_pairs_.size(), 0);
  else if (next_count_) std::fill(next_active_.begin(), next_active_.end(), 0);
  next_count_ = 0;
  events_.clear();
  btDispatcher& d = bt_->dispatcher;
  const int manifolds = d.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const ActorSim* s0 = SimOf(m->getBody0());
    const ActorSim* s1 = SimOf(m->getBody1());
    // Both sides asleep or still: Bullet left this contact as it was, and so does the pair.
    const bool frozen = !(s0 && s0->active_in_step) && !(s1 && s1->active_in_step);
    if (frozen && s0 && s1 && SingleCollider(*s0) && SingleCollider(*s1)) {
      const ColliderSim* c0 = ColliderSimOf(m->getBody0(), -1);
      const ColliderSim* c1 = ColliderSimOf(m->getBody1(), -1);
      if (!c0 || !c1 || c0 == c1) continue;
      const uint64_t key = c0->serial < c1->serial ? (static_cast<uint64_t>(c0->serial) << 32) | c1->serial
                                                   : (static_cast<uint64_t>(c1->serial) << 32) | c0->serial;
      if (Contains(active_pairs_, key)) Insert(next_active_, next_count_, key);
      continue;
    }
    // A collider pair has one manifold; a manifold holds one pair, or a few for compound bodies.
    struct Group {
      uint64_t key;
      ColliderSim* a;
      ColliderSim* b;
      bool a_is_0;
      bool touching;
      int points[4];
      int count;
    };
    Group groups[4];
    int group_count = 0;
    for (int j = 0; j < n && j < 4; ++j) {
      const btManifoldPoint& cp = m->getContactPoint(j);
      ColliderSim* c0 = ColliderSimOf(m->getBody0(), cp.m_index0);
      ColliderSim* c1 = ColliderSimOf(m->getBody1(), cp.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool a_is_0 = c0->serial < c1->serial;
      ColliderSim* a = a_is_0 ? c0 : c1;
      ColliderSim* b = a_is_0 ? c1 : c0;
      const uint64_t key = (static_cast<uint64_t>(a->serial) << 32) | b->serial;
      Group* g = nullptr;
      for (int k = 0; k < group_count; ++k)
        if (groups[k].key == key) g = &groups[k];
      if (!g) {
        g = &groups[group_count++];
        *g = Group{key, a, b, a_is_0, false, {0, 0, 0, 0}, 0};
      }
      const bool trigger = c0->trigger || c1->trigger;
      const float separation = cp.getDistance();
      if (trigger ? separation <= 0.0f : separation <= kContactSlop) {
        g->touching = true;
        g->points[g->count++] = j;
      }
    }
    for (int k = 0; k < group_count; ++k) {
      const Group& g = groups[k];
      const bool was = Contains(active_pairs_, g.key);
      if (frozen) {
        if (was) Insert(next_active_, next_count_, g.key);
        continue;
      }
      if (g.touching || was) Insert(next_active_, next_count_, g.key);
      if (!g.touching || was) continue;
      PendingEvent e;
      e.key = g.key;
      e.a = g.a->owner;
      e.b = g.b->owner;
      e.trigger = g.a->trigger || g.b->trigger;
      for (int t = 0; t < g.count; ++t) {
        const btManifoldPoint& cp = m->getContactPoint(g.points[t]);
        // Bullet's normal points from body 1 towards body 0.
        const glm::vec3 on0 = ToGlm(cp.getPositionWorldOnA()), on1 = ToGlm(cp.getPositionWorldOnB());
        const glm::vec3 n01 = ToGlm(cp.m_normalWorldOnB);
        e.points[static_cast<size_t>(e.count++)] = {g.a_is_0 ? on0 : on1, g.a_is_0 ? on1 : on0,
                                                      g.a_is_0 ? n01 : -n01, cp.getDistance()};
      }
      // The touching points, closest first (at most four: insertion).
      for (int q = 1; q < e.count; ++q)
        for (int r = q; r > 0 && e.points[static_cast<size_t>(r)].separation < e.points[static_cast<size_t>(r - 1)].separation; --r)
          std::swap(e.points[static_cast<size_t>(r)], e.points[static_cast<size_t>(r - 1)]);
      events_.push_back(e);
    }
  }
  // Deliveries in the order of the colliders' entry into physics: by key (each key is one pair).
  for (size_t q = 1; q < events_.size(); ++q)
    for (size_t r = q; r > 0 && events_[r].key < events_[r - 1].key; --r) std::swap(events_[r], events_[r - 1]);
  active_pairs_.swap(next_active_);
  std::swap(active_count_, next_count_);
}

namespace {
// Takes the velocity of the collider's body and adds nothing for spin at the contact point. A
// collider without a body has a velocity only when gameplay moves it; otherwise it counts as
// still.
glm::vec3 VelocityOf(const ColliderSim& s) {
  if (s.body && s.body->object) return s.body->owner->Velocity();
  if (s.object && s.moving) return ToGlm(s.object->getLinearVelocity());
  return glm::vec3(0.0f);
}
}  // namespace

void PhysicsWorld::Dispatch(World& world) {
  // Side a, the lower serial, is told first. A nested step is refused, so events_ does not grow
  // here and the references passed on stay valid.
  for (size_t i = 0; i < events_.size(); ++i) {
    Deliver(world, events_[i], true);
    Deliver(world, events_[i], false);
  }
  events_.clear();
}

void PhysicsWorld::Deliver(World& world, const PendingEvent& e, bool side_a) {
  // A pair is delivered only while both colliders are still in physics as they were when it
  // began: a callback that switched one off (or on again) earlier in this delivery ends it.
  auto live = [&]() {
    // Get gives null for a destroyed collider. One that left and came back has a new serial, so
    // its key no longer matches.
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    return a && b && a->sim_->world == this && b->sim_->world == this &&
           (static_cast<uint64_t>(a->sim_->serial) << 32 | b->sim_->serial) == e.key;
  };
  if (!live()) return;
  Collider* self = side_a ? e.a.Get() : e.b.Get();
  // The collider's own object is told first, then the object that carries the body, if that is
  // another one.
  SceneObject* targets[2] = {&self->GetSceneObject(), nullptr};
  if (BodySim* body = self->sim_->body; body && &body->owner->GetSceneObject() != targets[0])
    targets[1] = &body->owner->GetSceneObject();

  for (SceneObject* target : targets) {
    if (!target || !live()) return;
    // Works from a snapshot, since a callback may add or remove components. Those added meanwhile
    // are not called for this target.
    target_components_.clear();
    target_handles_.clear();
    for (size_t i = 0; i < target->ComponentCount(); ++i) {
      Component& c = target->ComponentAt(i);
      target_components_.push_back(&c);
      target_handles_.push_back(c.GetHandle());
    }
    for (size_t i = 0; i < target_components_.size(); ++i) {
      if (!live()) return;
      Component* c = target_components_[i];
      // The handle shows whether the saved pointer still names the same living component. This
      // test must come first, as the pointer may not be followed until it passes.
      if (ObjectTable::Get(target_handles_[i]) != c || !c->IsActiveAndEnabled()) continue;
      Collider* me = side_a ? e.a.Get() : e.b.Get();
      Collider* other = side_a ? e.b.Get() : e.a.Get();
      if (e.trigger) {
        world.Guard(*c, "OnTriggerEnter", [c, other] { c->OnTriggerEnter(*other); });
        continue;
      }
      // One Collision is reused for all callbacks and refilled before each, so a callback has to
      // copy what it wants to keep.
      Collision& col = collision_;
      col.collider = other;
      col.this_collider = me;
      col.object = &other->GetSceneObject();
      col.rigid_body = other->AttachedRigidBody();
      // Own velocity minus the other's, so the two sides see opposite signs: 3 and -1 along an
      // axis give 4 for one side and -4 for the other.
      col.relative_velocity = VelocityOf(*me->sim_) - VelocityOf(*other->sim_);
      col.contacts.clear();
      for (int k = 0; k < e.count; ++k) {
        const PendingEvent::Point& p = e.points[static_cast<size_t>(k)];
        ContactPoint cp;
        // Each side gets the point on the other collider's surface and a normal that points
        // towards itself, hence the flip for side b.
        cp.point = side_a ? p.on_b : p.on_a;
        cp.normal = side_a ? p.normal_to_a : -p.normal_to_a;
        cp.separation = p.separation;
        cp.this_collider = me;
        cp.other_collider = other;
        col.contacts.push_back(cp);
      }
      world.Guard(*c, "OnCollisionEnter", [c, this] { c->OnCollisionEnter(collision_); });
    }
  }
}

// ---- Queries ----

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float max_distance, LayerMask mask,
                           QueryTriggers triggers) {
  // Cleared first, so a failed cast leaves no old hit behind.
  hit = RaycastHit{};
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(max_distance)) {
    Log::DiagError("PhysicsWorld.Raycast: origin " + VecText(origin) + ", direction " + VecText(direction) +
                   ", length " + NumberText(max_distance) + " are not valid; no hit");
    return false;
  }
  const float len = glm::length(direction);
  if (len < 1e-12f || max_distance <= 0.0f) return false;
  // Builds what is queued but does not carry over poses written since the last sync. An object
  // that needs no rebuild is met at the pose Bullet last had.
  Flush();
  const glm::vec3 dir = direction / len;
  // A longer or infinite max_distance is cut to kUnlimited, since the end point and the hit
  // distance are both worked out from reach.
  const float reach = std::min(max_distance, kUnlimited);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * reach);
  RayCallback cb;
  cb.filter = QueryFilter{mask, triggers == QueryTriggers::Collide};
  cb.from = from;
  cb.to = to;
  // Bullet's default convex ray test stops about a centimetre short; GJK is exact to the margin.
  cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  bt_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  ColliderSim* c = ColliderSimOf(cb.m_collisionObject, cb.child);
  if (!c) return false;
  hit.collider = c->owner;
  hit.object = &c->owner->GetSceneObject();
  hit.rigid_body = c->owner->AttachedRigidBody();
  // The fraction is of the cast length: 0.25 of a reach of 40 is a distance of 10.
  hit.distance = cb.m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  glm::vec3 n = ToGlm(cb.normal);
  float nl = glm::length(n);
  hit.normal = nl > 0.0f ? n / nl : glm::vec3(0.0f);
  return true;
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float max_distance, LayerMask mask,
                           QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, max_distance, mask, triggers);
}

bool PhysicsWorld::OverlapShape(const void* shape, glm::vec3 position, glm::quat rotation, LayerMask mask,
                                QueryTriggers triggers, std::vector<Collider*>* out) {
  Flush();
  // The probe is not added to the world; contactTest takes it as a visitor. The shape argument
  // must point at a btCollisionShape.
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btCollisionShape*>(static_cast<const btCollisionShape*>(shape)));
  probe.setWorldTransform(ToBt(position, rotation));
  OverlapCallback cb;
  cb.filter = QueryFilter{mask, triggers == QueryTriggers::Collide};
  cb.probe = &probe;
  query_hits_.clear();
  cb.hits = out ? &query_hits_ : nullptr;
  bt_->world.contactTest(&probe, cb);
  if (out) {
    // Entry order: deterministic, and the same from run to run.
    std::sort(query_hits_.begin(), query_hits_.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    // Several contact points with one collider left equal entries, which the sort has put side by
    // side. Results are appended to out, so callers clear it beforehand.
    query_hits_.erase(std::unique(query_hits_.begin(), query_hits_.end()), query_hits_.end());
    for (const auto& h : query_hits_) out->push_back(h.second);
  }
  return cb.any;
}

namespace {
bool ValidSphere(const char* query, glm::vec3 a, glm::vec3 b, float radius) {
  // A radius of 0 is allowed. Sphere queries pass their centre twice, capsule queries their two
  // end points.
  if (IsFinite(a) && IsFinite(b) && std::isfinite(radius) && radius >= 0.0f) return true;
  Log::DiagError(std::string("PhysicsWorld.") + query + ": " + VecText(a) + ", " + VecText(b) + ", radius " +
                 NumberText(radius) + " are not valid; nothing found");
  return false;
}
}  // namespace

int PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                QueryTriggers triggers) {
  out.clear();
  if (!ValidSphere("OverlapSphere", center, center, radius)) return 0;
  // The shape can live on the stack, as OverlapShape is done with it when it returns.
  btSphereShape sphere(radius);
  OverlapShape(&sphere, center, glm::quat(1, 0, 0, 0), mask, triggers, &out);
  return static_cast<int>(out.size());
}

bool PhysicsWorld::CheckSphere(glm::vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  if (!ValidSphere("CheckSphere", center, center, radius)) return false;
  btSphereShape sphere(radius);
  return OverlapShape(&sphere, center, glm::quat(1, 0, 0, 0), mask, triggers, nullptr);
}

namespace {
// The capsule's probe pose; false when its segment is too short to be anything but a sphere.
bool CapsulePose(glm::vec3 p0, glm::vec3 p1, glm::vec3& mid, glm::quat& rot, float& length) {
  // Bullet's capsule lies along Y and its height runs between the cap centres. Points (0, 0, 0)
  // and (0, 2, 0) with radius 0.5 give mid (0, 1, 0) and length 2, or 3 from end to end. When this
  // returns false, rot is left alone but mid is set, and callers test a sphere there.
  glm::vec3 d = p1 - p0;
  length = glm::length(d);
  mid = 0.5f * (p0 + p1);
  if (length < 1e-6f) return false;
  rot = RotationFromY(d / length);
  return true;
}
}  // namespace

int PhysicsWorld::OverlapCapsule(glm::vec3 point0, glm::vec3 point1, float radius, std::vector<Collider*>& out,
                                 LayerMask mask, QueryTriggers triggers) {
  out.clear();
  if (!ValidSphere("OverlapCapsule", point0, point1, radius)) return 0;
  glm::vec3 mid;
  glm::quat rot(1, 0, 0, 0);
  float length;
  if (!CapsulePose(point0, point1, mid, rot, length)) return OverlapSphere(mid, radius, out, mask, triggers);
  btCapsuleShape capsule(radius, length);
  OverlapShape(&capsule, mid, rot, mask, triggers, &out);
  return static_cast<int>(out.size());
}

bool PhysicsWorld::CheckCapsule(glm::vec3 point0, glm::vec3 point1, float radius, LayerMask mask,
                                QueryTriggers triggers) {
  if (!ValidSphere("CheckCapsule", point0, point1, radius)) return false;
  glm::vec3 mid;
  glm::quat rot(1, 0, 0, 0);
  float length;
  if (!CapsulePose(point0, point1, mid, rot, length)) return CheckSphere(mid, radius, mask, triggers);
  btCapsuleShape capsule(radius, length);
  // A null out list asks for yes or no, which lets the callback turn away objects after the first
  // touch.
  return OverlapShape(&capsule, mid, rot, mask, triggers, nullptr);
}

}  // namespace platform
