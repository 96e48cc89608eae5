#pragma once
// One row of a level's win bonus table: an amount of coins and its weight among the rows.

struct SWinBonusEntry {
  int Coins = 0;
  float Weight = 0.0f;  // relative: 60, 30, 10 and 6, 3, 1 draw alike

  template <class V>
  void Visit(V& v) {
    v("Coins", Coins);
    v("Weight", Weight);
  }
};
