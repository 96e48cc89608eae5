#include "platform/core/Clock.h"

#include <thread>

namespace platform {

double RealClock::NextFrameSeconds() {
  auto now = Steady::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    frame_start_ = now;
    return 1.0 / 60.0;
  }
  double seconds = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  frame_start_ = now;
  return seconds;
}

void RealClock::Pace(int fps) {
#if defined(__EMSCRIPTEN__)
  // The browser's animation frame paces the loop; sleeping here would only block the page.
  (void)fps;
  return;
#else
  if (fps <= 0 || !started_) return;
  auto due = frame_start_ + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / fps));
  std::this_thread::sleep_until(due);
#endif
}

}  // namespace platform
