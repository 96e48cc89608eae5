#pragma once
// Text rules that must not depend on the machine's locale: vector text, name collation,
// upper-casing and number parsing.
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

// "(x, y, z)" with each component in the shortest text that reads back the same.
std::string VectorText(glm::vec3 v);
std::string VectorText(glm::vec2 v);

// The default comparison of names: ASCII case-insensitive first, then ordinal, so "Level10" sorts
// before "Level2" and "apple" before "Banana". Negative, zero or positive.
int CompareNames(std::string_view a, std::string_view b);
inline bool NameLess(std::string_view a, std::string_view b) { return CompareNames(a, b) < 0; }

// Upper case of the ASCII letters; other bytes (UTF-8 included) are kept.
std::string ToUpperInvariant(std::string_view text);

// Whole-text parses with '.' as the decimal point; nullopt on anything else.
std::optional<int> ParseIntInvariant(std::string_view text);
std::optional<float> ParseFloatInvariant(std::string_view text);
std::optional<double> ParseDoubleInvariant(std::string_view text);

}  // namespace platform
