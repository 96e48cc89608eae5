#include "platform/storage/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace {

SettingsStore* current_store = nullptr;

// The one schema; docs/settings-db.md is its public description.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER)";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

int ClampToInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A stored value as an int, whatever SQLite type it ended up with; false for none.
bool ColumnInt(sqlite3_stmt* stmt, int column, int& out) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      out = ClampToInt(sqlite3_column_int64(stmt, column));
      return true;
    case SQLITE_FLOAT: {
      double d = sqlite3_column_double(stmt, column);
      if (d != d) return false;
      d = std::clamp(d, static_cast<double>(std::numeric_limits<int>::min()),
                     static_cast<double>(std::numeric_limits<int>::max()));
      out = static_cast<int>(d);
      return true;
    }
    case SQLITE_TEXT: {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      int n = sqlite3_column_bytes(stmt, column);
      long long v = 0;
      auto [end, ec] = std::from_chars(text, text + n, v);
      if (ec != std::errc() || end != text + n) return false;
      out = ClampToInt(v);
      return true;
    }
    default:
      return false;
  }
}

std::string ColumnKey(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

bool Exec(sqlite3* db, const char* sql, std::string* problem) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    if (problem) *problem = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    return false;
  }
  return true;
}

// Every key and value that can still be read from a damaged file. Two passes: the table itself,
// then the key index, because damage to one often leaves the other readable.
std::map<std::string, int, std::less<>> Salvage(const std::filesystem::path& file) {
  std::map<std::string, int, std::less<>> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  const char* passes[] = {"SELECT key, value FROM settings NOT INDEXED",
                          "SELECT key, value FROM settings INDEXED BY sqlite_autoindex_settings_1 ORDER BY key"};
  for (const char* sql : passes) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        int v = 0;
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL || !ColumnInt(stmt, 1, v)) continue;
        out.emplace(ColumnKey(stmt, 0), v);  // the first pass wins
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return out;
}

std::filesystem::path KeptName(const std::filesystem::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::filesystem::path base = file.string() + ".broken-" + stamp;
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int i = 2; std::filesystem::exists(candidate, ec); ++i) candidate = base.string() + "-" + std::to_string(i);
  return candidate;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  std::string problem;
  if (!OpenHealthy(problem)) Recover(problem);
  Register();
}

SettingsStore::SettingsStore(InMemoryTag) : in_memory_(true) { Register(); }

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  return std::unique_ptr<SettingsStore>(new SettingsStore(InMemoryTag{}));
}

void SettingsStore::Register() {
  previous_ = current_store;
  current_store = this;
}

SettingsStore::~SettingsStore() {
  CloseDb();
  if (current_store == this) current_store = previous_;
}

SettingsStore* SettingsStore::Current() { return current_store; }

void SettingsStore::CloseDb() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_one_);
  sqlite3_finalize(delete_all_);
  upsert_ = delete_one_ = delete_all_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool SettingsStore::OpenHealthy(std::string& problem) {
  values_.clear();
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    CloseDb();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    problem = "the file is read-only";
    CloseDb();
    return false;
  }
  // Every commit reaches the disk before the set returns.
  if (!Exec(db_, "PRAGMA synchronous = FULL", &problem)) {
    CloseDb();
    return false;
  }
  {
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) {
      problem = sqlite3_errmsg(db_);
    } else if (std::string verdict = ColumnKey(check, 0); verdict != "ok") {
      problem = "integrity check failed: " + verdict;
    }
    sqlite3_finalize(check);
    if (!problem.empty()) {
      CloseDb();
      return false;
    }
  }
  if (!Exec(db_, kCreateTable, &problem)) {
    CloseDb();
    return false;
  }
  sqlite3_stmt* all = nullptr;
  rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &all, nullptr);
  if (rc != SQLITE_OK) {
    problem = std::string("the settings table has another layout: ") + sqlite3_errmsg(db_);
    sqlite3_finalize(all);
    CloseDb();
    return false;
  }
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    int v = 0;
    if (sqlite3_column_type(all, 0) != SQLITE_NULL && ColumnInt(all, 1, v)) values_[ColumnKey(all, 0)] = v;
  }
  sqlite3_finalize(all);
  if (rc != SQLITE_DONE) {
    problem = sqlite3_errmsg(db_);
    CloseDb();
    return false;
  }
  if (!Prepare()) {
    problem = sqlite3_errmsg(db_);
    CloseDb();
    return false;
  }
  return true;
}

bool SettingsStore::Prepare() {
  return sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, kDeleteOne, -1, &delete_one_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, kDeleteAll, -1, &delete_all_, nullptr) == SQLITE_OK;
}

