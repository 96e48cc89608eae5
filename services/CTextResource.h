#pragma once
// Text resources by name ("Languages/English"): files under Resources/ in the packaged assets
// folder. The name carries no extension; ".xml", then ".txt", then the bare name are tried. A name
// that would leave the resource folder is refused (reported).
#include <optional>
#include <string>

class CTextResource {
 public:
  static std::optional<std::string> Load(const std::string& name);
};
