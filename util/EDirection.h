#pragma once
// Where one object lies as seen from another (CSceneUtil::GetDirection). Left and Right are
// never produced by GetDirection.
enum class EDirection : int {
  Forward = 0,
  Backward = 1,
  Left = 2,
  Right = 3,
  ForwardRight = 4,
  ForwardLeft = 5,
  BackwardRight = 6,
  BackwardLeft = 7,
};
