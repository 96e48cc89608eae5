// A page that books coins in the stored settings exactly as the game does (the same store, the same
// key) and reads them back, so the browser test can reload, close and reopen around a write:
//   store-check.html            prints "coins: N"
//   store-check.html?book=150   adds 150, prints "booked 150: coins N"
//   store-check.html?book=150&reload   the same, then reloads the page at once
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/CUserPersistentData.h"
#include "platform/storage/SettingsStore.h"
#include "platform/web/WebFiles.h"
#include "platform/web/WebStorage.h"

int main() {
  using namespace platform;
  web::WebStorage::SyncAfterEveryCommit();
  // Lives as long as the page: the write's copy and sync run after main() has returned.
  auto* store = new SettingsStore(std::filesystem::path(web::kDataFolder) / "settings.db");
  const char* key = CUserPersistentData::TotalCoinsKey;
  int coins = store->GetInt(key);
  int book = EM_ASM_INT({ return Number(new URLSearchParams(location.search).get('book') || 0) | 0; });
  if (book > 0) {
    store->SetInt(key, coins + book);
    std::printf("booked %d: coins %d\n", book, store->GetInt(key));
    // ?reload: leave at once, before IndexedDB can have the write.
    EM_ASM({ if (new URLSearchParams(location.search).has('reload')) location.replace(location.pathname); });
  } else {
    std::printf("coins: %d (%s)\n", coins, store->IsPersistent() ? "stored" : "in memory only");
  }
  std::fflush(stdout);
  emscripten_exit_with_live_runtime();
}
