/*
 * On waking, turns successive coin children further round: with 15 degrees they gain 0, 15, 30.
 */
#include "disc/CCoinGroup.h"

#include "platform/core/SceneObject.h"

void CCoinGroup::Awake() {
  Coins.clear();
  int k = 0;
  for (platform::SceneObject* child : GetSceneObject().Children()) {
    if (CCoin* coin = child->GetComponent<CCoin>()) {
      coin->PhaseAngleDeg += CoinPhaseAngleDeg * static_cast<float>(k);
      // A child without a coin uses up no phase step.
      k += 1;
    }
  }
}
