#include "platform/storage/Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    if (part == "..") return "'..' would leave the folder";
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return {};
}

Folders::Folders(std::filesystem::path data_dir, std::filesystem::path assets_dir)
    : data_(data_dir.empty() ? DefaultDataFolder() : std::move(data_dir)),
      assets_(assets_dir.empty() ? std::filesystem::path("assets") : std::move(assets_dir)) {
  std::error_code ec;
  std::filesystem::create_directories(data_, ec);
  if (ec) Log::DiagError("data folder '" + data_.string() + "' cannot be created: " + ec.message());
  previous_ = current_folders;
  current_folders = this;
}

Folders::~Folders() {
  if (current_folders == this) current_folders = previous_;
}

Folders* Folders::Current() { return current_folders; }

std::filesystem::path Folders::DefaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "discpass";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".local/share/discpass";
  return std::filesystem::path("discpass-data");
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
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> Read(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::string out;
  char buffer[16384];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return out;
}

bool Write(const std::filesystem::path& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    Log::DiagError("file '" + path.string() + "' cannot be written: " + std::strerror(errno));
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) Log::DiagError("file '" + path.string() + "' was not written completely");
  return ok;
}

bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string temp = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  auto fail = [&](const char* step, int err, bool remove_temp) {
    if (remove_temp) ::unlink(temp.c_str());
    Log::DiagError("file '" + path.string() + "' cannot be written (" + step + ": " + std::strerror(err) +
                   "); the old file is kept as it was");
    return false;
  };
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail("creating a temporary file beside it", errno, false);
  // The new file keeps the old one's permissions (mkstemp makes it private).
  struct stat old_stat {};
  mode_t mode = ::stat(path.c_str(), &old_stat) == 0 ? (old_stat.st_mode & 07777) : 0644;
  ::fchmod(fd, mode);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : EIO;
      ::close(fd);
      return fail("writing", err, true);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return fail("flushing to disk", err, true);
  }
  if (::close(fd) != 0) return fail("closing", errno, true);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("renaming over the old file", errno, true);
  // The rename itself is durable only once the folder is.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace Files
}  // namespace platform
