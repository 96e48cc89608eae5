#pragma once
// One game per data folder. Two games on one folder would each keep their own coin total in
// memory and the last to write would win, so the second is told the folder is in use instead.
// The lock is an flock on `discpass.lock` in the folder: the system lets it go when the process
// ends in any way (a kill included), so a crash never leaves the folder locked.
#include <filesystem>
#include <string>

namespace platform {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "discpass.lock";

  // Tries to take the folder at once (never waits).
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // False: another running game has the folder; Problem() says so, naming the folder and process.
  bool Held() const { return held_; }
  // Why the folder could not be taken; also set (with Held() true) when no lock could be made at
  // all (a read-only folder), where the game goes on and its store reports on its own.
  const std::string& Problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  std::string problem_;
};

}  // namespace platform
