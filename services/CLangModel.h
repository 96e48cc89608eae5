#pragma once
// Every language of a translation file at once: language name -> key -> text.
#include <map>
#include <string>

#include "services/CLangItems.h"

class CLangModel {
 public:
  std::map<std::string, CLangItems> Items;

  // Throws std::invalid_argument when the language already has a text for the key: a second
  // translation is a fault of the file.
  void AddItem(const std::string& lang, const std::string& key, const std::string& val);
  // The text, or "" when the language or the key is missing.
  std::string GetText(const std::string& lang, const std::string& key) const;
};
