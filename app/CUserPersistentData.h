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

 private:
  platform::SettingsStore& Store();
  // Without a store the game still runs; the values then last only as long as this object.
  std::unique_ptr<platform::SettingsStore> OwnStore;
};

inline platform::Ref<CUserPersistentData> CUserPersistentData::Instance;
