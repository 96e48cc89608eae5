#include "platform/storage/SettingsStore.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"

namespace platform {
namespace {

SettingsStore* current_store = nullptr;

#if (defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)) || defined(DP_SETTINGS_INLINE_WRITER)
// The browser build has one thread: changes are committed inside the call that makes them (its
// files live in memory and are synced to IndexedDB after each commit, so no disk is waited on).
// DP_SETTINGS_INLINE_WRITER builds the same on the desktop, so a test can try it with real locks.
constexpr bool kWriterThread = false;
#else
constexpr bool kWriterThread = true;
#endif

std::filesystem::path KeptName(const std::filesystem::path& file, std::string_view why) {
  std::filesystem::path base = file.string() + "." + std::string(why) + "-" + SettingsFile::TimeStamp('-');
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int i = 2; std::filesystem::exists(candidate, ec); ++i) candidate = base.string() + "-" + std::to_string(i);
  return candidate;
}

std::string Count(size_t n, std::string_view what) {
  return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

}  // namespace

// The writer thread and what it shares with the main thread. The connection belongs to the
// thread once it runs; the main thread only queues changes and takes in reports. Where there are
// no threads (the browser) the game thread makes the same tries itself.
struct SettingsStore::Writer {
  struct Pending {
    uint64_t seq;
    std::vector<SettingsOp> ops;
  };
  struct Report {
    LogLevel level;
    std::string text;
  };

  std::filesystem::path path;
  std::unique_ptr<SettingsFile> file;
  std::mutex m;
  std::condition_variable wake;  // work, a flush, or the end
  std::condition_variable done;  // a commit, or the writer gave up
  std::deque<Pending> queue;
  uint64_t committed = 0;
  bool need_load = false;  // the file was locked at start: read it before writing
  bool urgent = false;     // a flush waits: no back-off
  bool stop = false;
  bool dead = false;       // the file became unusable: changes stay in memory
  std::vector<Report> reports;
  std::unique_ptr<SettingsValues> loaded;  // the stored values, once a start-up lock is gone
  std::thread thread;

  void Say(LogLevel level, std::string text) { reports.push_back({level, std::move(text)}); }
  std::string Name() const { return "settings database '" + path.string() + "'"; }

  std::string Waiting() const {
    size_t n = 0;
    std::string what;
    for (const Pending& p : queue) {
      n += p.ops.size();
      if (what.size() < 160) {
        SettingsBatch b;
        for (const SettingsOp& op : p.ops) {
          switch (op.kind) {
            case SettingsOp::Kind::Set: b.Set(op.key, static_cast<int>(op.value)); break;
            case SettingsOp::Kind::Add: b.Add(op.key, static_cast<int>(op.value)); break;
            case SettingsOp::Kind::Delete: b.Delete(op.key); break;
            case SettingsOp::Kind::DeleteAll: b.DeleteAll(); break;
          }
        }
        what += (what.empty() ? "" : ", ") + b.Describe();
      }
    }
    if (what.size() > 160) what = what.substr(0, 157) + "...";
    return Count(n, "change") + " (" + what + ")";
  }

