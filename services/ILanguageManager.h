#pragma once
// A translation table with a current language; lookups fall back to the key.
#include <string>

class ILanguageManager {
 public:
  virtual ~ILanguageManager() = default;
  virtual void SetTranslationXML(const std::string& file_name) = 0;
  virtual void SetLanguage(const std::string& lang) = 0;
  virtual std::string GetLanguage() = 0;
  virtual void Load() = 0;
  virtual std::string GetText(const std::string& key) = 0;
};
