#include "app/CUserPersistentData.h"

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
  const int64_t s = static_cast<int64_t>(a) + b;
  if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(s);
}

}  // namespace

platform::SettingsStore& CUserPersistentData::Store() {
  if (platform::SettingsStore* s = platform::SettingsStore::Current()) return *s;
  if (!OwnStore) {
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
  IsFirstTimeLaunch = Store().GetInt(IsInitKey, 0) == 0;
  if (IsFirstTimeLaunch) {
    Store().SetInt(IsInitKey, 1);
    TotalCoins = InitialCoinValue;
    Save();
  } else {
    TotalCoins = Store().GetInt(TotalCoinsKey, 0);
  }
}

void CUserPersistentData::Save() { Store().SetInt(TotalCoinsKey, TotalCoins); }

void CUserPersistentData::Reset() {
  Store().SetInt(TotalCoinsKey, 0);
  Store().SetInt(IsInitKey, 0);
}

void CUserPersistentData::AddCoins(int val) {
  TotalCoins = SaturatedSum(TotalCoins, val);
  Store().SetInt(TotalCoinsKey, TotalCoins);
}

bool CUserPersistentData::SpendCoins(int val, std::span<const platform::SettingsStore::Entry> with) {
  if (val < 0) {
    // Spending a negative amount would be a hidden gift; callers spend what things cost.
    platform::Log::DiagError("CUserPersistentData SpendCoins refused a negative amount: " + std::to_string(val));
    return false;
  }
  if (TotalCoins < val) return false;
  TotalCoins -= val;
  std::vector<platform::SettingsStore::Entry> entries;
  entries.reserve(with.size() + 1);
  entries.push_back({TotalCoinsKey, TotalCoins});
  entries.insert(entries.end(), with.begin(), with.end());
  Store().SetInts(entries);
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
  store->SetInt(TotalCoinsKey, SaturatedSum(store->GetInt(TotalCoinsKey, 0), val));
}

void CUserPersistentData::Update() {
  using platform::Input;
  using platform::Key;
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
