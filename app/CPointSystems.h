#pragma once
// Turns a distance into points: a linear blend from MinPoint to MaxPoint over MaxDist, rounded
// and snapped down to a multiple of MinPoint.
#include "platform/core/Component.h"

class CPointSystems : public platform::Component {
  DP_COMPONENT(CPointSystems)

  int MinPoint = 5;
  int MaxPoint = 100;
  float MaxDist = 100.0f;  // metres

  template <class V>
  void Visit(V& v) {
    v("MinPoint", MinPoint);
    v("MaxPoint", MaxPoint);
    v("MaxDist", MaxDist);
  }

  int CalculatePoint(float dist) const;
};
