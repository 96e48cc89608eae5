#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

// ---- Frame pool ----
namespace {
constexpr size_t kMinClass = 64;
constexpr size_t kClassCount = 8;  // 64 .. 8192 bytes

// A free block holds the list link in its own memory, so keeping it costs no extra allocation.
struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::array<FreeBlock*, kClassCount> free{};
  size_t in_use = 0;
  ~Pool() {
    for (FreeBlock*& head : free) {
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  }
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

// Picks the smallest class that fits: 100 bytes gives class 1 (128 bytes), and more than 8192
// gives -1, which sends the frame to the global heap.
int ClassOf(size_t size) {
  size_t c = kMinClass;
  for (int i = 0; i < static_cast<int>(kClassCount); ++i, c <<= 1)
    if (size <= c) return i;
  return -1;
}
}  // namespace

void* RoutineFramePool::Allocate(size_t size) {
  int c = ClassOf(size);
  if (c < 0) return ::operator new(size);
  Pool& pool = ThePool();
  ++pool.in_use;
  if (FreeBlock* b = pool.free[c]) {
    pool.free[c] = b->next;
    return b;
  }
  // Allocates the whole class size rather than the requested one, because the block may later
  // serve a larger frame of the same class.
  return ::operator new(kMinClass << c);
}

// The size must match the one given to Allocate, since it alone decides which list, or the global
// heap, takes the block back.
void RoutineFramePool::Release(void* block, size_t size) {
  int c = ClassOf(size);
  if (c < 0) {
    ::operator delete(block);
    return;
  }
  Pool& pool = ThePool();
  --pool.in_use;
  auto* b = static_cast<FreeBlock*>(block);
  b->next = pool.free[c];
  pool.free[c] = b;
}

size_t RoutineFramePool::BlocksInUse() { return ThePool().in_use; }

// ---- Awaiters ----
namespace {
RoutineScheduler* active_scheduler = nullptr;

// The frame a wait begun now counts from; before the first frame that is "frame -1", so the first
// frame is the wait's next.
long long WaitFrameNow() {
  const TimeState& t = Time::State();
  return t.before_first_frame ? -1 : t.frame_count;
}
}

RoutineScheduler* RoutineScheduler::Active() { return active_scheduler; }

co::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(co::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (active_scheduler && p.slot) active_scheduler->SetLeaf(p.slot, p.continuation);
    return p.continuation;
  }
  return co::noop_coroutine();
}

void Routine::promise_type::WaitAwaiter::await_suspend(co::coroutine_handle<promise_type> h) noexcept {
  if (active_scheduler && h.promise().slot) {
    active_scheduler->SetLeaf(h.promise().slot, h);
    active_scheduler->SetWait(h.promise().slot, frame_only, seconds);
  }
}

co::coroutine_handle<> Routine::await_suspend(Handle outer) noexcept {
  handle_.promise().continuation = outer;
  handle_.promise().slot = outer.promise().slot;
  if (active_scheduler && outer.promise().slot) active_scheduler->SetLeaf(outer.promise().slot, handle_);
  return handle_;
}

// ---- Scheduler ----
RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle handle) {
  if (handle.index == 0 || handle.index > slots_.size()) return nullptr;
  Slot& s = slots_[handle.index - 1];
  if (s.generation != handle.generation || s.state == State::Free || s.state == State::Finished) return nullptr;
  return &s;
}

const RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle handle) const {
  return const_cast<RoutineScheduler*>(this)->Find(handle);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    slots_.emplace_back();
    index = static_cast<uint32_t>(slots_.size() - 1);
  }
  Slot& s = slots_[index];
  // The slot now owns the frame, and FreeSlot destroys it.
  s.root = routine.Release();
  s.leaf = s.root;
  s.owner = &owner;
  s.state = State::Running;
  s.frame_only = true;
  s.executing = false;
  s.free_after_step = false;
  s.seconds = 0.0f;
  s.wait_start = Time::State().frame_time;
  s.wait_frame = WaitFrameNow();
  s.root.promise().slot = index + 1;
  s.next_of_owner = owner.first_routine_;
  owner.first_routine_ = index + 1;
  order_.push_back({index, s.generation});
  // Built before the step, because a routine that finishes in its first step frees the slot and
  // raises its generation. The step may also grow slots_, so s must not be used after it.
  RoutineHandle handle{index + 1, s.generation};
  StepSlot(index);
  return handle;
}

void RoutineScheduler::Resume(RoutineHandle handle) {
  Slot* s = Find(handle);
  if (s == nullptr || s->state != State::Stopped) return;
  s->state = State::Running;
  // A routine resumed from within its own step only gets its state back; resuming a coroutine that
  // is not suspended is undefined.
  if (!s->executing) StepSlot(handle.index - 1);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (Slot* s = Find(handle))
    if (s->state == State::Running) s->state = State::Stopped;
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (uint32_t i = owner.first_routine_; i != 0; i = slots_[i - 1].next_of_owner)
    if (slots_[i - 1].state == State::Running) slots_[i - 1].state = State::Stopped;
}

void RoutineScheduler::OnOwnerDeactivated(const Component& owner) { StopAll(owner); }

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Slot* s = Find(handle);
  return s && s->state == State::Running;
}

