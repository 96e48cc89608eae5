/*
 * AddItem creates a language's entry when it is first mentioned, while GetText only searches and
 * creates nothing.
 */
#include "services/CLangModel.h"

#include <stdexcept>

void CLangModel::AddItem(const std::string& lang, const std::string& key, const std::string& val) {
  auto [it, created] = Items.try_emplace(lang);
  if (created) it->second.SetLang(lang);
  // A repeated key leaves the map as it was, so the first text is still there after the throw.
  if (!it->second.GetTranslations().emplace(key, val).second)
    throw std::invalid_argument("a second translation for language '" + lang + "' and key '" + key + "'");
}

std::string CLangModel::GetText(const std::string& lang, const std::string& key) const {
  auto it = Items.find(lang);
  if (it == Items.end()) return "";
  auto t = it->second.GetTranslations().find(key);
  return t == it->second.GetTranslations().end() ? "" : t->second;
}
