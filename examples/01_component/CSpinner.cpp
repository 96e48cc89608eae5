#include "CSpinner.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void CSpinner::Start() {
  turned_ = 0.0f;
  turns_ = 0;
}

void CSpinner::Update() {
  const float step = DegreesPerSec * platform::Time::DeltaTime();
  GetTransform().Rotate(Axis, step);
  turned_ += std::abs(step);
  while (turned_ >= 360.0f * static_cast<float>(turns_ + 1)) {
    ++turns_;
    platform::Log::Info(GetSceneObject().GetName() + ": full turn " + std::to_string(turns_));
  }
}
