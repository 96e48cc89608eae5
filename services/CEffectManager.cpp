/*
 * Awake publishes this object twice, through the base's reference and its own.
 */
#include "services/CEffectManager.h"

void CEffectManager::Awake() {
  CEffectManagerBase::Awake();
  Instance = this;
}
