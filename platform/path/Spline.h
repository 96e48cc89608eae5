#pragma once
// An authored path: a centripetal Catmull-Rom curve through control points, open or closed.
//
// The curve passes through every point, so a level maker places the points where the path must
// go; the centripetal form (Alpha 0.5) never loops or cusps between unevenly spaced points, which
// the uniform form (Alpha 0) does. Each stretch between two points is one cubic segment.
//
// Positions along it are given either as a distance in metres from the start or as Tf, the curve
// parameter normalised over the whole spline: segment i runs from Tf = i / n to (i + 1) / n. Tf is
// therefore not proportional to distance; the two are converted through an arc-length table
// built with the curve, refined on the exact cubic, so a round trip is exact to a few micrometres.
//
// Points are in the object's space; every query answers in world space. The curve is built when
// the component is created, again whenever its object's world placement changes (checked late in
// each frame) and on Rebuild(); until a build succeeds (two distinct points for an open spline,
// three for a closed one) IsReady() is false and queries give the origin, 0 or -1.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace platform {

class Spline final : public Component {
  DP_COMPONENT(Spline)

  std::vector<glm::vec3> Points;  // control points, object space
  bool Closed = false;            // the last point joins the first
  float Alpha = 0.5f;             // 0 uniform, 0.5 centripetal, 1 chordal
  int SamplesPerSegment = 32;     // arc-length table entries per segment (4..256)

  template <class V>
  void Visit(V& v) {
    v("Points", Points);
    v("Closed", Closed);
    v("Alpha", Alpha);
    v("SamplesPerSegment", SamplesPerSegment);
  }

  // Built at creation; a spline added by code with no points yet waits for SetPoints, and one
  // still without any at its first frame is reported then.
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  // Builds the curve from Points, Closed and Alpha at the object's current placement. A spline
  // with too few distinct points is reported once per build, naming the object.
  void Rebuild();
  void SetPoints(std::vector<glm::vec3> points, bool closed);

  bool IsReady() const { return ready_; }
  // Grows by one with every build, so drawings and caches know when to refresh.
  uint32_t Version() const { return version_; }
  int SegmentCount() const { return segment_count_; }

  // Total length in metres.
  float Length() const { return length_; }
  // Tf is clamped to 0..1 and distances to 0..Length().
  float TfToDistance(float tf) const;
  float DistanceToTf(float distance) const;

  // Evaluated on the cubic.
  glm::vec3 GetPosition(float tf) const;
  // Read from the arc-length table's samples (a straight line between neighbours): cheaper,
  // within millimetres of the curve at the default density.
  glm::vec3 GetPositionFast(float tf) const;
  glm::vec3 GetPositionAtDistance(float distance) const { return GetPosition(DistanceToTf(distance)); }
  // Unit tangents in the direction of travel.
  glm::vec3 GetTangent(float tf) const;
  glm::vec3 GetTangentFast(float tf) const;
  glm::vec3 GetTangentAtDistance(float distance) const { return GetTangent(DistanceToTf(distance)); }
  // The path's up: the object's up axis (a path lies on the ground it is drawn over).
  glm::vec3 GetUp(float tf) const;
  glm::vec3 GetUpFast(float tf) const { return GetUp(tf); }

  // Tf of the curve point nearest to `world_position`, or -1 while the spline is not ready.
  float GetNearestPointTf(glm::vec3 world_position) const;

 private:
  struct Segment {
    glm::vec3 a, b, c, d;  // P(t) = a + b t + c t^2 + d t^3, t in 0..1, world space
    glm::vec3 At(float t) const { return a + t * (b + t * (c + t * d)); }
    glm::vec3 Velocity(float t) const { return b + t * (2.0f * c + t * 3.0f * d); }
    glm::vec3 Acceleration(float t) const { return 2.0f * c + 6.0f * t * d; }
  };

  // The segment and its local parameter for a global parameter u in 0..segment count.
  const Segment& Locate(float u, float& t) const;
  float ArcLength(const Segment& s, float t0, float t1) const;
  int Samples() const { return static_cast<int>(table_s_.size()); }

  bool ready_ = false;
  uint32_t version_ = 0;
  int segment_count_ = 0;
  int per_segment_ = 32;
  float length_ = 0.0f;
  glm::vec3 up_{0.0f, 1.0f, 0.0f};
  glm::mat4 built_placement_{0.0f};
  std::vector<Segment> segments_;
  // The arc-length table: entry k sits at u = k / per_segment_.
  std::vector<float> table_s_;
  std::vector<glm::vec3> table_pos_;
  std::vector<glm::vec3> table_tan_;
};

}  // namespace platform
