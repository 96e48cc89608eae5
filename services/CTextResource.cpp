#include "services/CTextResource.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/storage/Folders.h"

std::optional<std::string> CTextResource::Load(const std::string& name) {
  const platform::Folders* folders = platform::Folders::Current();
  const std::filesystem::path assets = folders ? folders->Assets() : std::filesystem::path("assets");
  for (const char* ext : {".xml", ".txt", ""}) {
    std::optional<std::filesystem::path> file =
        platform::Folders::Inside(assets / "Resources", name + ext, "resource folder");
    if (!file) return std::nullopt;  // refused, and reported by the check
    if (platform::Files::Exists(*file)) {
      if (std::optional<std::string> text = platform::Files::Read(*file)) return text;
      platform::Log::DiagError("resource '" + name + "': " + file->string() + " cannot be read");
      return std::nullopt;
    }
  }
  return std::nullopt;
}
