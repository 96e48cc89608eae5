#pragma once
// XML documents shipped as text resources, and overwriting an XML file that exists.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/XmlDocument.h"

class CXmlUtil {
 public:
  // The document parsed from the text resource `xml_file`; empty or partial after an error, which
  // is logged ("Error loading <name>:\n<error>"). Never throws.
  static std::unique_ptr<platform::XmlDocument> LoadXml(const std::string& xml_file);
  // Overwrites `filepath` with the document as UTF-8, only when a file is there already.
  static void WriteXml(const std::filesystem::path& filepath, const platform::XmlDocument& xmlDoc);
};