  // One try at the work: the stored values if a start-up lock kept them out, then every queued
  // change in one transaction. Called with `lock` held; returns how long to wait before the next
  // try (0: none is needed, or the work is done).
  std::chrono::milliseconds TryOnce(std::unique_lock<std::mutex>& lock) {
    using std::chrono::milliseconds;
    if (dead) return milliseconds(0);
    if (need_load) {
      lock.unlock();
      SettingsValues values;
      std::vector<std::string> notes;
      SettingsFile::Outcome got = file->Open(200, values, notes);
      lock.lock();
      if (got.status == SettingsFile::Status::Busy) return milliseconds(250);
      need_load = false;
      for (const std::string& note : notes) Say(LogLevel::Warning, Name() + ": " + note);
      if (!got.ok()) {
        dead = true;
        Say(LogLevel::Error, Name() + " could not be read once its lock was gone (" + got.problem + "); " + Waiting() +
                                 " of this session are kept in memory only");
        return milliseconds(0);
      }
      loaded = std::make_unique<SettingsValues>(std::move(values));
      Say(LogLevel::Info, Name() + " is no longer locked: its values are read, " + Waiting() + " are written");
      file->SetBusyWait(200);
    }
    if (queue.empty()) return milliseconds(0);
    std::vector<SettingsOp> ops;
    for (const Pending& p : queue)
      for (const SettingsOp& op : p.ops) ops.push_back(op);
    const uint64_t last = queue.back().seq;
    lock.unlock();
    SettingsFile::Outcome wrote = file->Commit(ops);
    lock.lock();
    if (wrote.ok()) {
      while (!queue.empty() && queue.front().seq <= last) queue.pop_front();
      committed = last;
      if (blocked) Say(LogLevel::Info, Name() + " is no longer locked: the waiting changes are written");
      if (failing) Say(LogLevel::Info, Name() + ": the changes that had failed are written now");
      blocked = failing = false;
      backoff = milliseconds(0);
      return milliseconds(0);
    }
    if (wrote.status == SettingsFile::Status::Busy) {
      if (!blocked)
        Say(LogLevel::Warning, Name() + " is locked by another program (" + wrote.problem + "); " + Waiting() +
                                   " wait in memory and are written when it is released");
      blocked = true;
      backoff = std::min(milliseconds(1000), std::max(milliseconds(50), backoff * 2));
      return backoff;
    }
    if (!failing)
      Say(LogLevel::Error, "writing to " + Name() + " failed (" + wrote.problem + "); " + Waiting() +
                               " are kept in memory and written again with the next change");
    failing = true;
    return milliseconds(2000);
  }

  void Run() {
    std::unique_lock lock(m);
    std::chrono::milliseconds delay{0};
    while (true) {
      if (delay.count() > 0) {
        // Backing off from a lock or a failure: only a flush or the end cuts the wait short.
        wake.wait_for(lock, delay, [&] { return stop || urgent; });
      } else {
        wake.wait(lock, [&] { return stop || urgent || (!dead && (need_load || !queue.empty())); });
      }
      urgent = false;
      const bool had_work = !dead && (need_load || !queue.empty());
      delay = TryOnce(lock);
      done.notify_all();
      if (stop && (!had_work || delay.count() > 0 || queue.empty())) return;
    }
  }

  // Without a thread the same tries run inside the calls of the game thread. A try that met a lock
  // or a failure sets when the next one is due, so a broken file is not retried every frame; a
  // flush tries at once.
  void TryInline(std::unique_lock<std::mutex>& lock, bool at_once) {
    const auto now = std::chrono::steady_clock::now();
    if (!at_once && now < next_try) return;
    next_try = now + TryOnce(lock);
  }

  bool blocked = false;  // the last try met a lock
  bool failing = false;  // the last try failed otherwise
  std::chrono::milliseconds backoff{0};
  std::chrono::steady_clock::time_point next_try{};
};

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  Open();
  Register();
}

SettingsStore::SettingsStore(InMemoryTag) { Register(); }

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  return std::unique_ptr<SettingsStore>(new SettingsStore(InMemoryTag{}));
}

void SettingsStore::Register() {
  static uint64_t next_serial = 1;
  serial_ = next_serial++;
  previous_ = current_store;
  current_store = this;
}

SettingsStore* SettingsStore::Current() { return current_store; }

bool SettingsStore::IsPersistent() const { return mode_ == Mode::File; }

void SettingsStore::Open() {
  const std::string name = "settings database '" + file_.string() + "'";
  auto file = std::make_unique<SettingsFile>(file_);
  std::vector<std::string> notes;
  SettingsFile::Outcome got = file->Open(kOpenWaitMs, values_, notes);
  for (const std::string& note : notes) Log::DiagWarning(name + ": " + note);
  switch (got.status) {
    case SettingsFile::Status::Ok:
      break;
    case SettingsFile::Status::Busy:
      // Locked, not broken: the file stays as it is and is read once the lock goes.
      loaded_ = false;
      values_.clear();
      Log::DiagWarning(name + " is locked by another program (" + got.problem + "); the game goes on without its "
                       "stored values for now, keeps this session's changes in memory and reads and writes the file "
                       "as soon as the lock is released");
      break;
    case SettingsFile::Status::Damaged:
    case SettingsFile::Status::ReadOnly:
    case SettingsFile::Status::Foreign:
      MoveAsideAndStartFresh(got, file);
      if (mode_ == Mode::Lost) return;
      break;
    case SettingsFile::Status::Failed: {
      values_ = SettingsFile::Salvage(file_);
      mode_ = Mode::Lost;
      Log::DiagError(name + " could not be used (" + got.problem + "); " + Count(values_.size(), "value") +
                     " read from it; values of this session are kept in memory only");
      return;
    }
  }
  mode_ = Mode::File;
  file->SetBusyWait(200);
  writer_ = std::make_unique<Writer>();
  writer_->path = file_;
  writer_->file = std::move(file);
  writer_->need_load = !loaded_;
  if (kWriterThread) {
    writer_->thread = std::thread([w = writer_.get()] { w->Run(); });
  } else {
    std::unique_lock lock(writer_->m);
    writer_->TryInline(lock, true);
  }
}

