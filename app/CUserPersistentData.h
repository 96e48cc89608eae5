#pragma once
// The player's coin total and the first-launch mark, kept in the stored settings ("TotalCoins",
// "IsInit"), and the disc skins bought and selected ("OwnedSkin<id>", "SelectedSkin"). Every
// change is written at once, so the store is the only link between scenes and between runs; a
// purchase writes the spend and the unlock in one transaction.
#include <memory>
#include <span>
#include <string>

#include "foundation/CTickTock.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/storage/SettingsStore.h"

class CUserPersistentData : public platform::Component {
  DP_COMPONENT(CUserPersistentData)

  static constexpr const char* IsInitKey = "IsInit";
  static constexpr const char* TotalCoinsKey = "TotalCoins";
  // Coins earned whose label has not reached the counter yet (docs/settings-db.md).
  static constexpr const char* PendingCoinsKey = "PendingCoins";
  static constexpr const char* SelectedSkinKey = "SelectedSkin";
  // "OwnedSkin<id>": 1 once skin `id` is bought.
  static std::string OwnedSkinKey(int skin_id);

  int TotalCoins = 0;
  int InitialCoinValue = 0;  // scene-set
  bool ForceReset = false;   // scene-set
  static platform::Ref<CUserPersistentData> Instance;
  bool IsFirstTimeLaunch = false;
  CTickTock Timer;

  template <class V>
  void Visit(V& v) {
    v("InitialCoinValue", InitialCoinValue);
    v("ForceReset", ForceReset);
  }

  void Awake() override;
  // Restarts Timer once every creation hook of the scene has run: the bus creator may move the
  // game clock's origin after this object's creation, which would stretch the first reset wait.
  void Start() override { Timer.Tick(); }
  void Update() override;

  virtual void Save();
  virtual void Reset();
  virtual void AddCoins(int val);
  virtual bool SpendCoins(int val) { return SpendCoins(val, {}); }
  // Spends `val` and writes `with` in the same transaction: both are kept, or (after a kill or a
  // failed write) neither. False, changing nothing, when the total is short or `val` negative.
  bool SpendCoins(int val, std::span<const platform::SettingsStore::Entry> with);
  virtual int GetTotalCoins() { return TotalCoins; }
  int GetInitialCoinValue() const { return InitialCoinValue; }
  bool GetIsFirstTimeLaunch() const { return IsFirstTimeLaunch; }

  // Skins. Which skins are free is the catalogue's business; this keeps what was bought.
  bool IsSkinOwned(int skin_id);
  // Spends `price` and marks the skin owned as one write. False, changing nothing, when it is
  // owned already or the total is short.
  bool BuySkin(int skin_id, int price);
  int GetSelectedSkin();
  void SelectSkin(int skin_id);

  // Books coins whose owner is gone: through the live user data when there is one, else straight
  // into the store, so coins counted at the end of a scene still reach the total.
  static void BookCoins(int val);

  // Coins in flight. Coins the player has earned (a graded pass, a picked coin, a win bonus) are
  // stored as pending the moment they are earned and moved into the total when their label reaches
  // the counter, so a quit, the end of the frames and a kill all end with the same total: a start
  // that finds pending coins books them. A coin source whose coins fly to the counter calls
  // EarnCoins when they are earned and BookEarnedCoins when they land (the reward labels of the
  // interface do both: CGameManagerBase::CollectReward is all a source needs).
  static void EarnCoins(int val);
  static void BookEarnedCoins(int val);
  int GetPendingCoins();

 private:
  platform::SettingsStore& Store();
  // `session_coins`: earned before the stored values could be read (kept on a first launch too).
  void TakeStoredValues(int session_coins);
  // Books the coins a run ended with in flight; once per store (the first user data on it).
  void BookPendingOfTheLastRun();
  void WriteTotal();
  int SeenLoadGeneration = 0;
  // Without a store the game still runs; the values then last only as long as this object.
  std::unique_ptr<platform::SettingsStore> OwnStore;
};

inline platform::Ref<CUserPersistentData> CUserPersistentData::Instance;
