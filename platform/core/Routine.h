#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the world.
//
//   Routine CrBlink() { while (true) { Toggle(); co_await WaitSeconds{0.5f}; } }
//   RoutineHandle h = StartRoutine(CrBlink());   // the first step runs here
//   StopRoutine(h);                              // no callbacks; the frame is kept
//   StartRoutine(h);                             // goes on from where it stood
//
// A routine may co_await another Routine: the inner one runs at once, inside the outer's step, and
// stopping the outer stops the inner with it. Frames come from a pool, so a steady state of running
// routines allocates nothing.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace platform {

class RoutineScheduler;

// Where coroutine frames live: power-of-two size classes with free lists; blocks are reused,
// never returned, and frames larger than the largest class go to the global heap.
class RoutineFramePool {
 public:
  static void* Allocate(size_t size);
  static void Release(void* block, size_t size);
  static size_t BlocksInUse();
};

struct NextFrame {};
struct WaitSeconds {
  float seconds = 0.0f;
};

class Routine {
 public:
  struct promise_type {
    uint32_t slot = 0;                     // scheduler slot + 1 of the chain this frame runs in
    co::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
    std::exception_ptr error;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    // Hands control back to the awaiting routine, if any (symmetric transfer).
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    static void* operator new(size_t size) { return RoutineFramePool::Allocate(size); }
    static void operator delete(void* block, size_t size) { RoutineFramePool::Release(block, size); }

    struct WaitAwaiter {
      bool frame_only;
      float seconds;
      bool await_ready() noexcept { return false; }
      void await_suspend(co::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    WaitAwaiter await_transform(NextFrame) { return {true, 0.0f}; }
    WaitAwaiter await_transform(WaitSeconds w) { return {false, w.seconds}; }
    Routine&& await_transform(Routine&& inner) { return std::move(inner); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it nested in the caller's chain.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  co::coroutine_handle<> await_suspend(Handle outer) noexcept;
  void await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Names a started routine. Stale once the routine has finished or its owner is gone; using a
// stale handle does nothing.
struct RoutineHandle {
  uint32_t index = 0;  // slot + 1; 0 is none
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace platform