bool RoutineScheduler::IsAlive(RoutineHandle handle) const { return Find(handle) != nullptr; }

void RoutineScheduler::ReleaseOwner(Component& owner) {
  uint32_t i = owner.first_routine_;
  while (i != 0) {
    // Read first, because the link is cleared and the slot may be freed below.
    uint32_t next = slots_[i - 1].next_of_owner;
    Slot& s = slots_[i - 1];
    if (s.executing) {
      // Its frame is on the stack: free it once the step returns.
      s.state = State::Finished;
      s.free_after_step = true;
      // With no owner, the later FreeSlot skips unlinking and does not touch the destroyed
      // component.
      s.owner = nullptr;
      s.next_of_owner = 0;
    } else {
      s.owner = nullptr;  // already unlinked as a whole below
      s.next_of_owner = 0;
      FreeSlot(i - 1);
    }
    i = next;
  }
  owner.first_routine_ = 0;
}

void RoutineScheduler::SetWait(uint32_t slot, bool frame_only, float seconds) {
  Slot& s = slots_[slot - 1];
  s.frame_only = frame_only;
  s.seconds = seconds;
  s.wait_start = Time::State().frame_time;
  s.wait_frame = WaitFrameNow();
}

void RoutineScheduler::SetLeaf(uint32_t slot, co::coroutine_handle<> leaf) { slots_[slot - 1].leaf = leaf; }

void RoutineScheduler::StepSlot(uint32_t index) {
  RoutineScheduler* previous = active_scheduler;
  active_scheduler = this;
  slots_[index].executing = true;
  co::coroutine_handle<> leaf = slots_[index].leaf;
  leaf.resume();
  active_scheduler = previous;
  Slot& s = slots_[index];  // the vector may have grown during the step
  s.executing = false;
  if (s.free_after_step) {
    FreeSlot(index);
    return;
  }
  if (s.root.done()) {
    if (s.root.promise().error) {
      std::string where = s.owner ? std::string(s.owner->TypeName()) + " on '" + s.owner->GetSceneObject().Path() + "'" : "?";
      try {
        std::rethrow_exception(s.root.promise().error);
      } catch (const std::exception& e) {
        Log::DiagError("exception in routine of " + where + ": " + e.what());
      } catch (...) {
        Log::DiagError("exception in routine of " + where + ": unknown");
      }
    }
    FreeSlot(index);
  }
}

void RoutineScheduler::Unlink(uint32_t index) {
  Slot& s = slots_[index];
  if (s.owner == nullptr) return;
  // Follows the address of each link instead of the slot, so removing the first entry needs no
  // special case.
  uint32_t* link = &s.owner->first_routine_;
  while (*link != 0) {
    if (*link == index + 1) {
      *link = s.next_of_owner;
      break;
    }
    link = &slots_[*link - 1].next_of_owner;
  }
  s.owner = nullptr;
  s.next_of_owner = 0;
}

void RoutineScheduler::FreeSlot(uint32_t index) {
  Unlink(index);
  Slot& s = slots_[index];
  Routine::Handle root = s.root;
  s.root = {};
  s.leaf = {};
  s.state = State::Free;
  s.free_after_step = false;
  // Makes existing handles and order_ entries for this slot stale before it can be reused.
  ++s.generation;
  free_.push_back(index);
  // Comes last, from a local copy: those destructors may start routines that reuse this slot or
  // grow slots_, so s must not be touched afterwards.
  if (root) root.destroy();  // may run destructors of the routine's locals
}

void RoutineScheduler::Tick(double now, long long frame) {
  now_ = now;
  frame_ = frame;
  // Compact the start order first: finished and reused slots drop out.
  size_t w = 0;
  for (size_t r = 0; r < order_.size(); ++r) {
    const Slot& s = slots_[order_[r].first];
    if (s.state == State::Free || s.generation != order_[r].second) continue;
    order_[w++] = order_[r];
  }
  order_.resize(w);
  // Routines started during this phase already ran their first step.
  const size_t count = order_.size();
  // The second bound matters when a step calls Clear, which empties order_ during the loop.
  for (size_t k = 0; k < count && k < order_.size(); ++k) {
    uint32_t i = order_[k].first;
    Slot& s = slots_[i];
    if (s.generation != order_[k].second) continue;
    if (s.state != State::Running || s.executing || s.owner == nullptr) continue;
    // Only the step is skipped. The wait's start stays as it was, so time spent inactive still
    // counts towards it.
    if (!s.owner->GetSceneObject().ActiveInHierarchy()) continue;
    // A wait begun in frame 10 is due from frame 11 at the earliest, even with zero seconds.
    if (frame <= s.wait_frame) continue;
    // The small tolerance absorbs rounding: a 0.5 second wait begun at 2.0 is due once now reaches
    // 2.499999. This needs now to be on the same clock as the frame_time stored in wait_start.
    if (!s.frame_only && now - s.wait_start + 1e-6 < s.seconds) continue;
    StepSlot(i);
  }
}

size_t RoutineScheduler::ActiveCount() const {
  size_t n = 0;
  for (const Slot& s : slots_)
    if (s.state == State::Running || s.state == State::Stopped) ++n;
  return n;
}

void RoutineScheduler::Clear() {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].state != State::Free && !slots_[i].executing) FreeSlot(i);
  order_.clear();
}

}  // namespace platform
