/*
 * Parses XML out of text resources and writes documents over files on disk; LoadXml returns a
 * document even after an error, so callers must look at its content, not at the pointer.
 */
#include "app/CXmlUtil.h"

#include "platform/core/Log.h"
#include "platform/storage/Folders.h"
#include "services/CTextResource.h"

std::unique_ptr<platform::XmlDocument> CXmlUtil::LoadXml(const std::string& xml_file) {
  auto doc = std::make_unique<platform::XmlDocument>();
  if (std::optional<std::string> text = CTextResource::Load(xml_file)) {
    const platform::XmlDocument::LoadResult r = doc->LoadText(*text);
    if (!r.ok) platform::Log::Error("Error loading " + xml_file + ":\n" + r.error);
  } else {
    platform::Log::Error("Error loading " + xml_file + ":\nno such resource");
  }
  platform::Log::Info(xml_file + " loaded");
  return doc;
}

void CXmlUtil::WriteXml(const std::filesystem::path& filepath, const platform::XmlDocument& xmlDoc) {
  // A missing target ends the call silently.
  if (!platform::Files::Exists(filepath)) return;
  xmlDoc.Save(filepath);
}
