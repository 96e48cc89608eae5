#include "motion/CSplineFollower.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "foundation/CMath.h"
#include "foundation/CTime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {

constexpr Vec3 kWorldForward{0.0f, 0.0f, 1.0f};

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

Vec3 Normalised(Vec3 v, Vec3 fallback) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : fallback;
}

float FrameSeconds() {
  const float dt = CTime::GetInstance().GetDeltaTime();
  return dt > 0.0f ? dt : 0.02f;
}

}  // namespace

void CSplineFollower::Start() {
  RightRamp.SetRampRate(20.0f);
  RightRamp.Start(0.0f);
}

void CSplineFollower::UpdateSplineState() {
  switch (SplineState) {
    case ESplineState::Init:
      if (platform::Spline* s = Spline.Get(); s && s->IsReady()) {
        SplineLengthMeters = s->Length();
        SplineUnitLengthMeter = 1.0f / SplineLengthMeters;
        SplineState = ESplineState::Ready;
      }
      break;
    case ESplineState::Ready:
      UpdatePosition();
      break;
    default:
      throw std::logic_error("CSplineFollower: SplineState " + std::to_string(static_cast<int>(SplineState)) +
                             " is not implemented");
  }
}

Vec3 CSplineFollower::FlatTangent(float distance, bool interp, Vec3 previous) const {
  const platform::Spline& s = *Spline;
  const float length = s.Length();
  // On a closed path the samples around the seam come from both sides of it.
  auto at = [&](float d) {
    if (s.Closed && length > 0.0f) {
      d = std::fmod(d, length);
      if (d < 0.0f) d += length;
    }
    return s.GetTangentAtDistance(d);
  };
  Vec3 t = at(distance);
  if (interp) t = (t + at(distance - 0.5f) + at(distance - 1.0f) + at(distance + 0.5f) + at(distance + 1.0f)) / 5.0f;
  t = Flat(t);
  // A path running straight up or down has no heading: dropping its height leaves nothing to
  // normalise, so the heading it had stays.
  if (glm::length(t) < 1e-4f) {
    if (glm::length(previous) > 1e-4f) return previous;
    return Normalised(Flat(GetTransform().Forward()), kWorldForward);
  }
  return glm::normalize(t);
}

void CSplineFollower::ComputeSplineVectorsByDistance(float distance, Vec3& tangent, Vec3& right, bool interp) {
  tangent = FlatTangent(distance, interp, PrevTangent);
  PrevTangent = tangent;
  right = Normalised(glm::cross(tangent, Spline->GetUp(Tf)), Vec3(-1.0f, 0.0f, 0.0f));
}

Vec3 CSplineFollower::Filter(Vec3 forward, Vec3 prev_forward, Vec3 up_vec, float dt, EPathFollowMode& next_mode) const {
  float angle = CMath::AngleBetweenVectors360(prev_forward, forward, up_vec);
  if (angle > 180.0f) angle -= 360.0f;
  if (TurnRateDegPerSec <= std::abs(angle / dt)) {
    next_mode = EPathFollowMode::FollowGameObjectForward;
    const float sign = angle > 0.0f ? 1.0f : angle < 0.0f ? -1.0f : 0.0f;
    return CMath::RotateVec(prev_forward, up_vec, TurnRateDegPerSec * dt * sign);
  }
  next_mode = EPathFollowMode::FollowSplineTangent;
  return forward;
}

Vec3 CSplineFollower::FilterForward(Vec3 forward, Vec3 prev_forward, Vec3 up_vec) {
  return Filter(forward, prev_forward, up_vec, FrameSeconds(), NextPathMode);
}

float CSplineFollower::Advance(Motion& m, float dt, Vec3& tangent, Vec3& right, Vec3& forward) const {
  tangent = FlatTangent(m.distance, true, m.prev_tangent);
  m.prev_tangent = tangent;
  right = Normalised(glm::cross(tangent, Spline->GetUp(Tf)), Vec3(-1.0f, 0.0f, 0.0f));
  const Vec3 up = Normalised(glm::cross(right, tangent), Vec3(0.0f, 1.0f, 0.0f));
  forward = m.use_spline_forward ? tangent : Normalised(Flat(m.forward), tangent);
  if (m.update_count > 100) forward = Filter(forward, m.prev_forward, up, dt, m.next_mode);
  const float ds = dt * glm::dot(tangent, forward) * SpeedMeterPerSec;
  m.distance += ds;
  m.forward = forward;  // the object turns to face it
  m.prev_forward = forward;
  m.use_spline_forward = m.next_mode == EPathFollowMode::FollowSplineTangent;
  m.update_count += 1;
  return ds;
}

CSplineFollower::Motion CSplineFollower::CurrentMotion() const {
  Motion m;
  m.distance = Distance;
  m.forward = Flat(GetTransform().Forward());
  m.prev_forward = PrevForward;
  m.prev_tangent = PrevTangent;
  m.update_count = UpdateCount;
  m.use_spline_forward = UseSplineForward;
  m.next_mode = NextPathMode;
  return m;
}

