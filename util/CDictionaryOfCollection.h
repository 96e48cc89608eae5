#pragma once
// Items grouped by an int category; within a category each item once, in the order added.
#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

template <class TItem>
class CDictionaryOfCollection {
 public:
  std::map<int, std::vector<TItem>> Dict;

  // Adds `item` to the category's set, making the set on first use; an item already there stays once.
  void Add(int category, const TItem& item) {
    std::vector<TItem>& set = Dict[category];
    if (std::find(set.begin(), set.end(), item) == set.end()) set.push_back(item);
  }
  // The category's set, or nullptr.
  const std::vector<TItem>* GetItems(int key) const {
    const auto it = Dict.find(key);
    return it == Dict.end() ? nullptr : &it->second;
  }
  // The `ind`-th item of the category, or none past its end; a category without a set is a
  // caller's error (std::out_of_range).
  std::optional<TItem> GetItemAt(int key, int ind) const {
    const auto it = Dict.find(key);
    if (it == Dict.end())
      throw std::out_of_range("CDictionaryOfCollection.GetItemAt: no category " + std::to_string(key));
    if (ind < 0 || static_cast<size_t>(ind) >= it->second.size()) return std::nullopt;
    return it->second[static_cast<size_t>(ind)];
  }
  int GetItemCount(int key) const {
    const std::vector<TItem>* set = GetItems(key);
    return set ? static_cast<int>(set->size()) : 0;
  }
  int GetTotalItemsCount() const {
    size_t n = 0;
    for (const auto& [key, set] : Dict) n += set.size();
    return static_cast<int>(n);
  }
  void RemoveItem(int key, const TItem& search_item) {
    const auto it = Dict.find(key);
    if (it == Dict.end()) return;
    std::vector<TItem>& set = it->second;
    set.erase(std::remove(set.begin(), set.end(), search_item), set.end());
  }
  void RemoveAll() { Dict.clear(); }
  std::vector<int> GetKeys() const {
    std::vector<int> keys;
    keys.reserve(Dict.size());
    for (const auto& [key, set] : Dict) keys.push_back(key);
    return keys;
  }
};
