#pragma once
// Several changes to the stored settings that reach the file together or not at all: one SQLite
// transaction. A purchase is one batch (the price taken off the coins and the item unlocked), so
// a kill between the two can never leave coins spent and nothing bought.
//
//   store.Apply(SettingsBatch().Add("TotalCoins", -300).Set("Skin.Red", 1));
//
// Add is stored as `value = value + delta` (saturating at the 32-bit limits), never as the sum the
// game computed, so two writers never lose each other's coins.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SettingsOp {
  enum class Kind { Set, Add, Delete, DeleteAll };
  Kind kind = Kind::Set;
  std::string key;    // empty for DeleteAll
  int64_t value = 0;  // the value (Set) or the amount (Add)
};

class SettingsBatch {
 public:
  SettingsBatch& Set(std::string_view key, int value);
  SettingsBatch& Add(std::string_view key, int delta);
  SettingsBatch& Delete(std::string_view key);
  SettingsBatch& DeleteAll();

  bool Empty() const { return ops_.empty(); }
  const std::vector<SettingsOp>& Ops() const { return ops_; }
  // "TotalCoins +150, Skin.Red = 1" for messages.
  std::string Describe() const;

  // The value `ops` leave under a key that held `before`, as the file computes it.
  static int AddSaturated(int before, int64_t delta);

 private:
  std::vector<SettingsOp> ops_;
};

}  // namespace platform
