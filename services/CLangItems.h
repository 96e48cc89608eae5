/*
 * A plain holder whose non-const GetTranslations gives out the map itself, so that
 * CLangModel::AddItem can fill it in place.
 */
#pragma once
// The translations of one language, by key.
#include <map>
#include <string>

class CLangItems {
 public:
  std::string Lang;
  std::map<std::string, std::string> Translations;

  std::map<std::string, std::string>& GetTranslations() { return Translations; }
  const std::map<std::string, std::string>& GetTranslations() const { return Translations; }
  void SetLang(const std::string& val) { Lang = val; }
};
