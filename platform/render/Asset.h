#pragma once
// Shared render assets (meshes, textures, materials) and the libraries that name them.
//
// Components refer to assets by key, a string, so that the field visitors (scene loading,
// cloning) carry the reference like any other field. A library holds two kinds of entries:
//   - named assets added on purpose (`Add`): kept alive by the library, found by their name;
//   - assets handed to a component in code: registered on the fly under a unique key
//     ("Name#17") and held weakly, so a clone of the component finds the same asset while
//     anything still uses it, and the asset is freed once nothing does.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Asset : public std::enable_shared_from_this<Asset> {
 public:
  explicit Asset(std::string name);
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Unique for the process and never reused; GPU caches key on it.
  uint64_t Id() const { return id_; }
  // The key the asset is found by in its library; empty until it is registered.
  const std::string& Key() const { return key_; }

  // Bumped by every change that a GPU copy must follow.
  uint32_t Version() const { return version_; }

 protected:
  void Touch() { ++version_; }

 private:
  template <class T>
  friend class AssetLibrary;
  std::string name_;
  std::string key_;
  uint64_t id_;
  uint32_t version_ = 1;
};

template <class T>
class AssetLibrary {
 public:
  // Adds (or replaces) a named asset; the library keeps it alive. Its key becomes `name`.
  static void Add(std::string name, std::shared_ptr<T> asset) {
    if (!asset) return;
    asset->key_ = name;
    Strong()[std::move(name)] = std::move(asset);
  }
  // The asset of that key, or nullptr.
  static std::shared_ptr<T> Find(std::string_view key) {
    auto& strong = Strong();
    if (auto it = strong.find(key); it != strong.end()) return it->second;
    auto& weak = Weak();
    if (auto it = weak.find(key); it != weak.end()) {
      if (auto locked = it->second.lock()) return locked;
      weak.erase(it);
    }
    return nullptr;
  }
  // The key of `asset`, registering it weakly under a unique key first when it has none.
  static const std::string& KeyOf(const std::shared_ptr<T>& asset) {
    static const std::string none;
    if (!asset) return none;
    if (asset->key_.empty() || !Find(asset->key_)) {
      if (asset->key_.empty()) asset->key_ = asset->Name() + "#" + std::to_string(asset->Id());
      auto& weak = Weak();
      if (weak.size() >= sweep_at_) Sweep();
      weak[asset->key_] = asset;
    }
    return asset->key_;
  }
  static void Remove(std::string_view key) {
    if (auto it = Strong().find(key); it != Strong().end()) Strong().erase(it);
  }
  // Drops every named asset (tests).
  static void Clear() {
    Strong().clear();
    Weak().clear();
  }

 private:
  static void Sweep() {
    auto& weak = Weak();
    for (auto it = weak.begin(); it != weak.end();) it = it->second.expired() ? weak.erase(it) : std::next(it);
    sweep_at_ = weak.size() * 2 + 64;
  }
  static std::map<std::string, std::shared_ptr<T>, std::less<>>& Strong() {
    static std::map<std::string, std::shared_ptr<T>, std::less<>> m;
    return m;
  }
  static std::map<std::string, std::weak_ptr<T>, std::less<>>& Weak() {
    static std::map<std::string, std::weak_ptr<T>, std::less<>> m;
    return m;
  }
  static inline size_t sweep_at_ = 64;
};

}  // namespace platform
