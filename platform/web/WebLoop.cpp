#if defined(__EMSCRIPTEN__)
#include "platform/web/WebLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <malloc.h>

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform::web {
namespace {

struct LoopState {
  World* world = nullptr;
  std::function<void(int)> finished;
  std::function<void()> on_hide;
  bool paused = false;
  bool running = false;
  bool first_frame_done = false;
  long long frames_left = -1;  // negative: no limit
  double step_ms_total = 0;    // time spent in the world's steps (dp_web_mean_step_ms)
  long long steps = 0;
};
LoopState& S() {
  static LoopState s;
  return s;
}

EM_JS(void, dp_web_stopped, (double frames), { console.log('discpass: stopped after ' + frames + ' frames'); });

void Finish() {
  LoopState& s = S();
  s.running = false;
  emscripten_cancel_main_loop();
  dp_web_stopped(static_cast<double>(s.steps));
  if (s.finished) {
    auto finished = std::move(s.finished);
    finished(s.world->QuitCode());
  }
}

// The page (and its test) read when the first frame was drawn, counted from navigation.
EM_JS(void, dp_web_first_frame, (), {
  Module['dpFirstFrameMs'] = performance.now();
  console.log('discpass: first frame after ' + Math.round(performance.now()) + ' ms');
});

void Frame(void*) {
  LoopState& s = S();
  if (!s.running) return;
  if (s.world->QuitRequested() || s.frames_left == 0) return Finish();
  const double start = emscripten_get_now();
  s.world->Step();
  s.step_ms_total += emscripten_get_now() - start;
  ++s.steps;
  if (s.frames_left > 0) --s.frames_left;
  if (!s.first_frame_done) {
    s.first_frame_done = true;
    dp_web_first_frame();
  }
  if (s.world->QuitRequested() || s.frames_left == 0) Finish();
}

void Hidden() {
  LoopState& s = S();
  if (s.running && !s.paused) {
    s.paused = true;
    emscripten_pause_main_loop();
    Log::DiagInfo("page hidden: play paused");
  }
  if (s.on_hide) s.on_hide();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  LoopState& s = S();
  if (e->hidden) {
    Hidden();
  } else if (s.paused) {
    s.paused = false;
    // The clock's longest frame bounds the step after the pause: no catching up on the time away.
    emscripten_resume_main_loop();
    Log::DiagInfo("page shown: play goes on");
  }
  return EM_FALSE;
}

// Emscripten's OpenAL plays through one AudioContext per AL context, made suspended until the
// page has been touched. Every press resumes those that are not running yet (a context may be
// made after the first press); the listeners capture, so the press counts even when the game
// handles it.
EM_JS(void, dp_web_unlock_audio_on_press, (), {
  var resume = function() {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state !== 'running') {
        c.audioCtx.resume().then(function() { console.log('discpass: sound on'); });
      }
    }
  };
  ['pointerdown', 'touchstart', 'mousedown', 'keydown'].forEach(function(type) {
    window.addEventListener(type, resume, {capture: true, passive: true});
  });
});

// 0: no sound context (yet), 1: every one running, 2: some wait for a press.
EM_JS(int, dp_web_sound_state_js, (), {
  if (typeof AL === 'undefined' || !AL.contexts) return 0;
  var any = false, waiting = false;
  for (var id in AL.contexts) {
    var c = AL.contexts[id];
    if (!c || !c.audioCtx) continue;
    any = true;
    if (c.audioCtx.state !== 'running') waiting = true;
  }
  return !any ? 0 : (waiting ? 2 : 1);
});

// A page being left may never be shown again: the store syncs then too.
EM_JS(void, dp_web_watch_page_hide, (), {
  window.addEventListener('pagehide', function() { Module['_dp_web_page_hide'](); });
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void dp_web_page_hide() { Hidden(); }
// For the page's test: whether sound is on (see dp_web_sound_state_js).
extern "C" EMSCRIPTEN_KEEPALIVE int dp_web_sound_state() { return dp_web_sound_state_js(); }

void WebLoop::Run(World& world, long long frames, std::function<void(int)> finished) {
  LoopState& s = S();
  s.world = &world;
  s.frames_left = frames;
  s.finished = std::move(finished);
  s.running = true;
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
  dp_web_unlock_audio_on_press();
  dp_web_watch_page_hide();
  // 0 frames per second: the browser's animation frame. Does not return to the caller: main()'s
  // stack is unwound and the loop goes on from the browser's event loop.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, EM_TRUE);
}

void WebLoop::SetOnHide(std::function<void()> on_hide) { S().on_hide = std::move(on_hide); }

bool WebLoop::Paused() { return S().paused; }

// The page's test asks how long the steps took on average (the rest of a frame is the browser's,
// drawing included).
extern "C" EMSCRIPTEN_KEEPALIVE double dp_web_mean_step_ms() {
  const LoopState& s = S();
  return s.steps ? s.step_ms_total / static_cast<double>(s.steps) : 0.0;
}
extern "C" EMSCRIPTEN_KEEPALIVE double dp_web_frames() { return static_cast<double>(S().steps); }
// Bytes the allocator has handed out and not taken back (the wasm memory is the ceiling).
extern "C" EMSCRIPTEN_KEEPALIVE double dp_web_heap_in_use() { return static_cast<double>(mallinfo().uordblks); }

}  // namespace platform::web
#endif
