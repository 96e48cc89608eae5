#pragma once
// Reading authored values from JSON into reflected fields (the core's field visitors). One
// visitor serves scene files, prefab overrides and typed resource files.
//
// Values: numbers (integers must be whole and fit their field), bools, strings, enumerations by
// registered name (EnumNames) or number, Vec2/Vec3 as [x, y(, z)] or {"x":…}, Rgba as [r, g, b, a],
// {"r":…} or "#RRGGBB" / "#RRGGBBAA", rotations as Euler degrees [x, y, z] or {"x","y","z","w"},
// lists as arrays, nested records as objects (or {"$include": "file.json"} to take the record
// from a file of its own), references as null or an object the caller's
// resolver understands. A key that names no field is an error, and so is a value of the wrong
// kind; fields not given keep their values.
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetError.h"
#include "platform/core/Reflection.h"

namespace platform {

struct JsonFieldContext {
  // The component or resource type whose fields are read (for enumeration names).
  std::string owner_type;
  // Points `ref` at what `spec` (a JSON object) names; throws FieldError{field, problem} with the
  // `field` path it is given when it cannot.
  std::function<void(const nlohmann::json& spec, RefBase& ref, const std::string& field)> resolve;
  // The parsed file a record names with {"$include": path}; kept alive by the caller. Throws
  // FieldError when it cannot be had.
  std::function<const nlohmann::json&(const std::string& path, const std::string& field)> include;
  // When set, a fault in one field is handed to it and the reading goes on with the next field
  // (the level check lists every fault); unset, the first fault is thrown.
  std::function<void(const FieldError& fault)> report;
};

// Reads `fields` (a JSON object) into what `walk` visits. Throws FieldError.
void ReadJsonFields(const nlohmann::json& fields, const std::function<void(FieldVisitor&)>& walk,
                    const JsonFieldContext& context);

// The value kinds on their own (transforms use them). Each throws FieldError{field, …}.
glm::vec3 JsonVec3(const nlohmann::json& j, const std::string& field);
glm::quat JsonRotation(const nlohmann::json& j, const std::string& field);
// "a string", "a number"… for messages.
std::string JsonKind(const nlohmann::json& j);

}  // namespace platform
