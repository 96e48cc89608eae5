#include "platform/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kFileName;
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    held_ = true;
    problem_ = "data folder '" + folder.string() + "' cannot be locked (" + std::strerror(errno) +
               "): nothing keeps a second game from using it";
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    char text[32] = {};
    const ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
    std::string owner = n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
    while (!owner.empty() && (owner.back() == '\n' || owner.back() == ' ')) owner.pop_back();
    ::close(fd_);
    fd_ = -1;
    if (err == EWOULDBLOCK) {
      problem_ = "data folder '" + folder.string() + "' is in use by another running game" +
                 (owner.empty() ? std::string() : " (process " + owner + ")") +
                 "; one game at a time may use a data folder: close the other one, or give this one "
                 "another folder with --data-dir";
    } else {
      held_ = true;
      problem_ = "data folder '" + folder.string() + "' cannot be locked (" + std::strerror(err) +
                 "): nothing keeps a second game from using it";
    }
    return;
  }
  held_ = true;
  // Who holds it, for the message the next one gets.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
  }
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
