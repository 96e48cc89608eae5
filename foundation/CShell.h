#pragma once
// A command-line hook: splits a command into words. No commands are defined yet, so nothing runs.
#include <string_view>

class CShell {
 public:
  void ProcessShellCommand(std::string_view str);
};
