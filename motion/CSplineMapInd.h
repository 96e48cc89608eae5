#pragma once

// A bucket of the spline object map: its number along the spline (sideways buckets are not used).
struct CSplineMapInd {
  int Forward = 0;
  int Right = 0;
  bool operator==(const CSplineMapInd&) const = default;
};
