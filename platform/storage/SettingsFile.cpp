#include "platform/storage/SettingsFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/core/CharConv.h"

namespace platform {
namespace {

// The one schema; docs/settings-db.md is its public description.
constexpr const char* kCreateTable = "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER)";
constexpr const char* kSet =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// The sum is made by the file, inside the transaction, so a second writer's coins are kept.
constexpr const char* kAdd =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
    "MAX(-2147483648, MIN(2147483647, CAST(COALESCE(value, 0) AS INTEGER) + excluded.value))";
constexpr const char* kDeleteOne = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

int ClampToInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ClampToInt(double d) {
  d = std::clamp(d, static_cast<double>(std::numeric_limits<int>::min()),
                 static_cast<double>(std::numeric_limits<int>::max()));
  return static_cast<int>(d);
}

// A stored value as an int, whatever SQLite type it ended up with; false for none.
bool ColumnInt(sqlite3_stmt* stmt, int column, int& out) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      out = ClampToInt(static_cast<long long>(sqlite3_column_int64(stmt, column)));
      return true;
    case SQLITE_FLOAT: {
      double d = sqlite3_column_double(stmt, column);
      if (std::isnan(d)) return false;
      out = ClampToInt(d);
      return true;
    }
    case SQLITE_TEXT: {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      const char* end = text + sqlite3_column_bytes(stmt, column);
      while (text < end && (*text == ' ' || *text == '\t')) ++text;
      while (end > text && (end[-1] == ' ' || end[-1] == '\t')) --end;
      long long v = 0;
      auto [stop, ec] = std::from_chars(text, end, v);
      if (ec == std::errc() && stop == end) {
        out = ClampToInt(v);
        return true;
      }
      if (ec == std::errc::result_out_of_range) {
        out = *text == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        return true;
      }
      double d = 0.0;
      auto [dstop, dec] = FromChars(text, end, d);
      if (dec != std::errc() || dstop != end || std::isnan(d)) return false;
      out = ClampToInt(d);
      return true;
    }
    default:
      return false;
  }
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Rows of `sql` into `values`; the first value of a key is kept (a damaged or foreign table may
// hold a key twice).
void ReadRows(sqlite3* db, const char* sql, int key_col, int value_col, SettingsValues& values) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      int v = 0;
      if (key_col >= sqlite3_column_count(stmt) || value_col >= sqlite3_column_count(stmt)) break;
      if (sqlite3_column_type(stmt, key_col) == SQLITE_NULL || !ColumnInt(stmt, value_col, v)) continue;
      values.emplace(ColumnText(stmt, key_col), v);
    }
  }
  sqlite3_finalize(stmt);
}


// The columns of the settings table; by name when it has a key and a value column, else the
// first two by position.
SettingsFile::Columns SettingsColumns(sqlite3* db, int& rc) {
  SettingsFile::Columns c;
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info('settings')", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::string name = ColumnText(stmt, 0);
      std::string type = ColumnText(stmt, 1);
      if (SameName(name, "key") && c.key < 0) c.key = static_cast<int>(c.names.size());
      if (SameName(name, "value") && c.value < 0) c.value = static_cast<int>(c.names.size());
      c.declared.push_back(type.empty() ? name : name + " " + type);
      c.names.push_back(std::move(name));
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  c.by_name = c.key >= 0 && c.value >= 0;
  if (!c.by_name) {
    c.key = c.names.size() >= 2 ? 0 : -1;
    c.value = c.names.size() >= 2 ? 1 : -1;
  }
  return c;
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path file) : file_(std::move(file)) {}

SettingsFile::~SettingsFile() { Close(); }

