/*
 * Looks a text up in the current resource folder and returns it by value, so callers hold a string
 * of their own and not the engine's asset.
 */
#include "services/CTextResource.h"

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

std::optional<std::string> CTextResource::Load(const std::string& name) {
  platform::Resources* resources = platform::Resources::Current();
  if (!resources) {
    platform::Log::DiagError("resource '" + name + "': no resource folder is open");
    return std::nullopt;
  }
  if (const platform::TextAsset* text = resources->LoadText(name)) return text->Text();
  return std::nullopt;
}
