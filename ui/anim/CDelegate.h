#pragma once
// Callback lists: every "...Delegate" of the system is an ordered list of callbacks. Set replaces
// the list with one callback, Add appends, Reset empties; invoking calls every entry in order.
//
// The entries are shared copy-on-write: invoking works on the list as it stood when the call
// began, so a callback may Set, Add or Reset the very list it was called from (the next
// invocation sees the change) and no callback is destroyed while it runs. Invoking allocates
// nothing.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {
class SceneObject;
}

template <class... Args>
class CDelegate {
 public:
  using Callback = std::function<void(Args...)>;
  template <class F>
  static constexpr bool IsCallback = !std::is_same_v<std::decay_t<F>, CDelegate> && std::is_invocable_v<F&, Args...>;

  CDelegate() = default;
  // A list of one callback, so a function can be handed over where a delegate is asked for
  // (`LifeTimeNotifier = [this](SceneObject& o) { ... };`). An empty function gives an empty list.
  template <class F>
    requires IsCallback<F>
  CDelegate(F&& callback) {  // NOLINT: implicit by design
    Add(std::forward<F>(callback));
  }

  template <class F>
    requires IsCallback<F>
  void Set(F&& callback) {
    Reset();
    Add(std::forward<F>(callback));
  }
  void Set(const CDelegate& other) { entries_ = other.entries_; }

  template <class F>
    requires IsCallback<F>
  void Add(F&& callback) {
    Callback c(std::forward<F>(callback));
    if (!c) return;
    auto next = entries_ ? std::make_shared<std::vector<Callback>>(*entries_)
                         : std::make_shared<std::vector<Callback>>();
    next->push_back(std::move(c));
    entries_ = std::move(next);
  }
  // Appends every entry of another list, in its order.
  void Add(const CDelegate& other) {
    if (!other.entries_) return;
    if (!entries_) {
      entries_ = other.entries_;
      return;
    }
    auto next = std::make_shared<std::vector<Callback>>(*entries_);
    next->insert(next->end(), other.entries_->begin(), other.entries_->end());
    entries_ = std::move(next);
  }
  void Reset() { entries_.reset(); }

  bool IsEmpty() const { return !entries_ || entries_->empty(); }
  size_t Count() const { return entries_ ? entries_->size() : 0; }
  explicit operator bool() const { return !IsEmpty(); }

  // Calls every entry in order; an empty list does nothing. An exception from a callback ends
  // the invocation (the callbacks after it are not called) and goes to the caller.
  void Invoke(Args... args) const {
    std::shared_ptr<const std::vector<Callback>> held = entries_;
    if (!held) return;
    for (const Callback& c : *held) c(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  std::shared_ptr<const std::vector<Callback>> entries_;
};

// A callback without arguments or result: the end of an interface animation.
using OnUIAnimationFinishedDelegate = CDelegate<>;
// The end of a scale tween of CScaleTransform.
using OnCompleteDelegate = CDelegate<>;
// The end of an object's life (CLifeController) or of its flight (CObjectTransformer).
using LifeTimeNotifierDelegate = CDelegate<platform::SceneObject&>;
