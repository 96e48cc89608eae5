// The POSIX side of Files::Read and Files::WriteAtomically (Folders.h): Linux, Android, macOS and iOS. The one place
// the storage layer calls the system's file functions directly, for the flushes to disk the
// standard library cannot ask for. Elsewhere Folders.cpp has the standard library's version.
#include "platform/storage/Folders.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/Log.h"

namespace platform::Files {

std::optional<std::string> Read(const std::filesystem::path& path, std::string* problem, size_t max_bytes) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (problem) *problem = "'" + path.string() + "' " + why;
    return std::nullopt;
  };
  // Non-blocking, so naming a pipe cannot hang the open; the checks below are made on what was
  // opened, not on the name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file (a device or a pipe); not read");
  }
  if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
    ::close(fd);
    return fail("is " + std::to_string(st.st_size) + " bytes, over the limit of " + SizeText(max_bytes) + "; not read");
  }
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buffer[16384];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return fail(std::string("cannot be read: ") + std::strerror(err));
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
    if (out.size() > max_bytes) {
      // It grew while being read.
      ::close(fd);
      return fail("grew over the limit of " + SizeText(max_bytes) + " while it was read; not read");
    }
  }
  ::close(fd);
  return out;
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

}  // namespace platform::Files
#endif
