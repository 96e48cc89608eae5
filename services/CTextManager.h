#pragma once
// Text lookup as the game uses it today: every key is shown as its own text.
#include <string>

class CTextManager {
 public:
  static std::string GetText(const std::string& key) { return key; }
};
