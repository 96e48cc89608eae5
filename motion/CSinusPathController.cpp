#include "motion/CSinusPathController.h"

#include <glm/geometric.hpp>

#include "foundation/CMath.h"
#include "foundation/CTime.h"
#include "platform/core/Transform.h"

void CSinusPathController::SetParams(Vec3 from, Vec3 to, float speed_meter_per_sec, float height_meter) {
  From = from;
  To = to;
  HeightMeter = height_meter;
  SpeedMetersPerSec = speed_meter_per_sec;
  DistanceMeter = glm::length(from - to);
  StartRescue = true;
}

float CSinusPathController::Advance(float progress, float dt) const {
  if (!(DistanceMeter > 0.0f)) return 1.0f;
  return progress + dt * SpeedMetersPerSec / DistanceMeter;
}

void CSinusPathController::FixedUpdate() {
  if (!StartRescue) return;
  ParametricDist = Advance(ParametricDist, CTime::GetInstance().GetDeltaTime());
  if (ParametricDist >= 1.0f) {
    ParametricDist = 1.0f;
    StartRescue = false;
    OnSinusPathCompleted(GetSceneObject());
  }
  GetTransform().SetPosition(Place(ParametricDist));
}

Vec3 CSinusPathController::Place(float progress) const {
  // The sampling measures along the line; a line of no length has only its end.
  if (!(DistanceMeter > 0.0f)) return To;
  return CMath::SinusoidalPathSamplingParametricDist(From, To, HeightMeter, progress);
}

bool CSinusPathController::ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const {
  if (!StartRescue) return false;
  float t = Advance(ParametricDist, seconds_ahead);
  if (t > 1.0f) t = 1.0f;
  position = Place(t);
  rotation = GetTransform().Rotation();
  return true;
}
