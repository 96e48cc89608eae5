#pragma once
// Stateless vector and scalar helpers: angles on a turning plane, rotating and filtering
// directions, limits and range tests, projections, planar distances. Single precision unless a
// function says otherwise; angles in degrees.
#include <glm/gtc/quaternion.hpp>

#include "foundation/Types.h"

class CRampGeneric;

class CMath {
 public:
  CMath() = delete;

  // ---- Angles and rotation ----
  // The angle to turn from `from` to `to` about `up`, counted one way round, in [0, 360).
  static float AngleBetweenVectors360(const Vec3& from, const Vec3& to, const Vec3& up);
  // The unsigned angle between two vectors, 0..180 (despite the name); 0 when either is zero.
  static float SignedAngle(const Vec3& from, const Vec3& to);
  // For unit vectors; unclamped, so a dot product a rounding above 1 gives not-a-number.
  static float GetAngle(const Vec3& v1, const Vec3& v2);
  // `vec` turned by `ang_deg` about `axis` (right-hand rule), always of unit length.
  static Vec3 RotateVec(const Vec3& vec, const Vec3& axis, float ang_deg);
  static Vec3 RotatePointAround(const Vec3& pt, const Vec3& center, const Vec3& axis, float ang_deg);
  static Vec3 MakeNormal(const Vec3& vec, const Vec3& dir);
  static Vec3 GetRight(const Vec3& up, const Vec3& forward);
  static glm::quat ComputeQuaternion(const Vec3& forward, const Vec3& up);
  // Turns `ownerDirection` about `arround` toward `commandedDirection`: fully (times `t`) or, with
  // a ramp, by the ramp's rate-limited angle.
  static Vec3 InterpVec(const Vec3& ownerDirection, const Vec3& commandedDirection, const Vec3& arround, float t,
                        CRampGeneric* ramp);
  static Vec3 InterpVec(const Vec3& ownerDirection, const Vec3& commandedDirection, const Vec3& arround,
                        CRampGeneric& ramp);
  // Turns `prev_vec` toward `curr_vec` by at most rotation_rate_deg_per_sec * time_diff_sec.
  static Vec3 FilterVec(const Vec3& prev_vec, const Vec3& curr_vec, const Vec3& up, float rotation_rate_deg_per_sec,
                        float time_diff_sec);
  static Vec3 GetCoordinateOnCelestionSphere(float range, float rigth_assention_hour, float declanation_deg);
  static void UnitTestSignedAngle();

  // ---- Scalar limits and tests ----
  static bool IsZero(float val);
  static bool IsZero(float val, float epsilon);
  static float LimitTwoSided(float val, float lim, bool& limited);
  static float AddAndLimitTwoSided(float val, float addition, float lim);
  // The upper test comes first, so with lower above upper the result is upper.
  static float LimitValLowerUpper(float val, float lower, float upper);
  static bool CheckRangeLowerInclusiveUpperExclusive(float val, float lower, float upper);
  static bool CheckRangeLowerInclusiveUpperExclusive(int val, int lower, int upper);
  static bool CheckRangeLowerInclusiveUpperInclusive(float val, float lower, float upper);
  static bool CheckRangeLowerInclusiveUpperInclusive(int val, int lower, int upper);
  static bool IsInBound(float ref_val, float lower_val_inclusive, float upper_val_exculisive);
  static float LerpLimited(float from, float to, float ctrl_start, float ctrl_stop, float signal);
  static float GetSpeedFormScaledKineticEnergy(float speed, float scale);

  // ---- Projections and distances ----
  static Vec3 ProjectToPlane(const Vec3& forward_vec, const Vec3& plane_tangent, const Vec3& plane_up);
  static Vec3 GetPostionFromPlaneWithOffset(const Vec3& target_pos, const Vec3& plane_pos, const Vec3& plane_forward,
                                            const Vec3& plane_up, float dist_from_plane, float right_limit,
                                            bool& right_limited);
  static float GetXZPlaneDistance(const Vec3& pos1, const Vec3& pos2);
  static float GetXYPlaneDistance(const Vec3& pos1, const Vec3& pos2);
  static float GetXYZDistance(const Vec3& pos1, const Vec3& pos2);
  static Vec3 MultiplyVectorComponentByComponent(const Vec3& scale, const Vec3& scateToolScaleMultiplier);
  // A point on an arc over the segment that rises by `amplitute` at its middle.
  static Vec3 SinusoidalPathSamplingParametricDist(const Vec3& start_pt, const Vec3& end_point, float amplitute,
                                                   float parametric_dist);

 private:
  static inline const float ZERO_TEST_LIMIT = 1e-5f;
};
