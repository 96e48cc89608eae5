#pragma once
// A spinning coin on the course, collected by the disc that slides over it.
#include "platform/core/Component.h"

class CCoin : public platform::Component {
  DP_COMPONENT(CCoin)

  float PhaseAngleDeg = 0.0f;  // initial turn about the vertical; raised by its group
  float RotationDeltaDegreePerSec = 270.0f;
  int DownSample = 1;  // turns on one frame out of every DownSample
  int Counter = 0;

  template <class V>
  void Visit(V& v) {
    v("PhaseAngleDeg", PhaseAngleDeg);
    v("RotationDeltaDegreePerSec", RotationDeltaDegreePerSec);
    v("DownSample", DownSample);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
};
