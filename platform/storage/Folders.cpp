#include "platform/storage/Folders.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {
namespace {
Folders* current_folders = nullptr;
}

std::string RelativePathProblem(std::string_view relative) {
  if (relative.empty()) return "the path is empty";
  if (relative.front() == '/') return "absolute paths are not accepted here";
  std::string_view rest = relative;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    // Compares whole parts, so "a/../b" is refused at its second part while "a..b" passes.
    if (part == "..") return "'..' would leave the folder";
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return {};
}

Folders::Folders(std::filesystem::path data_dir, std::filesystem::path assets_dir)
    : data_(data_dir.empty() ? DefaultDataFolder() : std::move(data_dir)),
      assets_(assets_dir.empty() ? std::filesystem::path("assets") : std::move(assets_dir)) {
  std::error_code ec;
  // The error_code overload reports failure through ec instead of throwing, so construction goes
  // on.
  std::filesystem::create_directories(data_, ec);
  if (ec) Log::DiagError("data folder '" + data_.string() + "' cannot be created: " + ec.message());
  previous_ = current_folders;
  current_folders = this;
}

Folders::~Folders() {
  // If B is made while A is current, destroying B makes A current again.
  if (current_folders == this) current_folders = previous_;
}

Folders* Folders::Current() { return current_folders; }

std::filesystem::path Folders::DefaultDataFolder(std::string_view app, std::string_view org) {
  const std::string name(app);
#if defined(__linux__) && !defined(__ANDROID__)
  (void)org;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / name;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".local/share" / name;
#else
  const std::string organization(org);
  if (char* pref = SDL_GetPrefPath(organization.c_str(), name.c_str())) {
    std::filesystem::path folder(reinterpret_cast<const char8_t*>(pref));  // UTF-8 (u8path is deprecated in C++20)
    SDL_free(pref);
    return folder;
  }
#endif
  return std::filesystem::path(name + "-data");
}

std::filesystem::path Folders::ExecutableFolder() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return {};
  std::filesystem::path folder(reinterpret_cast<const char8_t*>(base));  // UTF-8
  SDL_free(base);
  return folder;
}

std::optional<std::filesystem::path> Folders::Inside(const std::filesystem::path& folder, std::string_view relative,
                                                     std::string_view what) {
  std::string problem = RelativePathProblem(relative);
  if (!problem.empty()) {
    Log::DiagError("path '" + std::string(relative) + "' refused in the " + std::string(what) + " '" +
                   folder.string() + "': " + problem);
    return std::nullopt;
  }
  return std::filesystem::path(folder.string() + "/" + std::string(relative));
}

std::optional<std::filesystem::path> Folders::DataFile(std::string_view relative) const {
  return Inside(data_, relative, "data folder");
}

std::optional<std::filesystem::path> Folders::AssetFile(std::string_view relative) const {
  return Inside(assets_, relative, "assets folder");
}

namespace Files {

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  // False for a directory as well as for a missing file; with ec passed, a failed lookup gives
  // false rather than an exception.
  return std::filesystem::is_regular_file(path, ec);
}

std::string SizeText(size_t bytes) {
  if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (size_t{1} << 10) && bytes % (size_t{1} << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

#if !(defined(__unix__) || defined(__APPLE__))
// Where there is no POSIX (Windows): the same checks through the standard library (by name, so a
// file may change between the check and the read; the read still stops at the limit).
std::optional<std::string> Read(const std::filesystem::path& path, std::string* problem, size_t max_bytes) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (problem) *problem = "'" + path.string() + "' " + why;
    return std::nullopt;
  };
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return fail("is a folder, not a file");
  if (!std::filesystem::exists(path, ec)) return fail("cannot be read: no such file");
  if (!std::filesystem::is_regular_file(path, ec)) return fail("is not a regular file (a device or a pipe); not read");
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > max_bytes)
    return fail("is " + std::to_string(size) + " bytes, over the limit of " + SizeText(max_bytes) + "; not read");
  std::FILE* f = std::fopen(path.string().c_str(), "rb");
  if (f == nullptr) return fail(std::string("cannot be read: ") + std::strerror(errno));
  std::string out;
  char buffer[16384];
  size_t n;
  while (out.size() <= max_bytes && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return fail("cannot be read");
  if (out.size() > max_bytes) return fail("grew over the limit of " + SizeText(max_bytes) + " while it was read; not read");
  return out;
}

// Where there is no POSIX (Windows): the same steps through the standard library, whose rename
// replaces the old file; the flush to disk is the system's.
bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::filesystem::path temp = folder / ("." + path.filename().string() + ".tmp");
  {
    std::FILE* f = std::fopen(temp.string().c_str(), "wb");
    bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f != nullptr) ok = std::fclose(f) == 0 && ok;
    if (!ok) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      Log::DiagError("file '" + path.string() +
                     "' cannot be written (writing a temporary file beside it); the old file is kept as it was");
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    Log::DiagError("file '" + path.string() +
                   "' cannot be written (renaming over the old file); the old file is kept as it was");
    return false;
  }
  return true;
}
#endif

}  // namespace Files
}  // namespace platform
