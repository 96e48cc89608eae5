#pragma once
// The line grammar the input-script family of text files shares (input scripts, replays): lines
// of words split on blanks, '#' to the end of a line a comment, blank lines ignored, an editor's
// byte-order mark skipped; numbers written as plain decimals in the "C" locale; odd words quoted
// safely in messages.
#include <charconv>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Space, tab and the other ASCII blanks; explicit, so the meaning of a file never depends on the
// locale (and isspace of a byte above 127 is undefined).
constexpr bool IsScriptBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string_view> SplitScriptWords(std::string_view text);

// Calls `fn(line_number, words)` for every line that holds words once its comment is cut off.
// `ends_in_newline` tells whether the line was ended by '\n' (a file cut short ends without one).
void ForEachScriptLine(std::string_view text,
                       const std::function<void(int line, const std::vector<std::string_view>& words,
                                                bool ends_in_newline)>& fn);

// A word as it stands in the file, made safe for a message: quoted, control and non-ASCII bytes
// escaped, cut short after 40 bytes.
std::string QuotedScriptWord(std::string_view word);

enum class ScriptNumberFault { None, NotANumber, NotFinite, OutOfRange };

// A decimal number with an optional sign, fraction and exponent; the whole word must be it.
ScriptNumberFault ParseScriptNumber(std::string_view word, double& out);
ScriptNumberFault ParseScriptNumber(std::string_view word, float& out);
// "X \"abc\" is not a number" and the like.
std::string ScriptNumberFaultText(std::string_view what, std::string_view word, ScriptNumberFault fault);

}  // namespace platform
