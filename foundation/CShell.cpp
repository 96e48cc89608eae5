/*
 * Cuts a command at spaces by index. A run of spaces yields no empty word: "  a  b " gives "a" and
 * "b".
 */
#include "foundation/CShell.h"

#include <string>
#include <vector>

void CShell::ProcessShellCommand(std::string_view str) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < str.size()) {
    while (i < str.size() && str[i] == ' ') ++i;
    const size_t start = i;
    while (i < str.size() && str[i] != ' ') ++i;
    if (i > start) words.emplace_back(str.substr(start, i - start));
  }
  // No command matches any word list yet.
}
