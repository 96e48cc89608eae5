#include "disc/CDisc.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "app/CProductSpecificGameManager.h"
#include "app/CProductSpecificItemTags.h"
#include "disc/CDiscSkin.h"
#include "disc/CGameSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "services/CVibrationManager.h"
#include "util/CObjectPoolingSystem.h"
#include "util/CSceneUtil.h"

namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

// May be null when no game manager is present; callers check before use.
CProductSpecificGameManager* GameManager() { return CProductSpecificGameManager::ProductSpecificGameManagerInstance.Get(); }

}  // namespace

void CDisc::Start() {
  DiscRigidBody = GetSceneObject().GetComponent<platform::RigidBody>();
  // A sphere added at run time sizes itself to the object (in local units); it is taken away
  // again before any physics step can see it.
  auto& probe = GetSceneObject().AddComponent<platform::SphereCollider>();
  probe.SetTrigger(true);
  DiscRadius = probe.Radius();
  GetWorld().DestroyImmediate(probe);
  const Vec3 scale = GetTransform().LossyScale();
  if (glm::length(scale - Vec3(1.0f)) > 1e-3f)
    ReportAuthoredField("CDisc", "the disc is scaled " + CSceneUtil::GetVectorString(scale) +
                                     "; its wall-sweep radius is measured in local units and is right only at scale 1",
                        /*warning_only=*/true);
  WallLayerMask = static_cast<int>(platform::LayerBit(platform::Layers::NameToLayer("WallLayer")));
  // Room for a disc wedged among several walls, so no physics step has to grow the buffer.
  WallHits.reserve(8);
  if (platform::RigidBody* rb = DiscRigidBody.Get()) rb->SetSleepThreshold(1.0f);
  IsReachGoalPost = false;
  CurrentDiscState = EDiscState::Idle;
  SetActiveSelectionCircle(false);
  IsNeedSpawnBack = false;
}

void CDisc::Update() {
  if (CurrentDiscState == EDiscState::OnStop) CollisionToWallCounter = 0;
}

void CDisc::SetCollisionCounter() {
  if (CurrentDiscState == EDiscState::OnStop) CollisionToWallCounter = 0;
}

// Height alone decides: a disc lower than 1 unit under the world origin counts as fallen, and
// CheckAnyDiscOut then loses the level.
bool CDisc::IsOutOfGround() const { return GetTransform().Position().y < -1.0f; }

void CDisc::SetActiveSelectionCircle(bool val) { CSceneUtil::SetActive(SelectionCircleGameObject.Get(), val); }

// With a unit normal, v = (3, 0, -4) and n = (0, 0, 1) give a dot product of -4 and a result of
// (3, 0, 4). A velocity already leaving the wall, or a zero normal, comes back unchanged, so a
// disc is not turned back into the wall it has just left.
Vec3 CDisc::ReflectIntoWall(Vec3 v, Vec3 n) {
  if (glm::dot(v, n) < 0.0f) v = v - 2.0f * glm::dot(n, v) * n;
  return v;
}

void CDisc::FixedUpdate() {
  platform::RigidBody* rb = DiscRigidBody.Get();
  platform::PhysicsWorld* physics = GetWorld().GetSystem<platform::PhysicsWorld>();
  // The raised point is used for both ends of the capsule, since PreviousPosition stores it too.
  const Vec3 p = GetTransform().Position() + 0.05f * kUp;
  if (rb && physics) {
    const auto mask = static_cast<platform::LayerMask>(WallLayerMask);
    // Sweeping the whole path, not just the end point, finds a thin wall the disc crossed within
    // one step.
    const int found = physics->OverlapCapsule(PreviousPosition, p, DiscRadius, WallHits, mask);
    if (found > 0) {
      Vec3 nsum{0.0f};
      for (platform::Collider* c : WallHits) {
        const Vec3 q = c->ClosestPoint(p);
        platform::RaycastHit hit;
        // A ray that hits nothing (p already inside the wall gives it no direction) adds no
        // normal, while the divisor stays the number of walls found.
        if (physics->Raycast(p, q - p, hit, glm::length(q - p) + DiscRadius, mask)) nsum += hit.normal;
      }
      const Vec3 n = nsum / static_cast<float>(found);
      const Vec3 v = ReflectIntoWall(rb->Velocity(), n);
      rb->SetVelocity(v);
      const float now = platform::Time::Now();
      // The squared speed must exceed 1, so slow contacts stay silent, and 0.1 s must have passed
      // since the last effect of either kind.
      if (glm::dot(v, v) > 1.0f && now - EffectTime > 0.1f) {
        const Vec3 body_v = rb->Velocity();
        SpawnHitEffect2Wall(p, glm::dot(body_v, body_v));
      }
    }
  }
  // Stored even when no wall was found or the body is missing, so the next capsule covers one step
  // of travel only.
  PreviousPosition = p;
}

