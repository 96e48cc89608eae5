#pragma once
// Stored settings in the browser. The data folder (platform::web::kDataFolder) is Emscripten's
// IndexedDB file system, read in before main() starts (WebStorage.js). Every committed write to a
// database in it is copied at once, synchronously, into the page's local storage, so a reload a
// moment later still finds it, and then synced to IndexedDB; once the sync reports success the
// write is durable and the copy is dropped. A copy newer than IndexedDB is put back at start-up.
namespace platform::web {

class WebStorage {
 public:
  // Watches every SQLite connection opened from now on (call before the store opens).
  static void SyncAfterEveryCommit();
  // Syncs the data folder to IndexedDB now (the page is being hidden or left).
  static void SyncNow();
};

}  // namespace platform::web
