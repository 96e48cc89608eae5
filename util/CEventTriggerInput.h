#pragma once
// Calls its event, after Delay seconds, once a key goes down (ExecuteWhen) or, with
// ExecuteOnSwipeLength set (0 or more pixels), once the primary pointer has been dragged that far
// from where it was pressed: the swipe starts at the press, fires while the pointer is held at
// least that far away, and ends without firing when the pointer goes up. It fires once.
//
// Without a routine the per-frame step detects and then counts the delay; with one (started at
// creation, on the component or on a carrier) the routine detects, waits and calls, and the
// per-frame step is switched off.
#include "foundation/Types.h"
#include "platform/core/Input.h"
#include "util/CEventTriggerBase.h"

class CEventTriggerInput final : public CEventTriggerBase {
  DP_COMPONENT(CEventTriggerInput)
 public:
  platform::Key ExecuteWhen = platform::Key::None;
  // Pixels; below 0 the key is used instead.
  float ExecuteOnSwipeLength = -1.0f;

  template <class V>
  void Visit(V& v) {
    v("ExecuteWhen", ExecuteWhen);
    v("ExecuteOnSwipeLength", ExecuteOnSwipeLength);
    VisitTrigger(v);
  }

  void Awake() override;
  void Update() override;

  bool Triggered() const { return IsTrigged; }

 private:
  struct Swipe {
    bool swiping = false;
    Vec3 start{0.0f};
  };
  // This frame's detection: the key went down, or the swipe reached its length.
  static bool Detect(platform::Key key, float swipe_length, Swipe& swipe);
  static platform::Routine CrWaitForInput(platform::Key key, float swipe_length, float delay,
                                          platform::Ref<CEventTriggerBase> trigger,
                                          std::vector<platform::ui::PersistentCall> calls,
                                          platform::Ref<CCoroutineWrapper> carrier);

  Swipe Swiping;
  bool IsTrigged = false;
};
