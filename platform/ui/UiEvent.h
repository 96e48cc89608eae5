#pragma once
// The callbacks of a widget event (a click, a value change), in two kinds:
//   authored  calls listed in the scene file: a target object, the type of one of its components
//             and the name of an operation registered for that type (TypeRegistry::Call); they
//             are reflected, so they load and clone with the widget;
//   added     functions added by code (AddListener).
// Invoking calls the authored ones first, then the added ones, each in the order listed.
// RemoveAllListeners removes only what code added. A callback that throws ends that callback
// only; the error is reported and the others still run. Callbacks may add or remove callbacks
// while the event runs: removed ones are not called, added ones wait for the next time.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace platform::ui {

// One authored call. `Component` may be empty: then the first component of the target that has
// an operation named `Method` is called.
struct PersistentCall {
  Ref<SceneObject> Target;
  std::string Component;
  std::string Method;

  template <class V>
  void Visit(V& v) {
    v("Target", Target);
    v("Component", Component);
    v("Method", Method);
  }
};

namespace detail {
// Runs an authored call; a missing target, component or operation is reported naming
// `event_name` and `sender`.
void RunPersistentCall(const PersistentCall& call, const platform::Component& sender, const char* event_name);
void ReportListenerError(const platform::Component& sender, const char* event_name, const char* what);
}  // namespace detail

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  uint32_t AddListener(Listener fn) {
    listeners_.push_back({next_id_, std::move(fn), true});
    return next_id_++;
  }
  void RemoveListener(uint32_t id) {
    for (Entry& e : listeners_)
      if (e.id == id) e.alive = false;
    Compact();
  }
  // Every code-added callback; the authored ones stay.
  void RemoveAllListeners() {
    for (Entry& e : listeners_) e.alive = false;
    Compact();
  }
  size_t ListenerCount() const {
    size_t n = 0;
    for (const Entry& e : listeners_) n += e.alive ? 1 : 0;
    return n;
  }
  std::vector<PersistentCall>& Authored() { return authored_; }
  const std::vector<PersistentCall>& Authored() const { return authored_; }

  void Invoke(const platform::Component& sender, const char* event_name, Args... args) {
    for (const PersistentCall& call : authored_) detail::RunPersistentCall(call, sender, event_name);
    ++invoking_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      if (!listeners_[i].alive) continue;
      try {
        // A copy: the callback may add listeners and move the vector.
        Listener fn = listeners_[i].fn;
        fn(args...);
      } catch (const std::exception& e) {
        detail::ReportListenerError(sender, event_name, e.what());
      } catch (...) {
        detail::ReportListenerError(sender, event_name, "unknown exception");
      }
    }
    --invoking_;
    Compact();
  }

 private:
  struct Entry {
    uint32_t id;
    Listener fn;
    bool alive;
  };
  void Compact() {
    if (invoking_ > 0) return;
    std::erase_if(listeners_, [](const Entry& e) { return !e.alive; });
  }
  std::vector<PersistentCall> authored_;
  std::vector<Entry> listeners_;
  uint32_t next_id_ = 1;
  int invoking_ = 0;
};

}  // namespace platform::ui
