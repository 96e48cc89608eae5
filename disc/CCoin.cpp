#include "disc/CCoin.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}

void CCoin::Awake() {
  // "One frame out of every 0" has no meaning and would divide by zero in every frame.
  if (DownSample < 1) {
    ReportAuthoredField("CCoin.DownSample", std::to_string(DownSample) + " is not valid; using 1");
    DownSample = 1;
  }
}

void CCoin::Start() { GetTransform().Rotate(kUp, PhaseAngleDeg, platform::Space::World); }

void CCoin::Update() {
  // Set below 1 after loading (by code) it still counts as every frame, never as a division by 0.
  const int every = DownSample < 1 ? 1 : DownSample;
  if (Counter % every == 0)
    GetTransform().Rotate(kUp, RotationDeltaDegreePerSec * platform::Time::DeltaTime(), platform::Space::World);
  Counter += 1;
}
