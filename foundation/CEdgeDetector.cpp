/*
 * Finds changes in a boolean; both checks overwrite the same stored sample, so a second check of
 * one sample finds no edge.
 */
#include "foundation/CEdgeDetector.h"

bool CEdgeDetector::CheckRisingEdge(bool val) {
  const bool edge = val && !Value;
  Value = val;
  return edge;
}

bool CEdgeDetector::CheckFallingEdge(bool val) {
  const bool edge = Value && !val;
  Value = val;
  return edge;
}
