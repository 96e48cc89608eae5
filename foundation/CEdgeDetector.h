#pragma once
// Edges of a boolean sampled once per call.

class CEdgeDetector {
 public:
  // Rising edge.
  bool Check(bool val) { return CheckRisingEdge(val); }
  bool CheckRisingEdge(bool val);
  bool CheckFallingEdge(bool val);
  void Reset() { Value = false; }

 private:
  bool Value = false;  // the previous sample
};
