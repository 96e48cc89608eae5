#pragma once
// The tag names the framework compares against (the project's tag list defines them).

class CItemTags {
 public:
  static constexpr const char* CMCamera = "CMCamera";
  static constexpr const char* Coin = "Coin";
};
