#if defined(__EMSCRIPTEN__)
#include "platform/web/WebStorage.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <cstring>

namespace platform::web {
namespace {

// The JavaScript half is WebStorage.js (dpStorage), linked in as a pre-js.
EM_JS(void, dp_web_storage_committed, (), { dpStorage.committed(); });
EM_JS(void, dp_web_storage_sync, (), { dpStorage.sync(); });

// A file system layer over SQLite's own: it notes writes, and when a write transaction ends (its
// lock is let go) the databases are copied before the call that committed returns. So whatever
// the game does next, a reload included, comes after the copy.
sqlite3_vfs* g_base = nullptr;
bool g_written = false;  // a file was changed since the last copy

struct File {
  sqlite3_file base;  // first: SQLite sees a File as a sqlite3_file
  sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

void TransactionEnded() {
  if (!g_written) return;
  g_written = false;
  dp_web_storage_committed();
}

int Close(sqlite3_file* f) {
  sqlite3_file* real = Real(f);
  int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  sqlite3_free(real);
  // No copy here: a journal is closed before it is deleted, and a copy with it would roll back.
  return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), buf, n, at); }
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  g_written = true;
  return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  g_written = true;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) {
  int rc = Real(f)->pMethods->xUnlock(Real(f), level);
  // A rollback-journal transaction has committed (or rolled back) when its lock drops.
  if (level <= SQLITE_LOCK_SHARED) TransactionEnded();
  return rc;
}
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  int rc = Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
  // A WAL transaction has ended when its write lock (slot 0) is let go.
  if (offset == 0 && (flags & SQLITE_SHM_UNLOCK) && (flags & SQLITE_SHM_EXCLUSIVE)) TransactionEnded();
  return rc;
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int drop) { return Real(f)->pMethods->xShmUnmap(Real(f), drop); }

const sqlite3_io_methods kMethods = {
    2,        Close,      Read,     Write,  Truncate, Sync,     FileSize, Lock,      Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* out, int flags, int* out_flags) {
  File* f = reinterpret_cast<File*>(out);
  f->base.pMethods = nullptr;
  f->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_base->szOsFile));
  if (!f->real) return SQLITE_NOMEM;
  std::memset(f->real, 0, static_cast<size_t>(g_base->szOsFile));
  int rc = g_base->xOpen(g_base, name, f->real, flags, out_flags);
  if (rc != SQLITE_OK) {
    if (f->real->pMethods) f->real->pMethods->xClose(f->real);
    sqlite3_free(f->real);
    return rc;
  }
  f->base.pMethods = &kMethods;
  return SQLITE_OK;
}
// A journal deleted is how a rollback-journal commit finishes.
int Delete(sqlite3_vfs*, const char* name, int sync_dir) {
  g_written = true;
  return g_base->xDelete(g_base, name, sync_dir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_base->xFullPathname(g_base, name, n, out); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_base->xCurrentTime(g_base, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_base->xGetLastError ? g_base->xGetLastError(g_base, n, out) : 0; }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_base->xCurrentTimeInt64(g_base, out); }

sqlite3_vfs g_vfs;

}  // namespace

void WebStorage::SyncAfterEveryCommit() {
  if (g_base) return;
  sqlite3_initialize();
  g_base = sqlite3_vfs_find(nullptr);
  if (!g_base) return;
  g_vfs = sqlite3_vfs{};
  g_vfs.iVersion = 2;
  g_vfs.szOsFile = sizeof(File);
  g_vfs.mxPathname = g_base->mxPathname;
  g_vfs.zName = "discpass-web";
  g_vfs.xOpen = Open;
  g_vfs.xDelete = Delete;
  g_vfs.xAccess = Access;
  g_vfs.xFullPathname = FullPathname;
  g_vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); };
  g_vfs.xDlError = [](sqlite3_vfs*, int n, char* out) { g_base->xDlError(g_base, n, out); };
  g_vfs.xDlSym = [](sqlite3_vfs*, void* lib, const char* symbol) { return g_base->xDlSym(g_base, lib, symbol); };
  g_vfs.xDlClose = [](sqlite3_vfs*, void* lib) { g_base->xDlClose(g_base, lib); };
  g_vfs.xRandomness = Randomness;
  g_vfs.xSleep = Sleep;
  g_vfs.xCurrentTime = CurrentTime;
  g_vfs.xGetLastError = GetLastError;
  g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  sqlite3_vfs_register(&g_vfs, 1);  // the default from now on
}

void WebStorage::SyncNow() { dp_web_storage_sync(); }

}  // namespace platform::web
#endif
