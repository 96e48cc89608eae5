#pragma once
// Stateless questions about a spline, shared by the path follower and the spline object map:
// moving along it by metres, its directions at a point, what lies ahead, how much it turns.
//
// Tf is the spline's normalised parameter (0 at the start, 1 at the end). "Right" follows the
// rule tangent x up, which with y up points to the left of the direction of travel; the
// follower measures and applies its sideways offset with the same vector, so the two agree.
#include "foundation/Types.h"
#include "motion/SSplineVecs.h"
#include "platform/path/Spline.h"

class CSplineHelper {
 public:
  CSplineHelper() = delete;

  // The Tf reached by travelling `distance` metres (signed) from `curr_tf`, wrapping once round
  // the spline's length either way.
  static float GetTfFrom(const platform::Spline& path, float curr_tf, float distance);
  // GetTfFrom(ref_tf, distance) - ref_tf, plus 1 when negative.
  static float GetDeltaTfAround(const platform::Spline& spline, float ref_tf, float distance);
  // Unit tangent at `tf` crossed with the up vector there (not renormalised).
  static Vec3 GetRightVecFast(const platform::Spline& spline, float tf);
  // Unit tangent at the point of the spline nearest to `pos`.
  static Vec3 GetTangentVecFast(const platform::Spline& spline, Vec3 pos);
  // Tangent, up and Right = Up x Tangent at the point nearest to `pos`.
  static void GetVecsFast(const platform::Spline& spline, Vec3 pos, SSplineVecs& spline_vecs);
  // With d = tf1 - tf2: d > 0, or the distance across the wrap, d + 1, below delta_tf.
  static bool IsInForward(float tf1, float tf2, float delta_tf);
  // Whether `position` lies ahead of cur_tf, counting up to `max_dist` metres across the wrap.
  static bool IsPositionInForward(const platform::Spline& spline, Vec3 position, float cur_tf, float max_dist);
  // Signed sideways distance of `position` from the spline, along GetRightVecFast.
  static float GetRight(const platform::Spline& spline, Vec3 position);
  // The point `distance` metres from ref_tf (wrapping), raised by `height_above_spline` along up.
  static Vec3 GetPostion(const platform::Spline& spline, float ref_tf, float distance, float height_above_spline);
  // Tf arithmetic that stays in 0..1.
  static float AddTf(float ref_tf, float delta_tf);
  static float SubstractTf(float ref_tf, float delta_tf);
  // The mean of `count` tangents `step_size` metres apart from cur_tf on (wrapping), normalised.
  static Vec3 GetFilteredTangent(const platform::Spline& spline, float cur_tf, float step_size, int count);
  // The signed turn in degrees (-180..180, positive about world up) from the tangent at cur_tf to
  // the filtered tangent that starts `dist_from_cur_tf` metres ahead.
  static float GetTurnAngleDeg(const platform::Spline& spline, float cur_tf, float dist_from_cur_tf, float step_size,
                               int cnt);
};