void CSplineFollower::UpdatePosition() {
  platform::Spline* s = Spline.Get();
  if (!s || !s->IsReady()) return;
  platform::Transform& tr = GetTransform();
  const Vec3 pos = tr.Position();
  Distance = s->TfToDistance(s->GetNearestPointTf(pos));
  Tf = s->DistanceToTf(Distance);
  const float here = Distance;

  Motion m = CurrentMotion();
  Vec3 tangent, right, forward;
  const float dt = FrameSeconds();
  const float ds = Advance(m, dt, tangent, right, forward);
  PrevTangent = m.prev_tangent;
  if (UpdateCount > 0) RightDistanceFromSpline = glm::dot(right, pos - s->GetPositionAtDistance(here));

  Distance = m.distance;
  Tf = s->DistanceToTf(Distance);
  // On a closed path the point past the end is the one past the start: evaluated at the end
  // instead, the object would sit on the seam, be found there again and never leave it.
  float along = Distance;
  if (s->Closed && SplineLengthMeters > 0.0f) {
    along = std::fmod(along, SplineLengthMeters);
    if (along < 0.0f) along += SplineLengthMeters;
  }
  const Vec3 p = s->GetPositionAtDistance(along);
  if (platform::NavMeshAgent* agent = mNavMeshAgent.Get()) {
    RightRamp.Update();
    const Vec3 move = ds * tangent + right * (dt * glm::dot(right, forward) * SpeedMeterPerSec + MoveRightCmdVal);
    NavMeshAgentMoveCommand = move;
    agent->Move(move);
  } else {
    tr.SetPosition(p + right * RightDistanceFromSpline);
  }
  tr.LookAt(tr.Position() + forward);
  if (Distance > SplineLengthMeters) Distance -= SplineLengthMeters;

  PrevForward = m.prev_forward;
  NextPathMode = m.next_mode;
  PathFollowMode = NextPathMode;
  UseSplineForward = AlignWithSplineTangent = m.use_spline_forward;
  UpdateCount = m.update_count;
}

void CSplineFollower::MoveLeft(float val) {
  MoveRightCmdVal = val;
  RightDistanceFromSplineCmd =
      std::clamp(RightDistanceFromSplineCmd + val, -LimitDistanceRightFromSpline, LimitDistanceRightFromSpline);
  RightRamp.SetTargetVal(RightDistanceFromSplineCmd);
}

void CSplineFollower::CopyTo(CSplineFollower& other) const {
  other.Spline = Spline;
  other.Distance = Distance;
  other.RightDistanceFromSpline = RightDistanceFromSpline;
}

void CSplineFollower::GetPathParamsFromPostion(Vec3& tangent, Vec3& right, float& distance, float& tf) {
  platform::Spline* s = Spline.Get();
  if (!s || !s->IsReady()) return;
  platform::NavMeshAgent* agent = mNavMeshAgent.Get();
  const Vec3 pos = agent ? agent->GetTransform().Position() : GetTransform().Position();
  tf = s->GetNearestPointTf(pos);
  // The distance of that parameter, not Tf times the length: the two differ wherever the
  // control points are unevenly spaced.
  distance = s->TfToDistance(tf);
  ComputeSplineVectorsByDistance(distance, tangent, right, true);
}

void CSplineFollower::UpdatePositionByNavMeshAgent() {
  platform::NavMeshAgent* agent = mNavMeshAgent.Get();
  if (!agent) return;
  Vec3 tangent(0.0f), right(0.0f);
  float distance = 0.0f, tf = 0.0f;
  GetPathParamsFromPostion(tangent, right, distance, tf);
  agent->Move(tangent * SpeedMeterPerSec * FrameSeconds());
}

bool CSplineFollower::ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const {
  const platform::Spline* s = Spline.Get();
  if (!s || !s->IsReady() || SplineState != ESplineState::Ready || mNavMeshAgent) return false;
  const platform::Transform& tr = GetTransform();
  if (!IsActiveAndEnabled() || !(seconds_ahead > 0.0f)) {
    // A follower that does not run leaves its object where it is.
    position = tr.Position();
    rotation = tr.Rotation();
    return true;
  }
  const float length = s->Length();
  // Each update finds the object on the path again: past an open end that is the end, past a
  // closed one the start.
  auto settle = [&](float d) {
    if (!s->Closed) return std::clamp(d, 0.0f, length);
    d = std::fmod(d, length);
    return d < 0.0f ? d + length : d;
  };
  const float dt = FrameSeconds();
  const int whole = static_cast<int>(std::floor(seconds_ahead / dt + 1e-4f));
  ForecastCache& cache = forecast_cache_;
  const long long frame = platform::Time::FrameCount();
  if (cache.frame != frame || cache.update_count != UpdateCount || cache.frames_ahead > whole) {
    cache.frame = frame;
    cache.update_count = UpdateCount;
    cache.frames_ahead = 0;
    cache.motion = CurrentMotion();
    cache.motion.distance = s->TfToDistance(s->GetNearestPointTf(tr.Position()));
  }
  Vec3 tangent(0.0f), right(0.0f), forward = cache.motion.forward;
  for (; cache.frames_ahead < whole; ++cache.frames_ahead) {
    Advance(cache.motion, dt, tangent, right, forward);
    cache.motion.distance = settle(cache.motion.distance);
  }
  Motion m = cache.motion;
  forward = m.forward;
  const float rest = seconds_ahead - static_cast<float>(whole) * dt;
  if (rest > 1e-6f) {
    Advance(m, rest, tangent, right, forward);
    m.distance = settle(m.distance);
  }
  tangent = FlatTangent(m.distance, true, m.prev_tangent);
  right = Normalised(glm::cross(tangent, s->GetUp(Tf)), Vec3(-1.0f, 0.0f, 0.0f));
  position = s->GetPositionAtDistance(m.distance) + right * RightDistanceFromSpline;
  rotation = platform::LookRotation(Normalised(forward, tangent));
  return true;
}
