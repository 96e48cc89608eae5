/*
 * Does the arithmetic for turning directions, limiting numbers and placing points. Turns of
 * vectors go through Rotate, which fixes the convention: a positive turn about up carries forward
 * (+z) to right (+x). RotateVec adds normalising for directions, and InterpVec and FilterVec call
 * it once they have a signed or limited angle. Nothing is kept here between calls; a turn spread
 * over several frames lives in the caller's ramp or previous vector.
 */
#include "foundation/CMath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "foundation/CRampGeneric.h"
#include "platform/core/Transform.h"

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.0174532924f;
const Vec3 kForward{0.0f, 0.0f, 1.0f};
const Vec3 kUp{0.0f, 1.0f, 0.0f};

// v / |v|, and zero for a vector too short to carry a direction.
Vec3 Normalise(const Vec3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0.0f);
}

// Rodrigues' formula about the unit vector along `axis`.
Vec3 Rotate(const Vec3& v, const Vec3& axis, float ang_deg) {
  // A zero axis stays zero here, so the last two terms vanish and the result is v scaled by the
  // cosine, not v unchanged.
  const Vec3 k = Normalise(axis);
  const float rad = ang_deg * kDegToRad;
  const float c = std::cos(rad);
  const float s = std::sin(rad);
  return v * c + glm::cross(k, v) * s + k * (glm::dot(k, v) * (1.0f - c));
}

}  // namespace

// The arctangent of cross length over dot product gives 0..180 without needing unit inputs, and
// the side of `up` on which the cross product lies gives the sign. With up +y, forward to right
// gives 90; forward to left gives -90, which becomes 270.
float CMath::AngleBetweenVectors360(const Vec3& from, const Vec3& to, const Vec3& up) {
  const Vec3 c = glm::cross(from, to);
  double theta = std::atan2(static_cast<double>(glm::length(c)), static_cast<double>(glm::dot(from, to)));
  if (glm::dot(up, c) < 0.0f) theta = -theta;
  double deg = theta * 360.0 / 6.283185307179586;
  if (deg < 0.0) deg += 360.0;
  const float result = static_cast<float>(deg);
  // A turn a hair short of a full circle rounds to 360 in float; that direction is 0.
  return result >= 360.0f ? 0.0f : result;
}

float CMath::SignedAngle(const Vec3& from, const Vec3& to) {
  const float denominator =
      static_cast<float>(std::sqrt(static_cast<double>(glm::dot(from, from) * glm::dot(to, to))));
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1 for parallel vectors, where acos would give
  // not-a-number.
  const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * kRadToDeg;
}

float CMath::GetAngle(const Vec3& v1, const Vec3& v2) { return std::acos(glm::dot(v1, v2)) * kRadToDeg; }

// The length of `vec` is dropped, so this suits directions; RotatePointAround uses the plain
// rotation because an offset must keep its length.
Vec3 CMath::RotateVec(const Vec3& vec, const Vec3& axis, float ang_deg) {
  return Normalise(Rotate(vec, axis, ang_deg));
}

Vec3 CMath::RotatePointAround(const Vec3& pt, const Vec3& center, const Vec3& axis, float ang_deg) {
  return Rotate(pt - center, axis, ang_deg) + center;
}

Vec3 CMath::MakeNormal(const Vec3& vec, const Vec3& /*dir*/) { return vec; }

// Unit length only when the inputs are unit and perpendicular: +y and +z give +x.
Vec3 CMath::GetRight(const Vec3& up, const Vec3& forward) { return glm::cross(up, forward); }

glm::quat CMath::ComputeQuaternion(const Vec3& forward, const Vec3& up) { return platform::LookRotation(forward, up); }

namespace {
// The angle from `owner` to `commanded`, 0..180, negative when the turn about `arround` runs the
// other way.
float SignedTurn(const Vec3& owner, const Vec3& commanded, const Vec3& arround) {
  // The dot product is used as a cosine without dividing by lengths, so both directions must be
  // unit vectors.
  float a = std::acos(std::clamp(glm::dot(owner, commanded), -1.0f, 1.0f)) * kRadToDeg;
  // This triple product has the sign of `arround` dotted with owner x commanded, so a positive
  // angle here is also a positive turn in RotateVec.
  if (glm::dot(owner, glm::cross(commanded, arround)) < 0.0f) a = -a;
  return a;
}
}  // namespace

