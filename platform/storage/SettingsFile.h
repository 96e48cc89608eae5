#pragma once
// The SQLite side of the stored settings: one connection to settings.db, in WAL mode (a reader
// in another process never blocks a write) with synchronous=FULL (a commit that has returned
// survives a power cut, which NORMAL does not promise in WAL mode). Used by SettingsStore: on the
// main thread while the store opens, then only by its writer thread.
//
// What happened is told by status, never guessed: a lock held by someone else is Busy (wait and
// try again; nothing is wrong with the file), only what SQLite itself calls damaged is Damaged.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/storage/SettingsBatch.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

using SettingsValues = std::map<std::string, int, std::less<>>;

class SettingsFile {
 public:
  enum class Status {
    Ok,
    Busy,      // another connection holds a lock; try again later
    Damaged,   // SQLite says it is not a sound database (corrupt, not a database, failed check)
    ReadOnly,  // sound, but it cannot be written
    Foreign,   // a sound database with tables of another program and no settings table
    Failed,    // cannot be opened or written for another reason (no folder, full disk, I/O)
  };
  struct Outcome {
    Status status = Status::Ok;
    std::string problem;  // what SQLite said, for messages
    bool ok() const { return status == Status::Ok; }
  };

  explicit SettingsFile(std::filesystem::path file);
  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  // Opens (creating) the file, checks it, brings a settings table of another layout into the
  // game's own (the old table is kept in the file under another name) and reads every value.
  // `notes` gets one line for each odd thing found and what was done about it. Waits at most
  // `busy_wait_ms` for a lock. On anything but Ok the connection is closed again.
  Outcome Open(int busy_wait_ms, SettingsValues& values, std::vector<std::string>& notes);
  // The operations as one transaction. Busy: nothing was written, try again.
  Outcome Commit(const std::vector<SettingsOp>& ops);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  // How long a statement waits for a lock before it reports Busy.
  void SetBusyWait(int ms);

  // Every key and value that can still be read from a file that cannot be used, whatever the
  // layout of its settings table. Opens it read-only and changes nothing.
  static SettingsValues Salvage(const std::filesystem::path& file);
  // The time now as YYYYMMDD<separator>HHMMSS (UTC), for the names of kept files and tables.
  static std::string TimeStamp(char separator);

  // The columns of a settings table as found: by name when it has a key and a value column,
  // else the first two by position.
  struct Columns {
    std::vector<std::string> names;
    std::vector<std::string> declared;  // "name TYPE", for messages
    int key = -1;
    int value = -1;
    bool by_name = false;
  };

 private:
  Outcome Fail(int rc, std::string problem = {});
  Outcome CheckLayout(SettingsValues& values, std::vector<std::string>& notes);
  Outcome Migrate(const Columns& columns, SettingsValues& values, std::vector<std::string>& notes);
  bool Prepare();
  void TryWal();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* add_ = nullptr;
  sqlite3_stmt* delete_one_ = nullptr;
  sqlite3_stmt* delete_all_ = nullptr;
  bool wal_ = false;
};

}  // namespace platform
