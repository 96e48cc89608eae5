#include "app/CommandLineLimits.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/CharConv.h"

namespace game {
namespace {

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool WritableDir(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

CLI::Validator FrameCount() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        long long n = -1;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (!AllDigits(text) || ec != std::errc() || end != text.data() + text.size() || n > kMaxFrames)
          return "'" + text + "' is not a whole number of frames from 0 to " + std::to_string(kMaxFrames);
        return {};
      },
      "0.." + std::to_string(kMaxFrames), "FRAMES");
}

CLI::Validator FixedStep() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double s = 0.0;
        auto [end, ec] = platform::FromChars(text.data(), text.data() + text.size(), s);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(s) || s < 0.0001 || s > 1.0)
          return "'" + text + "' is not a step in seconds from 0.0001 to 1";
        return {};
      },
      "0.0001..1", "STEP");
}

CLI::Validator Seed() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        uint64_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (!AllDigits(text) || ec != std::errc() || end != text.data() + text.size())
          return "'" + text + "' is not a seed: a whole number from 0 to 18446744073709551615";
        return {};
      },
      "0..2^64-1", "SEED");
}

CLI::Validator WritableFile() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::filesystem::path p(text);
        std::error_code ec;
        if (text.empty()) return "no file given";
        if (std::filesystem::is_directory(p, ec)) return "'" + text + "' is a folder, not a file";
        const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
        if (!std::filesystem::is_directory(dir, ec)) return "'" + text + "' cannot be written: no folder '" + dir.string() + "'";
        if (!WritableDir(dir) || (std::filesystem::exists(p, ec) && ::access(p.c_str(), W_OK) != 0))
          return "'" + text + "' cannot be written: permission denied";
        return {};
      },
      "FILE", "WRITABLE");
}

CLI::Validator WritableFolder() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (text.empty()) return "no folder given";
        std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(text));
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) {
          if (!std::filesystem::is_directory(p, ec)) return "'" + text + "' is a file, not a folder";
          if (!WritableDir(p)) return "folder '" + text + "' cannot be written: permission denied";
          return {};
        }
        for (p = p.parent_path(); !p.empty() && !std::filesystem::exists(p, ec); p = p.parent_path()) {
          if (p == p.root_path()) break;
        }
        if (!WritableDir(p)) return "folder '" + text + "' cannot be made: '" + p.string() + "' is not a writable folder";
        return {};
      },
      "DIR", "WRITABLE_FOLDER");
}

}  // namespace game
