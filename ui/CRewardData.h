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

  // Stores Reward as pending coins (CUserPersistentData::EarnCoins) when the label is made, unless
  // whoever earned them did so already (MarkEarned).
  void Earn();
  void MarkEarned() { Earned = true; }
  // Books Reward into the stored total unless that was done already; true when it booked now.
  // Earned coins move from pending into the total.
  bool Book();
  bool IsBooked() const { return Booked; }
  // A label made only for show (a bonus) books nothing.
  void SetBooksCoins(bool val) { BooksCoins = val; }

  void OnDestroy() override;

 private:
  bool Booked = false;
  bool BooksCoins = true;
  bool Earned = false;
};