// The angle is measured afresh from `ownerDirection` on each call, and the ramp, when given,
// carries its own angle over from the previous call. `t` scales the angle after the ramp: a 90
// degree turn with t 0.5 and no ramp turns by 45.
Vec3 CMath::InterpVec(const Vec3& ownerDirection, const Vec3& commandedDirection, const Vec3& arround, float t,
                      CRampGeneric* ramp) {
  float a = SignedTurn(ownerDirection, commandedDirection, arround);
  if (ramp != nullptr) {
    ramp->SetTargetVal(a);
    a = ramp->Update();
  }
  return RotateVec(ownerDirection, arround, a * t);
}

Vec3 CMath::InterpVec(const Vec3& ownerDirection, const Vec3& commandedDirection, const Vec3& arround,
                      CRampGeneric& ramp) {
  ramp.SetTargetVal(SignedTurn(ownerDirection, commandedDirection, arround));
  return RotateVec(ownerDirection, arround, ramp.Update());
}

Vec3 CMath::FilterVec(const Vec3& prev_vec, const Vec3& curr_vec, const Vec3& up, float rotation_rate_deg_per_sec,
                      float time_diff_sec) {
  const float a = AngleBetweenVectors360(prev_vec, curr_vec, up);
  if (std::abs(static_cast<double>(a)) <= 1e-5) return curr_vec;
  // The short way round: 270 becomes 90. The size is enough, because the cross product below flips
  // with the side of the turn.
  float m = a < 180.0f ? a : 360.0f - a;
  const float lim = time_diff_sec * rotation_rate_deg_per_sec;
  // At 90 degrees per second and 0.02 s the turn is cut to 1.8 degrees.
  if (std::abs(m) > lim) m = lim * (m >= 0.0f ? 1.0f : -1.0f);

  Vec3 axis = glm::cross(prev_vec, curr_vec);
  if (glm::length(axis) <= 1e-5f) {
    // Opposite (or all but parallel) directions give no turning axis, and a turn about a zero
    // axis would shrink the result to nothing. Turn about `up` instead, the axis of the plane the
    // caller filters in, made perpendicular to `prev_vec` so that a half turn lands on `curr_vec`.
    // Exactly opposite directions turn the positive way: forward swings through right. Should
    // `up` lie along `prev_vec` as well, any perpendicular axis serves.
    axis = up - prev_vec * (glm::dot(up, prev_vec) / glm::dot(prev_vec, prev_vec));
    // If `prev_vec` lies along x this product is zero too; the next line then crosses with z,
    // which cannot also be parallel to it.
    if (glm::length(axis) <= 1e-5f) axis = glm::cross(prev_vec, Vec3(1.0f, 0.0f, 0.0f));
    if (glm::length(axis) <= 1e-5f) axis = glm::cross(prev_vec, Vec3(0.0f, 0.0f, 1.0f));
    if (a > 180.0f) m = -m;  // the short way round is the negative one
  }
  return RotateVec(prev_vec, axis, m);
}

// An hour is 15 degrees, so 24 hours make a full circle about up and 6 hours turn forward to
// right. The second turn is about the right-hand side of that direction, where a positive angle
// would dip it, hence the minus: 90 degrees of declination points straight up.
Vec3 CMath::GetCoordinateOnCelestionSphere(float range, float rigth_assention_hour, float declanation_deg) {
  const Vec3 v = RotateVec(kForward, kUp, rigth_assention_hour * 15.0f);
  return RotateVec(v, glm::cross(kUp, v), -declanation_deg) * range;
}

void CMath::UnitTestSignedAngle() {
  const Vec3 right{1.0f, 0.0f, 0.0f};
  const Vec3 samples[] = {right,
                          -kForward,
                          -right,
                          kForward,
                          Normalise(kForward + right),
                          Normalise(kForward - right),
                          Normalise(-kForward + right),
                          Normalise(-kForward - right)};
  for (const Vec3& v : samples) (void)AngleBetweenVectors360(kForward, v, kUp);
}

// The rate-following ramps use this to decide that they have arrived, so a value already within
// 1e-5 of its target is left where it is.
bool CMath::IsZero(float val) { return std::abs(val) <= ZERO_TEST_LIMIT; }

bool CMath::IsZero(float val, float epsilon) { return std::abs(val) <= epsilon; }

// `limited` is written on every path, and a value exactly at the limit passes unflagged.
float CMath::LimitTwoSided(float val, float lim, bool& limited) {
  limited = false;
  if (val > lim) {
    limited = true;
    return lim;
  }
  if (val < -lim) {
    limited = true;
    return -lim;
  }
  return val;
}

float CMath::AddAndLimitTwoSided(float val, float addition, float lim) {
  const float v = val + addition;
  if (v >= lim) return lim;
  if (v <= -lim) return -lim;
  return v;
}

float CMath::LimitValLowerUpper(float val, float lower, float upper) {
  if (val > upper) return upper;
  if (val < lower) return lower;
  return val;
}

