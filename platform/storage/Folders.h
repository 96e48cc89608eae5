#pragma once
// The two folders the game reads and writes: the writable data folder (stored settings, XML object
// files, analytics) and the read-only packaged folder (assets/). A relative path handed to the
// framework never leaves its folder: ".." parts and absolute paths are refused with a message on
// the diagnostics log. Absolute paths given on purpose go through the plain file functions.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Why a relative path was refused; empty when it is fine.
std::string RelativePathProblem(std::string_view relative);

class Folders {
 public:
  // `data_dir` empty: DefaultDataFolder(). `assets_dir` empty: "assets". The data folder is
  // created when missing (a failure is reported and later writes fail with their own message).
  Folders(std::filesystem::path data_dir, std::filesystem::path assets_dir);
  ~Folders();
  Folders(const Folders&) = delete;
  Folders& operator=(const Folders&) = delete;

  // The last constructed and still alive, or nullptr.
  static Folders* Current();

  // Where a game's stored settings go when no folder is named. On Linux (not Android) the XDG
  // place: $XDG_DATA_HOME/<app>, else $HOME/.local/share/<app>; elsewhere SDL's per-user folder
  // (SDL_GetPrefPath: %APPDATA%\<org>\<app>, ~/Library/Application Support/<org>/<app>, the
  // app's internal storage on Android). ./<app>-data when none of that is there.
  static std::filesystem::path DefaultDataFolder(std::string_view app = "discpass", std::string_view org = "");
  // The folder of the running program (SDL_GetBasePath), with a trailing separator; empty when
  // the platform cannot tell.
  static std::filesystem::path ExecutableFolder();

  const std::filesystem::path& Data() const { return data_; }
  const std::filesystem::path& Assets() const { return assets_; }
  // The folders as text, as they are joined in messages ("<folder>/<relative>").
  std::string DataText() const { return data_.string(); }
  std::string AssetsText() const { return assets_.string(); }

  // `folder + "/" + relative`, or nothing (reported) when `relative` would leave the folder.
  std::optional<std::filesystem::path> DataFile(std::string_view relative) const;
  std::optional<std::filesystem::path> AssetFile(std::string_view relative) const;

  // The same check for any folder; `what` names the folder in the message ("data folder").
  static std::optional<std::filesystem::path> Inside(const std::filesystem::path& folder, std::string_view relative,
                                                     std::string_view what);

 private:
  std::filesystem::path data_;
  std::filesystem::path assets_;
  Folders* previous_ = nullptr;
};

// Plain file access at a path taken as given.
namespace Files {
// The largest file the game reads (assets, object files): a reference to a huge file or to a
// device must end in a message, not in memory running out.
inline constexpr size_t kMaxReadBytes = size_t{64} << 20;

bool Exists(const std::filesystem::path& path);
// The whole file, or nothing when it cannot be read, is not a regular file (a device, a pipe, a
// folder) or is larger than `max_bytes`; `problem` then says which, naming the file and the limit.
std::optional<std::string> Read(const std::filesystem::path& path, std::string* problem = nullptr,
                                size_t max_bytes = kMaxReadBytes);
// "64 MiB", for messages.
std::string SizeText(size_t bytes);
// Replaces the file with `bytes` so that it is never seen half-written: the bytes go to a
// temporary file in the same folder, reach the disk (fsync), and the temporary file is renamed
// over the old one; then the folder's entry is made durable too (without that a rename may not
// survive a power cut). A failure at any step leaves the old file as it was (and no temporary file
// behind); false (reported). The new file keeps the old one's permissions. Every file the game
// writes for keeps goes through it.
bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same: there is no other way to write a file here.
inline bool Write(const std::filesystem::path& path, std::string_view bytes) { return WriteAtomically(path, bytes); }
}  // namespace Files

}  // namespace platform
