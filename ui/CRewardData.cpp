#include "ui/CRewardData.h"

#include "app/CGameManagerBase.h"
#include "app/CUserPersistentData.h"

void CRewardData::Earn() {
  if (Earned || Booked || !BooksCoins) return;
  Earned = true;
  CUserPersistentData::EarnCoins(Reward);
}

bool CRewardData::Book() {
  if (Booked || !BooksCoins) return false;
  Booked = true;
  if (Earned) {
    CUserPersistentData::BookEarnedCoins(Reward);
    return true;
  }
  CGameManagerBase* gm = CGameManagerBase::Instance.Get();
  if (CUserPersistentData* ud = gm ? gm->GetUserPersistentData() : nullptr) {
    ud->AddCoins(Reward);
  } else {
    CUserPersistentData::BookCoins(Reward);
  }
  return true;
}

void CRewardData::OnDestroy() {
  // Coins already counted in the level must reach the total even if their label never lands.
  Book();
}
