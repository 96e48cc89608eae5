#pragma once
// Moves its object along a spline at a set speed: each frame it finds where the object stands on
// the path, keeps its sideways offset, advances by the speed along the facing and places the
// object (or moves a navigation agent by the same step), turning to face the way it goes. Past
// the end the distance starts again from the beginning, so a closed path is patrolled for ever.
//
// The facing is the path's tangent or the object's own forward; after the first 100 updates a
// heading change faster than TurnRateDegPerSec is limited to that rate, and while it is limited
// the follower keeps its own forward. Headings are flat (the tangent's height is dropped); on a
// stretch of path that runs straight up or down the previous heading is kept.
//
// The follower can say where it will be: the same rule, stepped ahead without touching the
// object, at the length of the current frame.
#include "foundation/CRampGeneric.h"
#include "foundation/Types.h"
#include "motion/EPathFollowMode.h"
#include "motion/ESplineState.h"
#include "motion/IMotionForecast.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/path/NavMeshAgent.h"
#include "platform/path/Spline.h"

class CSplineFollower : public platform::Component, public IMotionForecast {
  DP_COMPONENT(CSplineFollower)

  platform::Ref<platform::Spline> Spline;
  float LimitDistanceRightFromSpline = 10.0f;  // metres
  float SpeedMeterPerSec = 10.0f;
  float Tf = 0.0f;
  float Distance = 0.0f;                 // metres along the spline
  float RightDistanceFromSpline = 0.0f;  // measured sideways offset
  bool UseSplineForward = false;
  bool AlignWithSplineTangent = false;  // mirrors UseSplineForward
  platform::Ref<platform::NavMeshAgent> mNavMeshAgent;
  float TurnRateDegPerSec = 60.0f;
  float MotionDirection = 1.0f;  // stored; not read
  float RightDistanceFromSplineCmd = 0.0f;
  CRampGeneric RightRamp;
  float MoveRightCmdVal = 0.0f;
  float SplineUnitLengthMeter = 0.0f;
  float SplineLengthMeters = 0.0f;
  ESplineState SplineState = ESplineState::Init;
  Vec3 InitialPos{0.0f};  // not read
  int UpdateCount = 0;
  Vec3 NavMeshAgentMoveCommand{0.0f};
  Vec3 PositionErrorVec{0.0f};  // not read
  Vec3 PrevForward{0.0f};
  EPathFollowMode PathFollowMode = EPathFollowMode::FollowSplineTangent;
  EPathFollowMode NextPathMode = EPathFollowMode::FollowSplineTangent;

  template <class V>
  void Visit(V& v) {
    v("Spline", Spline);
    v("LimitDistanceRightFromSpline", LimitDistanceRightFromSpline);
    v("SpeedMeterPerSec", SpeedMeterPerSec);
    v("Tf", Tf);
    v("Distance", Distance);
    v("RightDistanceFromSpline", RightDistanceFromSpline);
    v("UseSplineForward", UseSplineForward);
    v("AlignWithSplineTangent", AlignWithSplineTangent);
    v("mNavMeshAgent", mNavMeshAgent);
    v("TurnRateDegPerSec", TurnRateDegPerSec);
    v("MotionDirection", MotionDirection);
    v("PathFollowMode", PathFollowMode);
    v("NextPathMode", NextPathMode);
  }

  void Start() override;
  void Update() override { UpdateSplineState(); }

  void UpdateSplineState();
  void UpdatePosition();
  // The flat tangent at `distance` (with `interp`, the mean of five tangents a metre around it)
  // and the matching right vector.
  void ComputeSplineVectorsByDistance(float distance, Vec3& tangent, Vec3& right, bool interp);
  // `forward` limited to TurnRateDegPerSec from `prev_forward`; sets NextPathMode.
  Vec3 FilterForward(Vec3 forward, Vec3 prev_forward, Vec3 up_vec);

  void MoveLeft(float val);
  void CopyTo(CSplineFollower& other) const;
  void GetPathParamsFromPostion(Vec3& tangent, Vec3& right, float& distance, float& tf);
  void UpdatePositionByNavMeshAgent();

  // The object's pose `seconds_ahead` from now by this rule. False before the spline is read,
  // and with a navigation agent (its sideways command is a player's).
  bool ForecastWorldPose(float seconds_ahead, Vec3& position, glm::quat& rotation) const override;

 private:
  // What one update carries to the next.
  struct Motion {
    float distance = 0.0f;
    Vec3 forward{0.0f, 0.0f, 1.0f};  // the object's own forward
    Vec3 prev_forward{0.0f};
    Vec3 prev_tangent{0.0f};
    int update_count = 0;
    bool use_spline_forward = false;
    EPathFollowMode next_mode = EPathFollowMode::FollowSplineTangent;
  };
  // One update's travel from `m.distance`: the heading, the step along the path, then the mode
  // switch. Writes the flat tangent and right used.
  float Advance(Motion& m, float dt, Vec3& tangent, Vec3& right, Vec3& forward) const;
  Vec3 FlatTangent(float distance, bool interp, Vec3 previous) const;
  Vec3 Filter(Vec3 forward, Vec3 prev_forward, Vec3 up_vec, float dt, EPathFollowMode& next_mode) const;
  Motion CurrentMotion() const;

  Vec3 PrevTangent{0.0f};  // the last flat tangent, kept where the path runs vertical
  // Planners ask for many times ahead in one frame, in rising order: the whole frames stepped for
  // one answer are kept and the next goes on from them instead of from now.
  struct ForecastCache {
    long long frame = -1;
    int update_count = -1;
    int frames_ahead = 0;
    Motion motion;
  };
  mutable ForecastCache forecast_cache_;
};
