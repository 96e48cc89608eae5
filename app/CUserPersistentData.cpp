#include "app/CUserPersistentData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/CDebugKeys.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"

namespace {

// Totals saturate instead of wrapping: a wrapped sum would turn a rich player poor.
int SaturatedSum(int a, int b) {
  // One operand is widened first, so the sum can't overflow: 2147483647 + 1 becomes 2147483648 and
  // is clamped to 2147483647.
  const int64_t s = static_cast<int64_t>(a) + b;
  if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(s);
}

// What brings the stored total to `total` when added in the file.
int DifferenceToStored(const platform::SettingsStore& store, int total) {
  const int64_t difference = static_cast<int64_t>(total) - store.GetInt(CUserPersistentData::TotalCoinsKey, 0);
  return static_cast<int>(
      std::clamp<int64_t>(difference, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

platform::SettingsStore& CUserPersistentData::Store() {
  if (platform::SettingsStore* s = platform::SettingsStore::Current()) return *s;
  if (!OwnStore) {
    // Logged once per object, since OwnStore stays set afterwards.
    platform::Log::DiagError("CUserPersistentData: no stored-settings store is open; coins are kept for this scene only");
    OwnStore = platform::SettingsStore::InMemory();
  }
  return *OwnStore;
}

void CUserPersistentData::Awake() {
  Instance = this;
  Timer = CTickTock();
  Timer.Tick();
  if (ForceReset) {
    Reset();
    ForceReset = false;
  }
  SeenLoadGeneration = Store().LoadGeneration();
  if (!Store().IsLoaded()) {
    // Another program holds the file, so its values are not known yet: no first launch is decided
    // on a guess. The total counts this session's coins until the stored ones arrive (Update).
    IsFirstTimeLaunch = false;
    TotalCoins = Store().GetInt(TotalCoinsKey, 0);
    return;
  }
  TakeStoredValues(0);
  BookPendingOfTheLastRun();
}

namespace {

// The coins this run has earned and not yet booked, by store: the stored pending coins minus
// these are the last run's.
struct SessionPending {
  uint64_t store = 0;
  int64_t coins = 0;
  uint64_t booked_last_run_for = 0;
};

SessionPending& Session(const platform::SettingsStore& store) {
  static SessionPending session;
  if (session.store != store.Serial()) session = {store.Serial(), 0, 0};
  return session;
}

}  // namespace

void CUserPersistentData::BookPendingOfTheLastRun() {
  // A scene load books the labels of the old scene as they go; only a new run (a new store) can
  // find coins that were in flight when the last one ended.
  platform::SettingsStore& store = Store();
  SessionPending& session = Session(store);
  if (session.booked_last_run_for == store.Serial()) return;
  session.booked_last_run_for = store.Serial();
  const int pending = static_cast<int>(std::clamp<int64_t>(store.GetInt(PendingCoinsKey, 0) - session.coins,
                                                           std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max()));
  if (pending == 0) return;
  TotalCoins = SaturatedSum(TotalCoins, pending);
  platform::SettingsBatch batch;
  batch.Add(PendingCoinsKey, -pending);
  batch.Add(TotalCoinsKey, DifferenceToStored(store, TotalCoins));
  store.Apply(batch);
  platform::Log::DiagInfo("CUserPersistentData: " + std::to_string(pending) +
                          " coins earned in the last run were still on their way to the counter; booked now");
}

int CUserPersistentData::GetPendingCoins() { return Store().GetInt(PendingCoinsKey, 0); }

void CUserPersistentData::EarnCoins(int val) {
  if (val == 0) return;
  platform::SettingsStore* store = Instance ? &Instance->Store() : platform::SettingsStore::Current();
  if (!store) {
    platform::Log::DiagError("CUserPersistentData: " + std::to_string(val) + " coins could not be kept: no store is open");
    return;
  }
  Session(*store).coins += val;
  store->AddInt(PendingCoinsKey, val);
}

void CUserPersistentData::BookEarnedCoins(int val) {
  if (val == 0) return;
  CUserPersistentData* live = Instance.Get();
  platform::SettingsStore* store = live ? &live->Store() : platform::SettingsStore::Current();
  if (!store) {
    platform::Log::DiagError("CUserPersistentData: " + std::to_string(val) + " coins could not be booked: no store is open");
    return;
  }
  // Out of pending and into the total in one transaction: a kill between the two would lose them
  // or count them twice.
  Session(*store).coins -= val;
  platform::SettingsBatch batch;
  batch.Add(PendingCoinsKey, -val);
  if (live) {
    live->TotalCoins = SaturatedSum(live->TotalCoins, val);
    batch.Add(TotalCoinsKey, DifferenceToStored(*store, live->TotalCoins));
  } else {
    batch.Add(TotalCoinsKey, val);
  }
  store->Apply(batch);
}

void CUserPersistentData::TakeStoredValues(int session_coins) {
  IsFirstTimeLaunch = Store().GetInt(IsInitKey, 0) == 0;
  if (IsFirstTimeLaunch) {
    Store().SetInt(IsInitKey, 1);
    TotalCoins = SaturatedSum(InitialCoinValue, session_coins);
    Save();
  } else {
    TotalCoins = Store().GetInt(TotalCoinsKey, 0);
  }
}

// The store is brought to the total in memory by adding the difference in the file
// (`value = value + n`): a sum computed here and written over the stored one would lose what
// another writer added meanwhile.
void CUserPersistentData::WriteTotal() {
  const int difference = DifferenceToStored(Store(), TotalCoins);
  if (difference != 0 || !Store().HasKey(TotalCoinsKey)) Store().AddInt(TotalCoinsKey, difference);
}

void CUserPersistentData::Save() { WriteTotal(); }

void CUserPersistentData::Reset() {
  Store().SetInt(TotalCoinsKey, 0);
  Store().SetInt(IsInitKey, 0);
}

void CUserPersistentData::AddCoins(int val) {
  TotalCoins = SaturatedSum(TotalCoins, val);
  WriteTotal();
}

bool CUserPersistentData::SpendCoins(int val, std::span<const platform::SettingsStore::Entry> with) {
  if (val < 0) {
    // Spending a negative amount would be a hidden gift; callers spend what things cost.
    platform::Log::DiagError("CUserPersistentData SpendCoins refused a negative amount: " + std::to_string(val));
    return false;
  }
  if (TotalCoins < val) return false;
  TotalCoins -= val;
  // The price and what it buys in one transaction: a kill between them can never leave the coins
  // spent and nothing bought. The price is taken off in the file (`value = value + n`).
  platform::SettingsBatch batch;
  batch.Add(TotalCoinsKey, DifferenceToStored(Store(), TotalCoins));
  for (const platform::SettingsStore::Entry& e : with) batch.Set(e.key, e.value);
  Store().Apply(batch);
  return true;
}

std::string CUserPersistentData::OwnedSkinKey(int skin_id) { return "OwnedSkin" + std::to_string(skin_id); }

bool CUserPersistentData::IsSkinOwned(int skin_id) { return Store().GetInt(OwnedSkinKey(skin_id), 0) != 0; }

bool CUserPersistentData::BuySkin(int skin_id, int price) {
  if (IsSkinOwned(skin_id)) return false;
  const std::string key = OwnedSkinKey(skin_id);
  const platform::SettingsStore::Entry unlock[] = {{key, 1}};
  return SpendCoins(price, unlock);
}

int CUserPersistentData::GetSelectedSkin() { return Store().GetInt(SelectedSkinKey, 0); }

void CUserPersistentData::SelectSkin(int skin_id) { Store().SetInt(SelectedSkinKey, skin_id); }

void CUserPersistentData::BookCoins(int val) {
  if (CUserPersistentData* live = Instance.Get()) {
    live->AddCoins(val);
    return;
  }
  platform::SettingsStore* store = platform::SettingsStore::Current();
  if (!store) {
    platform::Log::DiagError("CUserPersistentData: " + std::to_string(val) + " coins could not be booked: no store is open");
    return;
  }
  store->AddInt(TotalCoinsKey, val);
}

void CUserPersistentData::Update() {
  using platform::Input;
  using platform::Key;
  if (Store().LoadGeneration() != SeenLoadGeneration) {
    // The stored values arrived once a lock held since the start was gone; they already hold
    // this session's coins.
    SeenLoadGeneration = Store().LoadGeneration();
    TakeStoredValues(TotalCoins);
    BookPendingOfTheLastRun();
  }
  if (!CDebugKeys::Enabled()) return;
  if (Input::GetKey(Key::R) && Input::GetKey(Key::T) && Timer.Tock() > 5.0f) {
    Reset();
    Timer.Tick();
    platform::Log::Error("Persistent Data Reset with R & T Key press by user");
  }
  if (Input::GetKeyDown(Key::C) && Input::GetKey(Key::LeftShift)) AddCoins(10000);
  if (Input::GetKeyDown(Key::R) && Input::GetKey(Key::LeftShift)) SpendCoins(TotalCoins);
  if (Input::GetKey(Key::LeftGUI) && Input::GetKey(Key::LeftShift) && Input::GetKeyDown(Key::D)) {
    Store().DeleteAll();
    platform::Log::Info("-------- All Keys Deleted-------");
  }
}
