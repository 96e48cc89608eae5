#include "platform/core/ScriptLines.h"

#include <fmt/format.h>

#include <cmath>
#include <system_error>

#include "platform/core/CharConv.h"

namespace platform {

std::vector<std::string_view> SplitScriptWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsScriptBlank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsScriptBlank(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

void ForEachScriptLine(std::string_view text,
                       const std::function<void(int, const std::vector<std::string_view>&, bool)>& fn) {
  // A byte-order mark from an editor is not part of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int line = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    // A line ends at "\n", "\r\n" or a lone "\r" (old Mac files), so each counts as one line.
    size_t eol = text.find_first_of("\r\n", pos);
    const bool newline = eol != std::string_view::npos;
    if (!newline) eol = text.size();
    std::string_view content = text.substr(pos, eol - pos);
    pos = eol + 1;
    if (newline && text[eol] == '\r' && eol + 1 < text.size() && text[eol + 1] == '\n') ++pos;
    ++line;
    content = content.substr(0, content.find('#'));
    std::vector<std::string_view> words = SplitScriptWords(content);
    if (!words.empty()) fn(line, words, newline);
  }
}

std::string QuotedScriptWord(std::string_view word) {
  constexpr size_t kShown = 40;
  std::string out = "\"";
  for (size_t i = 0; i < word.size() && i < kShown; ++i) {
    auto c = static_cast<unsigned char>(word[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("\\x{:02x}", c);
    }
  }
  if (word.size() > kShown) out += "...";
  out += '"';
  return out;
}

namespace {

template <class T>
ScriptNumberFault ParseNumberAs(std::string_view word, T& out) {
  std::string_view text = word;
  // from_chars takes no '+'; a leading plus before the number is still plain arithmetic.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  auto [ptr, ec] = FromChars(text.data(), end, out);
  if (ec == std::errc::result_out_of_range) return ScriptNumberFault::OutOfRange;
  if (ec != std::errc{} || ptr != end) return ScriptNumberFault::NotANumber;
  if (!std::isfinite(out)) return ScriptNumberFault::NotFinite;
  return ScriptNumberFault::None;
}

}  // namespace

ScriptNumberFault ParseScriptNumber(std::string_view word, double& out) { return ParseNumberAs(word, out); }
// Read as a float directly: a float written in its shortest form reads back as the same float.
ScriptNumberFault ParseScriptNumber(std::string_view word, float& out) { return ParseNumberAs(word, out); }

std::string ScriptNumberFaultText(std::string_view what, std::string_view word, ScriptNumberFault fault) {
  switch (fault) {
    case ScriptNumberFault::NotANumber: return fmt::format("{} {} is not a number", what, QuotedScriptWord(word));
    case ScriptNumberFault::NotFinite: return fmt::format("{} {} is not a finite number", what, QuotedScriptWord(word));
    case ScriptNumberFault::OutOfRange: return fmt::format("{} {} is out of range", what, QuotedScriptWord(word));
    case ScriptNumberFault::None: break;
  }
  return {};
}

}  // namespace platform