void SettingsFile::Close() {
  for (sqlite3_stmt** s : {&set_, &add_, &delete_one_, &delete_all_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  wal_ = false;
}

void SettingsFile::SetBusyWait(int ms) {
  if (db_) sqlite3_busy_timeout(db_, ms);
}

SettingsFile::Outcome SettingsFile::Fail(int rc, std::string problem) {
  if (problem.empty()) problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  Status status = Status::Failed;
  if (IsBusy(rc)) status = Status::Busy;
  else if (IsDamage(rc)) status = Status::Damaged;
  else if ((rc & 0xff) == SQLITE_READONLY) status = Status::ReadOnly;
  Close();
  return {status, std::move(problem)};
}

void SettingsFile::TryWal() {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    wal_ = SameName(ColumnText(stmt, 0), "wal");
  sqlite3_finalize(stmt);
}

SettingsFile::Outcome SettingsFile::Open(int busy_wait_ms, SettingsValues& values, std::vector<std::string>& notes) {
  Close();
  values.clear();
  std::error_code ec;
  const bool was_empty = std::filesystem::is_regular_file(file_, ec) && std::filesystem::file_size(file_, ec) == 0;
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busy_wait_ms);
  if (sqlite3_db_readonly(db_, "main") == 1) return Fail(SQLITE_READONLY, "the file is read-only");

  // Reading first: it tells a lock from damage before anything is changed.
  {
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : std::string();
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Fail(rc);
    if (verdict != "ok") return Fail(SQLITE_CORRUPT, "integrity check failed: " + verdict);
  }
  // A reader of the old journal mode may hold the file; the writer tries again later.
  TryWal();
  if ((rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) return Fail(rc);
  if (was_empty) notes.push_back("it was an empty file (0 bytes): the store is made in it");

  Outcome layout = CheckLayout(values, notes);
  if (!layout.ok()) return layout;
  if (!Prepare()) return Fail(sqlite3_errcode(db_));
  return {};
}

SettingsFile::Outcome SettingsFile::CheckLayout(SettingsValues& values, std::vector<std::string>& notes) {
  std::vector<std::string> tables;
  bool has_settings = false;
  {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(
        db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
        -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string name = ColumnText(stmt, 0);
        if (SameName(name, "settings")) has_settings = true;
        else if (name.rfind("settings_old_", 0) != 0) tables.push_back(std::move(name));
      }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Fail(rc);
  }
  if (!has_settings) {
    if (!tables.empty()) {
      Close();
      return {Status::Foreign, "it holds no settings table but tables of another program (" + Joined(tables) + ")"};
    }
    int rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
    return {};
  }
  if (!tables.empty())
    notes.push_back("it also holds tables that are not the game's (" + Joined(tables) + "); they are left as they are");

  int rc = SQLITE_OK;
  SettingsFile::Columns c = SettingsColumns(db_, rc);
  if (rc != SQLITE_OK) return Fail(rc);
  const bool two_named = c.names.size() == 2 && SameName(c.names[c.key], "key") && SameName(c.names[c.value], "value");
  bool unique_key = false;
  if (two_named) {
    // ON CONFLICT(key) only compiles when the key is unique.
    sqlite3_stmt* probe = nullptr;
    unique_key = sqlite3_prepare_v2(db_, kSet, -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
  }
  if (two_named && unique_key) {
    if (c.key != 0)
      notes.push_back("its settings table has the columns in another order (" + Joined(c.names) +
                      "); they are read and written by name");
    ReadRows(db_, "SELECT * FROM settings", c.key, c.value, values);
    return {};
  }
  return Migrate(c, values, notes);
}

SettingsFile::Outcome SettingsFile::Migrate(const Columns& c, SettingsValues& values, std::vector<std::string>& notes) {
  if (c.key >= 0) ReadRows(db_, "SELECT * FROM settings", c.key, c.value, values);
  std::string kept = "settings_old_" + TimeStamp('_');
  for (int i = 2;; ++i) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, kept.c_str(), -1, SQLITE_TRANSIENT);
    const bool taken = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    if (!taken) break;
    kept = "settings_old_" + TimeStamp('_') + "_" + std::to_string(i);
  }
  // The kept name is made of digits, letters and '_' only, so it is safe inside the statement.
  const std::string rename = "ALTER TABLE settings RENAME TO \"" + kept + "\"";
  int rc = sqlite3_exec(db_, "PRAGMA legacy_alter_table = ON; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(rc);
  auto undo = [&](int code) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return Fail(code);
  };
  if ((rc = sqlite3_exec(db_, rename.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return undo(rc);
  if ((rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) return undo(rc);
  sqlite3_stmt* insert = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, kSet, -1, &insert, nullptr)) != SQLITE_OK) return undo(rc);
  for (const auto& [key, value] : values) {
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 2, value);
    rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    if (rc != SQLITE_DONE) {
      sqlite3_finalize(insert);
      return undo(rc);
    }
  }
  sqlite3_finalize(insert);
  if ((rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) return undo(rc);
  sqlite3_exec(db_, "PRAGMA legacy_alter_table = OFF", nullptr, nullptr, nullptr);

  std::string how;
  if (c.key < 0) {
    how = "it has fewer than two columns, so no value could be read";
  } else {
    how = std::to_string(values.size()) + " value" + (values.size() == 1 ? "" : "s") + " carried" +
          (c.by_name ? " by column name" : " by column position (" + c.names[c.key] + " as the key, " +
                                               c.names[c.value] + " as the value)");
  }
  notes.push_back("its settings table had another layout (" + Joined(c.declared) + "): " + how +
                  " into a fresh settings table; the old table is kept in the file as " + kept);
  return {};
}

bool SettingsFile::Prepare() {
  return sqlite3_prepare_v2(db_, kSet, -1, &set_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, kAdd, -1, &add_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, kDeleteOne, -1, &delete_one_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, kDeleteAll, -1, &delete_all_, nullptr) == SQLITE_OK;
}

SettingsFile::Outcome SettingsFile::Commit(const std::vector<SettingsOp>& ops) {
  if (!db_) return {Status::Failed, "the file is not open"};
  if (!wal_) TryWal();
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return {IsBusy(rc) ? Status::Busy : IsDamage(rc) ? Status::Damaged : Status::Failed,
                               sqlite3_errmsg(db_)};
  for (const SettingsOp& op : ops) {
    sqlite3_stmt* stmt = nullptr;
    switch (op.kind) {
      case SettingsOp::Kind::Set: stmt = set_; break;
      case SettingsOp::Kind::Add: stmt = add_; break;
      case SettingsOp::Kind::Delete: stmt = delete_one_; break;
      case SettingsOp::Kind::DeleteAll: stmt = delete_all_; break;
    }
    if (op.kind != SettingsOp::Kind::DeleteAll)
      sqlite3_bind_text(stmt, 1, op.key.data(), static_cast<int>(op.key.size()), SQLITE_TRANSIENT);
    if (op.kind == SettingsOp::Kind::Set || op.kind == SettingsOp::Kind::Add) sqlite3_bind_int64(stmt, 2, op.value);
    rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) break;
  }
  if (rc == SQLITE_DONE || ops.empty()) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Outcome out{IsBusy(rc) ? Status::Busy : IsDamage(rc) ? Status::Damaged : Status::Failed, sqlite3_errmsg(db_)};
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return out;
  }
  return {};
}

SettingsValues SettingsFile::Salvage(const std::filesystem::path& file) {
  SettingsValues out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  int rc = SQLITE_OK;
  SettingsFile::Columns c = SettingsColumns(db, rc);
  if (c.key >= 0) {
    // Two passes: the table itself, then its key index, because damage to one often leaves the
    // other readable. The first pass wins.
    ReadRows(db, "SELECT * FROM settings NOT INDEXED", c.key, c.value, out);
    if (c.key == 0 && c.value == 1)
      ReadRows(db, "SELECT key, value FROM settings INDEXED BY sqlite_autoindex_settings_1 ORDER BY key", 0, 1, out);
  }
  sqlite3_close(db);
  return out;
}

std::string SettingsFile::TimeStamp(char separator) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &tm);
  stamp[8] = separator;
  return stamp;
}

}  // namespace platform
