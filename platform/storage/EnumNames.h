#pragma once
// Names of enumeration values, for the files people write (scene files, XML object files). The
// field visitors carry an enumeration as its integer only, so the names are registered per field:
// the type that holds the field (a component or record type name, or "*" for a field of that name
// in any type) and the field's name. A field inside a nested record or a list is found by its own
// name under the component (or XML root) type that holds it.
//
//   EnumNames::Register("CVibrationTest", "Kind", {"Selection", "Success", "Warning"});  // 0, 1, 2
//   EnumNames::RegisterValues("CMover", "Mode", {{"Off", 0}, {"Loop", 4}});
//
// Header-only, so every module can register its enumerations without another library.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class EnumNames {
 public:
  struct Entry {
    std::string name;
    int64_t value;
  };

  // Values numbered from 0 in the order given.
  static void Register(std::string_view owner, std::string_view field, const std::vector<std::string>& names) {
    std::vector<Entry> entries;
    entries.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) entries.push_back({names[i], static_cast<int64_t>(i)});
    RegisterValues(owner, field, std::move(entries));
  }
  static void RegisterValues(std::string_view owner, std::string_view field, std::vector<Entry> entries) {
    Table()[Key(owner, field)] = std::move(entries);
  }
  template <class Owner>
  static void Register(std::string_view field, const std::vector<std::string>& names) {
    Register(Owner::StaticTypeName(), field, names);
  }

  // Flags: values that combine with |. Scene files may join their names with "|"
  // ("Move|ParticleOn") and give any combination of them as a number.
  static void RegisterFlags(std::string_view owner, std::string_view field, std::vector<Entry> entries) {
    RegisterValues(owner, field, std::move(entries));
    FlagFields().insert(Key(owner, field));
  }
  // Whether the names Find gives for (owner, field) are flags.
  static bool AreFlags(std::string_view owner, std::string_view field) {
    if (Table().count(Key(owner, field)) != 0) return FlagFields().count(Key(owner, field)) != 0;
    return FlagFields().count(Key("*", field)) != 0;
  }
  // "A|B" (spaces around the names allowed) as the values or'ed; nullopt if a name is unknown.
  static std::optional<int64_t> FlagsValue(const std::vector<Entry>& entries, std::string_view text) {
    int64_t v = 0;
    while (true) {
      const size_t bar = text.find('|');
      std::string_view part = text.substr(0, bar);
      while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
      while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
      auto one = Value(entries, part);
      if (!one) return std::nullopt;
      v |= *one;
      if (bar == std::string_view::npos) return v;
      text.remove_prefix(bar + 1);
    }
  }
  // Every bit of `value` belongs to some flag.
  static bool IsCombination(const std::vector<Entry>& entries, int64_t value) {
    int64_t all = 0;
    for (const Entry& e : entries) all |= e.value;
    return (value & ~all) == 0;
  }

  // The names of (owner, field), else of ("*", field); nullptr when none are registered.
  static const std::vector<Entry>* Find(std::string_view owner, std::string_view field) {
    auto& table = Table();
    auto it = table.find(Key(owner, field));
    if (it == table.end()) it = table.find(Key("*", field));
    return it == table.end() ? nullptr : &it->second;
  }
  static std::optional<int64_t> Value(const std::vector<Entry>& entries, std::string_view name) {
    for (const Entry& e : entries)
      if (e.name == name) return e.value;
    return std::nullopt;
  }
  static const std::string* Name(const std::vector<Entry>& entries, int64_t value) {
    for (const Entry& e : entries)
      if (e.value == value) return &e.name;
    return nullptr;
  }
  // "A, B, C", for messages.
  static std::string List(const std::vector<Entry>& entries) {
    std::string out;
    for (const Entry& e : entries) {
      if (!out.empty()) out += ", ";
      out += e.name;
    }
    return out;
  }

 private:
  static std::string Key(std::string_view owner, std::string_view field) {
    std::string k(owner);
    k += '\n';
    k += field;
    return k;
  }
  static std::map<std::string, std::vector<Entry>, std::less<>>& Table() {
    static std::map<std::string, std::vector<Entry>, std::less<>> table;
    return table;
  }
  static std::set<std::string, std::less<>>& FlagFields() {
    static std::set<std::string, std::less<>> fields;
    return fields;
  }
};

}  // namespace platform
