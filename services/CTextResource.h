#pragma once
// Text resources by name ("Languages/English") from the engine's resource folder; the name
// carries no extension and never leaves the folder.
#include <optional>
#include <string>

class CTextResource {
 public:
  // The text, or nothing (reported) when there is no such resource or no resource folder.
  static std::optional<std::string> Load(const std::string& name);
};
