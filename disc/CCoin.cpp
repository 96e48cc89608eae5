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
    platform::Log::DiagError("CCoin on '" + GetSceneObject().Path() + "': DownSample " + std::to_string(DownSample) +
                             " is not valid; using 1");
    DownSample = 1;
  }
}

void CCoin::Start() { GetTransform().Rotate(kUp, PhaseAngleDeg, platform::Space::World); }

void CCoin::Update() {
  if (Counter % DownSample == 0)
    GetTransform().Rotate(kUp, RotationDeltaDegreePerSec * platform::Time::DeltaTime(), platform::Space::World);
  Counter += 1;
}
