#pragma once
// Runs the world's routines. Each started routine takes a slot: its outermost and innermost
// coroutine frames, its owner, what it waits for and whether it runs. Slots are reused with a new
// generation, so a stale RoutineHandle does nothing.
//
// Rules (tested in routine_test.cpp):
// - The first step runs inside the starting call.
// - NextFrame and WaitSeconds{0} resume in the next frame's routine phase; WaitSeconds{N} resumes
//   in the first frame whose game time is at least N scaled seconds after the wait began.
// - Stop keeps the frame and its suspension point; starting the handle again resumes it at once.
//   A finished routine does nothing more.
// - While the owner's object is inactive, its routines do not step. Deactivating the object stops
//   its running routines (they can be started again); disabling the component does not.
// - Destroying the owner frees its routines.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  // Resumes a stopped routine where it stood (a running or finished one: nothing).
  void Resume(RoutineHandle handle);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  // Does the handle still name a routine that has not finished (running or stopped)?
  bool IsAlive(RoutineHandle handle) const;

  // The object's activation switched off: running routines of `owner` stop.
  void OnOwnerDeactivated(const Component& owner);
  // The owner is being destroyed: its routines are freed.
  void ReleaseOwner(Component& owner);

  // The frame's routine phase: steps every running routine that is due, in start order.
  void Tick(double now, long long frame);
  size_t ActiveCount() const;
  // Frees every routine (world shutdown).
  void Clear();

  // Called by the awaiters of a running routine.
  void SetWait(uint32_t slot, bool frame_only, float seconds);
  void SetLeaf(uint32_t slot, co::coroutine_handle<> leaf);
  // The scheduler of the world that is stepping routines.
  static RoutineScheduler* Active();

 private:
  enum class State : uint8_t { Free, Running, Stopped, Finished };
  struct Slot {
    Routine::Handle root{};
    co::coroutine_handle<> leaf{};
    Component* owner = nullptr;
    uint32_t generation = 1;
    State state = State::Free;
    bool frame_only = true;
    bool executing = false;
    bool free_after_step = false;
    float seconds = 0.0f;
    double wait_start = 0.0;
    long long wait_frame = 0;
    uint32_t next_of_owner = 0;  // slot + 1 of the owner's next routine
  };
  Slot* Find(RoutineHandle handle);
  const Slot* Find(RoutineHandle handle) const;
  void StepSlot(uint32_t index);
  void FreeSlot(uint32_t index);
  void Unlink(uint32_t index);

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<std::pair<uint32_t, uint32_t>> order_;  // (slot, generation) in start order
  double now_ = 0.0;
  long long frame_ = 0;
};

}  // namespace platform