void SettingsStore::Recover(const std::string& problem) {
  CloseDb();
  const std::string name = file_.string();
  std::error_code ec;
  const bool existed = std::filesystem::exists(file_, ec);
  std::map<std::string, int, std::less<>> salvaged = existed ? Salvage(file_) : decltype(salvaged){};

  bool moved = !existed;
  if (existed) {
    std::filesystem::path kept = KeptName(file_);
    std::filesystem::rename(file_, kept, ec);
    if (!ec) {
      moved = true;
      kept_as_ = kept;
      // Its journal belongs to it: left behind, SQLite would replay it into the fresh file.
      for (const char* side : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path from = name + side;
        std::error_code side_ec;
        if (std::filesystem::exists(from, side_ec)) std::filesystem::rename(from, kept.string() + side, side_ec);
      }
    }
  }

  std::string fresh_problem;
  bool fresh = moved && OpenHealthy(fresh_problem);
  if (fresh) {
    Exec(db_, "BEGIN", nullptr);
    for (const auto& [key, value] : salvaged) WriteThrough(key, value);
    if (!Exec(db_, "COMMIT", &fresh_problem)) fresh = false;
  }
  const std::string carried = std::to_string(salvaged.size()) + " value" + (salvaged.size() == 1 ? "" : "s");
  if (fresh) {
    values_ = salvaged;
    unwritten_.clear();
    std::string where = existed ? "; kept as '" + kept_as_.string() + "'" : "";
    Log::DiagError("settings database '" + name + "' could not be used (" + problem + ")" + where + "; " + carried +
                   " carried into a fresh store");
    return;
  }
  CloseDb();
  values_ = salvaged;
  unwritten_ = salvaged;
  std::string why = !moved ? "it could not be moved aside (" + ec.message() + "), so it is left untouched"
                           : "no fresh file could be made there (" + fresh_problem + ")";
  Log::DiagError("settings database '" + name + "' could not be used (" + problem + "); " + why + "; " + carried +
                 " read from it; values of this session are kept in memory only");
}

bool SettingsStore::WriteThrough(std::string_view key, int value) {
  if (!db_ || !upsert_) return false;
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(upsert_, 2, value);
  int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc == SQLITE_DONE;
}

bool SettingsStore::WriteGroup(std::span<const Entry> entries, std::string& problem) {
  if (!db_) return false;
  if (!Exec(db_, "BEGIN IMMEDIATE", &problem)) return false;
  bool ok = true;
  for (auto it = unwritten_.begin(); ok && it != unwritten_.end(); ++it) ok = WriteThrough(it->first, it->second);
  for (size_t i = 0; ok && i < entries.size(); ++i) ok = WriteThrough(entries[i].key, entries[i].value);
  if (!ok) problem = sqlite3_errmsg(db_);
  if (ok && Exec(db_, "COMMIT", &problem)) {
    unwritten_.clear();
    return true;
  }
  Exec(db_, "ROLLBACK", nullptr);
  return false;
}

int SettingsStore::GetInt(std::string_view key, int default_value) const {
  auto it = values_.find(key);
  return it == values_.end() ? default_value : it->second;
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool SettingsStore::SetInt(std::string_view key, int value) { return SetInts({{key, value}}); }

bool SettingsStore::SetInts(std::span<const Entry> entries) {
  for (const Entry& e : entries) values_[std::string(e.key)] = e.value;
  if (!db_) return in_memory_;
  std::string problem;
  if (WriteGroup(entries, problem)) return true;
  std::string keys;
  for (const Entry& e : entries) {
    unwritten_[std::string(e.key)] = e.value;
    keys += (keys.empty() ? "'" : ", '") + std::string(e.key) + "'";
  }
  const bool one = entries.size() == 1;
  Log::DiagError("settings database '" + file_.string() + "': writing " + keys + " failed (" + problem + "); the value" +
                 (one ? " is" : "s are") + " kept for this session and written again with the next set");
  return false;
}

void SettingsStore::GetInts(std::span<Entry> entries, int default_value) const {
  for (Entry& e : entries) e.value = GetInt(e.key, default_value);
}

std::vector<std::pair<std::string, int>> SettingsStore::AllEntries() const {
  return {values_.begin(), values_.end()};
}

bool SettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  unwritten_.erase(std::string(key));
  if (!db_) return in_memory_;
  sqlite3_reset(delete_one_);
  sqlite3_bind_text(delete_one_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(delete_one_);
  sqlite3_reset(delete_one_);
  sqlite3_clear_bindings(delete_one_);
  if (rc != SQLITE_DONE) {
    Log::DiagError("settings database '" + file_.string() + "': deleting '" + std::string(key) + "' failed (" +
                   sqlite3_errmsg(db_) + ")");
    return false;
  }
  return true;
}

bool SettingsStore::DeleteAll() {
  values_.clear();
  unwritten_.clear();
  if (!db_) return in_memory_;
  sqlite3_reset(delete_all_);
  int rc = sqlite3_step(delete_all_);
  sqlite3_reset(delete_all_);
  if (rc != SQLITE_DONE) {
    Log::DiagError("settings database '" + file_.string() + "': deleting every key failed (" +
                   sqlite3_errmsg(db_) + ")");
    return false;
  }
  return true;
}

}  // namespace platform