void SettingsStore::MoveAsideAndStartFresh(const SettingsFile::Outcome& why, std::unique_ptr<SettingsFile>& file) {
  const std::string name = file_.string();
  const bool foreign = why.status == SettingsFile::Status::Foreign;
  // Another program's tables are not ours to carry.
  SettingsValues salvaged = foreign ? SettingsValues{} : SettingsFile::Salvage(file_);
  std::filesystem::path kept = KeptName(file_, foreign ? "other" : "broken");
  std::error_code ec;
  std::filesystem::rename(file_, kept, ec);
  if (ec) {
    values_ = salvaged;
    mode_ = Mode::Lost;
    Log::DiagError("settings database '" + name + "' could not be used (" + why.problem + "); it could not be moved "
                   "aside (" + ec.message() + "), so it is left untouched; " + Count(salvaged.size(), "value") +
                   " read from it; values of this session are kept in memory only");
    return;
  }
  kept_as_ = kept;
  // Its journal belongs to it: left behind, SQLite would replay it into the fresh file.
  for (const char* side : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path from = name + side;
    std::error_code side_ec;
    if (std::filesystem::exists(from, side_ec)) std::filesystem::rename(from, kept.string() + side, side_ec);
  }
  SettingsValues fresh_values;
  std::vector<std::string> notes;
  SettingsFile::Outcome fresh = file->Open(kOpenWaitMs, fresh_values, notes);
  if (fresh.ok() && !salvaged.empty()) {
    std::vector<SettingsOp> carry;
    for (const auto& [key, value] : salvaged) carry.push_back({SettingsOp::Kind::Set, key, value});
    fresh = file->Commit(carry);
  }
  values_ = salvaged;
  if (!fresh.ok()) {
    mode_ = Mode::Lost;
    file.reset();
    Log::DiagError("settings database '" + name + "' could not be used (" + why.problem + "); kept as '" +
                   kept.string() + "'; no fresh file could be made there (" + fresh.problem + "); " +
                   Count(salvaged.size(), "value") + " read from it; values of this session are kept in memory only");
    return;
  }
  Log::DiagError("settings database '" + name + "' could not be used (" + why.problem + "); kept as '" +
                 kept.string() + "'; " + Count(salvaged.size(), "value") + " carried into a fresh store");
}

SettingsStore::~SettingsStore() {
  if (writer_) {
    if (!Flush(kCloseWaitMs)) {
      std::lock_guard lock(writer_->m);
      if (!writer_->queue.empty())
        Log::DiagError("settings database '" + file_.string() + "' stayed unwritable to the end: " +
                       writer_->Waiting() + " could not be written");
    }
    {
      std::lock_guard lock(writer_->m);
      writer_->stop = true;
    }
    writer_->wake.notify_all();
    if (writer_->thread.joinable()) writer_->thread.join();
    Poll();
  }
  if (current_store == this) current_store = previous_;
}

void SettingsStore::ApplyToView(const SettingsOp& op) {
  switch (op.kind) {
    case SettingsOp::Kind::Set:
      values_[op.key] = static_cast<int>(op.value);
      break;
    case SettingsOp::Kind::Add: {
      auto it = values_.find(op.key);
      const int before = it == values_.end() ? 0 : it->second;
      values_[op.key] = SettingsBatch::AddSaturated(before, op.value);
      break;
    }
    case SettingsOp::Kind::Delete: {
      auto it = values_.find(op.key);
      if (it != values_.end()) values_.erase(it);
      break;
    }
    case SettingsOp::Kind::DeleteAll:
      values_.clear();
      break;
  }
}

