#pragma once
// The JSON text of an authored file (scene, prefab, project, typed resource) into a document,
// strictly: a key given twice in one object is refused (a plain parser keeps the last one without
// a word, so one of the two values is silently lost), and every fault names the file and, where
// the text shows it, the byte offset and the path of keys that leads to it.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Throws AssetError(file, "", where, problem, byte offset).
nlohmann::json ParseJsonText(std::string_view text, const std::string& file);

}  // namespace platform
