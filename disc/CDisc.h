#pragma once
// The component on every disc: a flat puck with a rigid body sliding on the course. It carries the
// disc's state in the throw cycle, reflects its own velocity off walls it would tunnel through
// between two physics steps, plays hit effects whose loudness follows the impact, collects the
// coins and health bonuses it slides over, and raises flags the level processor reads each frame:
// goal post reached, bomb touched, pushed into the goal post while at rest.
#include <vector>

#include "disc/EDiscState.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

namespace platform {
class Collider;
struct Collision;
}  // namespace platform

class CDisc : public platform::Component {
  DP_COMPONENT(CDisc)

  platform::Ref<platform::SceneObject> HitEffectToDisc;  // template, carries an audio source
  platform::Ref<platform::SceneObject> HitEffectToWall;  // template, carries an audio source
  platform::Ref<platform::SceneObject> SelectionCircleGameObject;
  bool IsReachGoalPost = false;
  bool IsCollidedToBomb = false;
  int MaxCollisionCountToWall = 2;  // declared; not read
  int CollisionToWallCounter = 0;
  EDiscState CurrentDiscState = EDiscState::Idle;
  Vec3 AppliedForceToDisc{0.0f};  // declared; its setter does nothing
  Vec3 PreviousPosition{0.0f};    // the raised position of the previous physics step
  float DiscRadius = 0.5f;
  platform::Ref<platform::RigidBody> DiscRigidBody;
  int WallLayerMask = 0;
  float EffectTime = 0.0f;
  bool IsNeedSpawnBack = false;
  int HealthBonusCollected = 0;

  template <class V>
  void Visit(V& v) {
    v("HitEffectToDisc", HitEffectToDisc);
    v("HitEffectToWall", HitEffectToWall);
    v("SelectionCircleGameObject", SelectionCircleGameObject);
    v("MaxCollisionCountToWall", MaxCollisionCountToWall);
  }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnCollisionEnter(const platform::Collision& collision) override;

  bool IsOutOfGround() const;
  void SetCollisionCounter();
  bool GetIsReachGoalPost() const { return IsReachGoalPost; }
  void SetIsReachGoalPost(bool val) { IsReachGoalPost = val; }
  bool GetIsCollidedToBomb() const { return IsCollidedToBomb; }
  int GetHealthBonusCollected() const { return HealthBonusCollected; }
  void SetHealthBonusCollected(int health_collected) { HealthBonusCollected = health_collected; }
  EDiscState GetCurrentDiscState() const { return CurrentDiscState; }
  void SetCurrentDiscState(EDiscState disc_state) { CurrentDiscState = disc_state; }
  bool GetIsNeedSpawnBack() const { return IsNeedSpawnBack; }
  void SetIsNeedSpawnBack(bool val) { IsNeedSpawnBack = val; }
  void SetActiveSelectionCircle(bool val);
  void SetAppliedForceToDisc(Vec3 applied_force) { (void)applied_force; }

  void SpawnHitEffect2Wall(Vec3 position, float magnitude);
  void SpawnHitEffect2Disc(Vec3 position, float magnitude);

  // The volume of a hit effect of strength `magnitude` (a squared speed, m²/s²): 0.5 to 1.5.
  static float HitEffectVolume(float magnitude);
  // The wall sweep's reflection: `v` mirrored about the plane of `n` when it moves into it.
  static Vec3 ReflectIntoWall(Vec3 v, Vec3 n);

 private:
  void SpawnHitEffect(const platform::Ref<platform::SceneObject>& effect, Vec3 position, float magnitude);
  // Found by the wall sweep this step; kept so a steady step allocates nothing.
  std::vector<platform::Collider*> WallHits;
};
