#pragma once
// The browser's frame loop. A page may not block, so instead of World::Run the world steps once
// per animation frame (the browser paces it, at the display's rate, and stops it in a hidden
// tab). Play pauses while the page is hidden and the store is synced then; the first press
// (pointer or touch down, not its release) unlocks sound, which browsers keep silent until the
// player has touched the page.
#include <functional>

namespace platform {
class World;
}

namespace platform::web {

class WebLoop {
 public:
  // Gives the thread back to the browser: `world` steps on every animation frame until it asks
  // to quit or `frames` have run (negative: no limit), then `finished` runs once with the quit
  // code; the canvas keeps the last frame. main() returns at once, so whatever the world uses
  // must live on the heap or in statics, never on main's stack.
  static void Run(World& world, long long frames, std::function<void(int code)> finished);

  // Runs when the page is hidden or left (after play has paused).
  static void SetOnHide(std::function<void()> on_hide);

  // Whether play is paused because the page is hidden.
  static bool Paused();
};

}  // namespace platform::web
