#if defined(__EMSCRIPTEN__)
#include "platform/web/WebStorage.h"

#include <emscripten.h>
#include <sqlite3.h>

namespace platform::web {
namespace {

// The JavaScript half is WebStorage.js (dpStorage), linked in as a pre-js.
EM_JS(void, dp_web_storage_committed, (), { dpStorage.committed(); });
EM_JS(void, dp_web_storage_sync, (), { dpStorage.sync(); });

// Called inside the commit, before it is done: the copy is taken once the frame's code has
// returned to the browser (a microtask), when the commit has finished.
int OnCommit(void*) {
  dp_web_storage_committed();
  return 0;  // never vetoes
}

int HookConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_commit_hook(db, OnCommit, nullptr);
  return SQLITE_OK;
}

}  // namespace

void WebStorage::SyncAfterEveryCommit() {
  static bool done = false;
  if (done) return;
  done = true;
  sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(HookConnection));
}

void WebStorage::SyncNow() { dp_web_storage_sync(); }

}  // namespace platform::web
#endif
