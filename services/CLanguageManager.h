#pragma once
// A translation table read from one XML text resource under "Languages/", with a current
// language and a fall-back to the key. A missing or malformed table is reported on the
// diagnostics channel and leaves lookups returning their key.
//
//   <items>
//     <item key="Play">
//       <lang name="English"><value>Play</value></lang>
//       <lang name="Deutsch"><value>Spielen</value></lang>
//     </item>
//   </items>
#include <optional>
#include <string>

#include "services/CLangModel.h"
#include "services/ILanguageManager.h"

class CLanguageManager : public ILanguageManager {
 public:
  std::string Lang;
  std::string XmlFileName;  // the resource name inside "Languages/", without extension
  CLangModel LangModel;

  void SetTranslationXML(const std::string& file_name) override { XmlFileName = file_name; }
  void SetLanguage(const std::string& lang) override {
    Lang = lang;
    LangSet = true;
  }
  std::string GetLanguage() override { return Lang; }
  void Load() override;
  std::string GetText(const std::string& key) override;

  // Adds the table in `xml_text` (the resource's text); `source` names it in reports. False when
  // the text was refused whole or reading stopped at a fault; entries read before a fault stay.
  bool LoadFromText(const std::string& xml_text, const std::string& source);

 private:
  bool LangSet = false;
};
