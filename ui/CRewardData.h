#pragma once
// The amount a flying +N label stands for. The coins are booked once: when the label arrives at
// the counter, or, if it is destroyed before that (a scene load in mid-flight), as it goes.
#include <cstdint>

#include "platform/core/Component.h"

class CRewardData : public platform::Component {
  DP_COMPONENT(CRewardData)

  int32_t Reward = 0;

  template <class V>
  void Visit(V& v) {
    v("Reward", Reward);
  }

  // Books Reward into the stored total unless that was done already; true when it booked now.
  bool Book();
  bool IsBooked() const { return Booked; }
  // A label made only for show (a bonus) books nothing.
  void SetBooksCoins(bool val) { BooksCoins = val; }

  void OnDestroy() override;

 private:
  bool Booked = false;
  bool BooksCoins = true;
};
