/*
 * Captures a transform's placement and reapplies it to any transform.
 */
#include "util/CTransformCloner.h"

void CTransformCloner::Clone(const platform::Transform& transform) {
  Position = transform.Position();
  EulerAngles = transform.EulerAngles();
  LocalScale = transform.LocalScale();
}

// Fields never set write their defaults: origin, zero angles, unit scale.
void CTransformCloner::Init(platform::Transform& transform) const {
  transform.SetPosition(Position);
  transform.SetEulerAngles(EulerAngles);
  transform.SetLocalScale(LocalScale);
}
