#include "platform/assets/AssetError.h"

#include "platform/core/Log.h"

namespace platform {

// The base class is initialised before the members, so Format reads the strings before they are
// moved from.
AssetError::AssetError(std::string file, std::string object, std::string field, std::string problem,
                       std::optional<size_t> byte_offset)
    : std::runtime_error(Format(file, object, field, problem, byte_offset)),
      file_(std::move(file)),
      object_(std::move(object)),
      field_(std::move(field)),
      problem_(std::move(problem)),
      offset_(byte_offset) {}

std::string AssetError::Format(const std::string& file, const std::string& object, const std::string& field,
                               const std::string& problem, std::optional<size_t> offset) {
  std::string out = file;
  if (offset) out += ": bad JSON at byte " + std::to_string(*offset);
  if (!object.empty()) out += ": object '" + ShortObjectPath(object) + "'";
  if (!field.empty()) out += (object.empty() ? ": field '" : ", field '") + field + "'";
  out += ": " + problem;
  return out;
}

}  // namespace platform