bool SettingsStore::Queue(std::vector<SettingsOp> ops) {
  for (const SettingsOp& op : ops) ApplyToView(op);
  if (mode_ == Mode::Memory) return true;
  if (mode_ == Mode::Lost) return false;
  if (!loaded_) since_start_.insert(since_start_.end(), ops.begin(), ops.end());
  {
    std::unique_lock lock(writer_->m);
    writer_->queue.push_back({++issued_, std::move(ops)});
    if (!kWriterThread) writer_->TryInline(lock, false);
  }
  writer_->wake.notify_one();
  return true;
}

int SettingsStore::GetInt(std::string_view key, int default_value) const {
  auto it = values_.find(key);
  return it == values_.end() ? default_value : it->second;
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool SettingsStore::SetInt(std::string_view key, int value) { return Apply(SettingsBatch().Set(key, value)); }

bool SettingsStore::AddInt(std::string_view key, int delta) { return Apply(SettingsBatch().Add(key, delta)); }

bool SettingsStore::DeleteKey(std::string_view key) { return Apply(SettingsBatch().Delete(key)); }

bool SettingsStore::DeleteAll() { return Apply(SettingsBatch().DeleteAll()); }

bool SettingsStore::Apply(const SettingsBatch& batch) {
  if (batch.Empty()) return mode_ != Mode::Lost;
  return Queue(batch.Ops());
}

bool SettingsStore::SetInts(std::span<const Entry> entries) {
  SettingsBatch batch;
  for (const Entry& e : entries) batch.Set(e.key, e.value);
  return Apply(batch);
}

void SettingsStore::GetInts(std::span<Entry> entries, int default_value) const {
  for (Entry& e : entries) e.value = GetInt(e.key, default_value);
}

std::vector<std::pair<std::string, int>> SettingsStore::AllEntries() const {
  return {values_.begin(), values_.end()};
}

size_t SettingsStore::Unwritten() const {
  if (!writer_) return 0;
  std::lock_guard lock(writer_->m);
  size_t n = 0;
  for (const Writer::Pending& p : writer_->queue) n += p.ops.size();
  return n;
}

bool SettingsStore::Flush(int timeout_ms) {
  if (!writer_) return mode_ != Mode::Lost;
  bool ok;
  if (!kWriterThread) {
    // Nothing else can hold the browser's files, so one try is all a wait could give.
    std::unique_lock lock(writer_->m);
    writer_->TryInline(lock, true);
    ok = writer_->committed >= issued_;
  } else {
    std::unique_lock lock(writer_->m);
    writer_->urgent = true;
    writer_->wake.notify_one();
    const uint64_t target = issued_;
    ok = writer_->done.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                [&] { return writer_->committed >= target || writer_->dead; });
    ok = ok && writer_->committed >= target;
  }
  Poll();
  return ok;
}

void SettingsStore::Suspended(World&) {
  if (!Flush(kBackgroundWaitMs))
    Log::DiagWarning("settings database '" + file_.string() + "': going to the background with " +
                     std::to_string(Unwritten()) + " changes not yet written");
}

void SettingsStore::Poll() {
  if (!writer_) return;
  std::vector<Writer::Report> reports;
  std::unique_ptr<SettingsValues> loaded;
  {
    std::unique_lock lock(writer_->m);
    // Without a writer thread, what waits (a start-up lock, a failed write) is tried once a frame.
    if (!kWriterThread && !writer_->dead && (writer_->need_load || !writer_->queue.empty()))
      writer_->TryInline(lock, false);
    reports.swap(writer_->reports);
    loaded = std::move(writer_->loaded);
  }
  for (const Writer::Report& r : reports) Log::Write(LogChannel::Diagnostics, r.level, r.text);
  if (loaded) {
    // The file's values with this session's changes laid over them, in the order they were made:
    // the same the writer commits.
    values_ = std::move(*loaded);
    for (const SettingsOp& op : since_start_) ApplyToView(op);
    since_start_.clear();
    loaded_ = true;
    ++generation_;
  }
}

}  // namespace platform
