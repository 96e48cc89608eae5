#include "motion/CSplineHelper.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "foundation/CMath.h"

namespace {

// x mod 1 into 0..1, also for negative x.
float Wrap01(float x) {
  const float r = std::fmod(x, 1.0f);
  return r < 0.0f ? r + 1.0f : r;
}

Vec3 Normalised(Vec3 v) {
  const float len = glm::length(v);
  return len > 1e-8f ? v / len : v;
}

}  // namespace

float CSplineHelper::GetTfFrom(const platform::Spline& path, float curr_tf, float distance) {
  const float length = path.Length();
  float d = path.TfToDistance(curr_tf) + distance;
  if (d > length) {
    d -= length;
  } else if (d < 0.0f) {
    d += length;
  }
  return path.DistanceToTf(d);
}

float CSplineHelper::GetDeltaTfAround(const platform::Spline& spline, float ref_tf, float distance) {
  float delta = GetTfFrom(spline, ref_tf, distance) - ref_tf;
  if (delta < 0.0f) delta += 1.0f;
  return delta;
}

Vec3 CSplineHelper::GetRightVecFast(const platform::Spline& spline, float tf) {
  return glm::cross(Normalised(spline.GetTangentFast(tf)), spline.GetUpFast(tf));
}

Vec3 CSplineHelper::GetTangentVecFast(const platform::Spline& spline, Vec3 pos) {
  return Normalised(spline.GetTangentFast(spline.GetNearestPointTf(pos)));
}

void CSplineHelper::GetVecsFast(const platform::Spline& spline, Vec3 pos, SSplineVecs& spline_vecs) {
  const float tf = spline.GetNearestPointTf(pos);
  spline_vecs.Tangent = spline.GetTangentFast(tf);
  spline_vecs.Up = spline.GetUpFast(tf);
  spline_vecs.Right = glm::cross(spline_vecs.Up, spline_vecs.Tangent);
}

bool CSplineHelper::IsInForward(float tf1, float tf2, float delta_tf) {
  const float d = tf1 - tf2;
  return d > 0.0f || d + 1.0f < delta_tf;
}

bool CSplineHelper::IsPositionInForward(const platform::Spline& spline, Vec3 position, float cur_tf, float max_dist) {
  return IsInForward(spline.GetNearestPointTf(position), cur_tf, GetDeltaTfAround(spline, cur_tf, max_dist));
}

float CSplineHelper::GetRight(const platform::Spline& spline, Vec3 position) {
  const float tf = spline.GetNearestPointTf(position);
  return glm::dot(position - spline.GetPosition(tf), GetRightVecFast(spline, tf));
}

Vec3 CSplineHelper::GetPostion(const platform::Spline& spline, float ref_tf, float distance, float height_above_spline) {
  const float tf = Wrap01(GetDeltaTfAround(spline, ref_tf, distance) + ref_tf);
  return spline.GetPosition(tf) + spline.GetUp(tf) * height_above_spline;
}

float CSplineHelper::AddTf(float ref_tf, float delta_tf) { return Wrap01(ref_tf + delta_tf); }

float CSplineHelper::SubstractTf(float ref_tf, float delta_tf) {
  float r = ref_tf - delta_tf;
  if (r < 0.0f) r += 1.0f;
  return Wrap01(r);
}

Vec3 CSplineHelper::GetFilteredTangent(const platform::Spline& spline, float cur_tf, float step_size, int count) {
  // No samples would be a division by zero: the tangent where it stands is the mean of one.
  if (count < 1) count = 1;
  const float length = spline.Length();
  const float start = spline.TfToDistance(cur_tf);
  Vec3 sum(0.0f);
  for (int i = 0; i < count; ++i) {
    float d = start + static_cast<float>(i) * step_size;
    if (length > 0.0f) {
      d = std::fmod(d, length);
      if (d < 0.0f) d += length;
    }
    sum += spline.GetTangentAtDistance(d);
  }
  return Normalised(sum / static_cast<float>(count));
}

float CSplineHelper::GetTurnAngleDeg(const platform::Spline& spline, float cur_tf, float dist_from_cur_tf,
                                     float step_size, int cnt) {
  const Vec3 here = spline.GetTangent(cur_tf);
  const Vec3 ahead = GetFilteredTangent(spline, GetTfFrom(spline, cur_tf, dist_from_cur_tf), step_size, cnt);
  float angle = CMath::AngleBetweenVectors360(here, ahead, Vec3(0.0f, 1.0f, 0.0f));
  if (angle > 180.0f) angle -= 360.0f;
  return angle;
}
