#pragma once

// A cell of a grid map: its row (along z) and column (along x).
struct CGenericMapIndex {
  int Row = 0;
  int Col = 0;
  bool operator==(const CGenericMapIndex&) const = default;
};
