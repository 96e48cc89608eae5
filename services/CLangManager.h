#pragma once
// The pass-through lookup: it holds a language manager for later and returns every key as is.
#include <memory>
#include <string>

#include "services/ILanguageManager.h"

class CLangManager {
 public:
  std::shared_ptr<ILanguageManager> LanguageManager;  // held, not used yet

  std::string GetText(const std::string& key) const { return key; }
};
