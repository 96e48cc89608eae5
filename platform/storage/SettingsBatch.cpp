#include "platform/storage/SettingsBatch.h"

#include <algorithm>
#include <limits>

namespace platform {

SettingsBatch& SettingsBatch::Set(std::string_view key, int value) {
  ops_.push_back({SettingsOp::Kind::Set, std::string(key), value});
  return *this;
}

SettingsBatch& SettingsBatch::Add(std::string_view key, int delta) {
  ops_.push_back({SettingsOp::Kind::Add, std::string(key), delta});
  return *this;
}

SettingsBatch& SettingsBatch::Delete(std::string_view key) {
  ops_.push_back({SettingsOp::Kind::Delete, std::string(key), 0});
  return *this;
}

SettingsBatch& SettingsBatch::DeleteAll() {
  ops_.push_back({SettingsOp::Kind::DeleteAll, {}, 0});
  return *this;
}

std::string SettingsBatch::Describe() const {
  std::string out;
  for (const SettingsOp& op : ops_) {
    if (!out.empty()) out += ", ";
    switch (op.kind) {
      case SettingsOp::Kind::Set: out += op.key + " = " + std::to_string(op.value); break;
      case SettingsOp::Kind::Add: out += op.key + (op.value < 0 ? " " : " +") + std::to_string(op.value); break;
      case SettingsOp::Kind::Delete: out += op.key + " deleted"; break;
      case SettingsOp::Kind::DeleteAll: out += "every key deleted"; break;
    }
  }
  return out;
}

int SettingsBatch::AddSaturated(int before, int64_t delta) {
  const int64_t sum = static_cast<int64_t>(before) + std::clamp<int64_t>(delta, -(int64_t{1} << 40), int64_t{1} << 40);
  return static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace platform
