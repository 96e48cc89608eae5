/*
 * Load fetches the file's text and passes it to LoadFromText, which walks the item, lang and value
 * elements and puts each text into LangModel, where GetText looks it up. Faults in the table are
 * logged instead of thrown, and a text that cannot be found appears as its key.
 */
#include "services/CLanguageManager.h"

#include <stdexcept>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/XmlDocument.h"
#include "services/CTextResource.h"

namespace {

void Report(const std::string& source, const std::string& what) {
  platform::Log::DiagError("translation table '" + source + "': " + what);
}

}  // namespace

void CLanguageManager::Load() {
  const std::string name = "Languages/" + XmlFileName;
  std::optional<std::string> text = CTextResource::Load(name);
  if (!text) {
    Report(name, "not found; texts show their keys");
    return;
  }
  LoadFromText(*text, name);
}

// Returns true only if nothing was skipped or refused; after false, LangModel may still hold the
// entries read so far. It is not emptied first, so a second table adds to the first, and a pair of
// language and key found in both ends the reading.
bool CLanguageManager::LoadFromText(const std::string& xml_text, const std::string& source) {
  platform::XmlDocument doc;
  const platform::XmlDocument::LoadResult parsed = doc.LoadText(xml_text);
  if (!parsed.ok) {
    // A half-read table would translate some texts and not others; none is taken.
    Report(source, "not well-formed XML (" + parsed.error + " at byte " + std::to_string(parsed.offset) +
                       "); texts show their keys");
    return false;
  }
  const std::vector<platform::XmlNode> roots = doc.SelectNodes("/items");
  if (roots.empty()) {
    Report(source, "no root element 'items'; texts show their keys");
    return false;
  }
  bool clean = true;
  for (const platform::XmlNode& items : roots) {
    for (const platform::XmlNode& item : items.SelectNodes("./item")) {
      // A faulty entry costs only itself: reading goes on, and just the result turns false.
      if (!item.HasAttribute("key")) {
        Report(source, "an item without a 'key' attribute is skipped");
        clean = false;
        continue;
      }
      const std::string key = item.Attribute("key");
      for (const platform::XmlNode& lang : item.SelectNodes("./lang")) {
        if (!lang.HasAttribute("name")) {
          Report(source, "item '" + key + "': a lang without a 'name' attribute is skipped");
          clean = false;
          continue;
        }
        const std::string lang_name = lang.Attribute("name");
        const platform::XmlNode value = lang.SelectSingleNode("./value");
        // This is about a missing element. An empty one is stored as an empty text, for which
        // GetText later gives the key.
        if (!value) {
          Report(source, "item '" + key + "', lang '" + lang_name + "': no value element; skipped");
          clean = false;
          continue;
        }
        // AddItem throws on a repeated pair of language and key. Entries added before it stay, and
        // the rest of the table is not read.
        try {
          LangModel.AddItem(lang_name, key, value.InnerText());
        } catch (const std::invalid_argument& e) {
          Report(source, std::string(e.what()) + "; reading stops here");
          return false;
        }
      }
    }
  }
  return clean;
}

std::string CLanguageManager::GetText(const std::string& key) {
  if (!LangSet) return key;  // no language chosen yet: the key is the text
  std::string t = LangModel.GetText(Lang, key);
  // LangModel answers with an empty string for an unknown language, an unknown key and an empty
  // text alike, so all three show the key.
  return t.empty() ? key : t;
}
