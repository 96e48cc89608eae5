#include "platform/core/Text.h"

#include <charconv>

#include "platform/core/CharConv.h"
#include "platform/core/Log.h"

namespace platform {

std::string VectorText(glm::vec3 v) {
  return "(" + NumberText(v.x) + ", " + NumberText(v.y) + ", " + NumberText(v.z) + ")";
}

std::string VectorText(glm::vec2 v) { return "(" + NumberText(v.x) + ", " + NumberText(v.y) + ")"; }

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  // Surrounding blanks are tolerated, as a typed-in value often has them.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T value{};
  auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}
}  // namespace

int CompareNames(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    char x = Lower(a[i]), y = Lower(b[i]);
    // Compared as unsigned bytes, so UTF-8 bytes sort after ASCII even where char is signed.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int ordinal = a.compare(b);
  return ordinal < 0 ? -1 : (ordinal > 0 ? 1 : 0);
}

std::string ToUpperInvariant(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::optional<int> ParseIntInvariant(std::string_view text) { return ParseWhole<int>(text); }
std::optional<float> ParseFloatInvariant(std::string_view text) { return ParseWhole<float>(text); }
std::optional<double> ParseDoubleInvariant(std::string_view text) { return ParseWhole<double>(text); }

}  // namespace platform