// Maps 0.1 to 100 linearly onto 0.5 to 1.5 and clamps outside it. A speed of 5 gives a magnitude
// of 25, so t is about 0.25 and the volume about 0.75.
float CDisc::HitEffectVolume(float magnitude) {
  const float t = std::clamp((magnitude - 0.1f) / (100.0f - 0.1f), 0.0f, 1.0f);
  return 0.5f + t;
}

void CDisc::SpawnHitEffect(const platform::Ref<platform::SceneObject>& effect, Vec3 position, float magnitude) {
  // An effect left unset is an optional part of the disc: the hit still counts for the 0.1 s
  // spacing, but nothing is cloned (and nothing is reported on every hit).
  platform::SceneObject* clone =
      effect ? CSceneUtil::Clone(effect.Get(), CObjectPoolingSystem::Instance, true, position,
                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
             : nullptr;
  if (clone) {
    if (auto* source = clone->GetComponent<platform::AudioSource>()) source->SetVolume(HitEffectVolume(magnitude));
    // Sparks in a light shade of the discs' skin.
    if (const std::optional<Rgba> tint = CDiscSkin::Tint())
      if (auto* sparks = clone->GetComponent<platform::ParticleSystem>()) {
        const Rgba c = CDiscSkin::Lighter(*tint, 0.35f);
        sparks->StartColor = {c.r, c.g, c.b, 1.0f};
        sparks->StartColorAlt = sparks->StartColor;
      }
  }
  EffectTime = platform::Time::Now();
}

void CDisc::SpawnHitEffect2Wall(Vec3 position, float magnitude) { SpawnHitEffect(HitEffectToWall, position, magnitude); }

void CDisc::SpawnHitEffect2Disc(Vec3 position, float magnitude) { SpawnHitEffect(HitEffectToDisc, position, magnitude); }

void CDisc::OnTriggerEnter(platform::Collider& other) {
  platform::SceneObject& obj = other.GetSceneObject();
  if (obj.CompareTag(CProductSpecificItemTags::GoalPost)) {
    // The same post means two things: a disc in play has reached the goal, while an idle one was
    // pushed in and must be put back.
    if (CurrentDiscState != EDiscState::Idle) {
      IsReachGoalPost = true;
    } else {
      IsNeedSpawnBack = true;
    }
    return;
  }
  if (obj.CompareTag(CProductSpecificItemTags::Coin)) {
    if (CVibrationManager* vib = CVibrationManager::Instance.Get()) vib->Haptic(EHapticTypes::LightImpact);
    if (CProductSpecificGameManager* gm = GameManager())
      gm->CollectReward(obj.GetTransform().Position(), 10, Vec3(0.0f), true);
    // Switching the coin off keeps it from being collected a second time.
    obj.SetActive(false);
    return;
  }
  if (obj.CompareTag(CProductSpecificItemTags::HealthBonus)) {
    if (CProductSpecificGameManager* gm = GameManager())
      gm->CollectBonus(obj.GetTransform().Position(), 1, Vec3(0.0f), true);
    HealthBonusCollected += 1;
    obj.SetActive(false);
  }
}

void CDisc::OnCollisionEnter(const platform::Collision& collision) {
  platform::SceneObject* other = collision.object;
  if (!other) return;
  if (other->CompareTag(CProductSpecificItemTags::Bomb)) {
    IsCollidedToBomb = true;
    if (CGameSounds* sounds = CGameSounds::Instance.Get()) sounds->PlayBomb();
    CSceneUtil::Destroy(other, CObjectPoolingSystem::Instance);
    return;
  }
  platform::RigidBody* rb = DiscRigidBody.Get();
  const Vec3 v = rb ? rb->Velocity() : Vec3(0.0f);
  const float speed2 = glm::dot(v, v);
  const float now = platform::Time::Now();
  if (!(speed2 > 1.0f && now - EffectTime > 0.1f)) return;
  if (other->CompareTag(CProductSpecificItemTags::Disc)) {
    if (platform::RigidBody* other_body = other->GetComponent<platform::RigidBody>()) other_body->WakeUp();
    SpawnHitEffect2Disc((GetTransform().Position() + other->GetTransform().Position()) * 0.5f, speed2);
    return;
  }
  if (collision.ContactCount() > 0) SpawnHitEffect2Wall(collision.GetContact(0).point, speed2);
}