bool CMath::CheckRangeLowerInclusiveUpperExclusive(float val, float lower, float upper) {
  return lower <= val && val < upper;
}

bool CMath::CheckRangeLowerInclusiveUpperExclusive(int val, int lower, int upper) {
  return lower <= val && val < upper;
}

bool CMath::CheckRangeLowerInclusiveUpperInclusive(float val, float lower, float upper) {
  return lower <= val && val <= upper;
}

bool CMath::CheckRangeLowerInclusiveUpperInclusive(int val, int lower, int upper) {
  return lower <= val && val <= upper;
}

bool CMath::IsInBound(float ref_val, float lower_val_inclusive, float upper_val_exculisive) {
  return lower_val_inclusive <= ref_val && ref_val < upper_val_exculisive;
}

// `ctrl_start` and `ctrl_stop` must differ, since their difference divides. The control range may
// run downward: from 10 to 0, a signal of 2.5 gives s = 0.75.
float CMath::LerpLimited(float from, float to, float ctrl_start, float ctrl_stop, float signal) {
  float s = (signal - ctrl_start) / (ctrl_stop - ctrl_start);
  if (s < 0.0f) s = 0.0f;
  if (s > 1.0f) s = 1.0f;
  return from + (to - from) * s;
}

// Energy goes with the square of speed, so a scale of 0.25 halves the speed. The result carries no
// sign, and `scale` must not be negative.
float CMath::GetSpeedFormScaledKineticEnergy(float speed, float scale) { return std::sqrt(speed * speed * scale); }

// Adds up the parts along two directions in the plane, which drops the part along `plane_up`. Both
// plane vectors must be unit and perpendicular: (1, 2, 3) with tangent +z and up +y gives (1, 0,
// 3).
Vec3 CMath::ProjectToPlane(const Vec3& forward_vec, const Vec3& plane_tangent, const Vec3& plane_up) {
  const Vec3 b = glm::cross(plane_up, plane_tangent);
  return plane_tangent * glm::dot(forward_vec, plane_tangent) + b * glm::dot(forward_vec, b);
}

// Splits the offset from the plane's origin into forward, right and up parts. Forward is kept,
// right is clamped, and the height is replaced by `dist_from_plane`. `right_limit` must not be
// negative, as clamp needs ordered bounds; an offset exactly at the limit already counts as
// limited.
Vec3 CMath::GetPostionFromPlaneWithOffset(const Vec3& target_pos, const Vec3& plane_pos, const Vec3& plane_forward,
                                          const Vec3& plane_up, float dist_from_plane, float right_limit,
                                          bool& right_limited) {
  const Vec3 d = target_pos - plane_pos;
  const Vec3 r = glm::cross(plane_up, plane_forward);
  float s = glm::dot(d, r);
  right_limited = std::abs(s) >= right_limit;
  s = std::clamp(s, -right_limit, right_limit);
  return plane_pos + plane_forward * glm::dot(d, plane_forward) + r * s + plane_up * dist_from_plane;
}

float CMath::GetXZPlaneDistance(const Vec3& pos1, const Vec3& pos2) {
  const float dx = pos1.x - pos2.x;
  const float dz = pos1.z - pos2.z;
  return std::sqrt(dx * dx + dz * dz);
}

float CMath::GetXYPlaneDistance(const Vec3& pos1, const Vec3& pos2) {
  const float dx = pos1.x - pos2.x;
  const float dy = pos1.y - pos2.y;
  return std::sqrt(dx * dx + dy * dy);
}

float CMath::GetXYZDistance(const Vec3& pos1, const Vec3& pos2) {
  const float dx = pos1.x - pos2.x;
  const float dy = pos1.y - pos2.y;
  const float dz = pos1.z - pos2.z;
  return std::sqrt(dy * dy + (dx * dx + dz * dz));
}

Vec3 CMath::MultiplyVectorComponentByComponent(const Vec3& scale, const Vec3& scateToolScaleMultiplier) {
  return scale * scateToolScaleMultiplier;
}

// The sine's argument comes to pi times `parametric_dist`, so the lift is zero at both ends and,
// for an amplitude of 2, about 1.41 a quarter of the way along. The lift is along world y whatever
// the slope. The end points must differ, because the length divides.
Vec3 CMath::SinusoidalPathSamplingParametricDist(const Vec3& start_pt, const Vec3& end_point, float amplitute,
                                                 float parametric_dist) {
  const Vec3 span = end_point - start_pt;
  const float len = glm::length(span);
  const float along = len * parametric_dist;
  Vec3 p = start_pt + Normalise(span) * along;
  p.y += amplitute * std::sin(along * 6.2831855f / (2.0f * len));
  return p;
}
