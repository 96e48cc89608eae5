#pragma once
// What the three event triggers share: the authored event (CallMethods, the engine's persistent
// calls, as a button's OnClick), the delay between the trigger and the call, and how the delay is
// waited for: counted in the per-frame step, or by a routine on the component itself, or on a
// hidden carrier object (CCoroutineWrapper) that outlives the component.
//
// A delayed call set off by the component's disabling or destruction always waits on a carrier:
// on the component itself it would be stopped or freed with it and never made.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/UiEvent.h"
#include "util/CCoroutineWrapper.h"

class CEventTriggerBase : public platform::Component {
 public:
  // Seconds between the trigger and the call.
  float Delay = 0.0f;
  // Wait with a routine instead of counting frame time in the per-frame step.
  bool UseCoroutine = false;
  // Run that routine on a fresh hidden carrier object instead of on the component.
  bool UnboundCoroutine = false;
  // The event: the calls authored in the scene, then those code added.
  platform::ui::UiEvent<> CallMethods;

  // Nothing more is counted or called: without a routine the per-frame step is switched off; with
  // one, the component's routines stop, or the carrier's, and the carrier goes. The trigger is
  // marked cancelled first, so the disabling this causes never fires the event being cancelled.
  void CancelEvents();
  bool IsCancelled() const { return Cancelled; }
  // Frame (or physics step) time counted so far while waiting in the per-frame step.
  float CountedDuration() const { return Duration; }
  // The newest carrier, while it lives.
  CCoroutineWrapper* GetWrapper() const { return Wrapper.Get(); }

 protected:
  template <class V>
  void VisitTrigger(V& v) {
    v("Delay", Delay);
    v("UseCoroutine", UseCoroutine);
    v("UnboundCoroutine", UnboundCoroutine);
    v("CallMethods", CallMethods.Authored());
  }

  // Calls the event, unless cancelled.
  void CallEvent();
  // The per-frame wait: once Delay <= the time counted, calls the event and switches the per-frame
  // step off (true); otherwise adds `dt` to the count.
  bool CountAndCall(float dt);
  // The carrier the next waiting routine runs on: a new one when unbound or `on_carrier` (an
  // unbound trigger's earlier carrier is disposed of first); none means the component itself.
  platform::Ref<CCoroutineWrapper> NextCarrier(bool on_carrier = false);
  // Starts `routine` on `carrier`, or on the component when it is none.
  void StartOn(const platform::Ref<CCoroutineWrapper>& carrier, platform::Routine routine);
  // Waits `delay` seconds (none for 0 or less), then calls the trigger's event. If the trigger is
  // gone by then, the carrier makes the authored calls copied at the start whose targets still
  // live (code-added callbacks may hold what went with the trigger; they are dropped). A carrier
  // is disposed of at the end.
  static platform::Routine CrCallAfter(float delay, platform::Ref<CEventTriggerBase> trigger,
                                       std::vector<platform::ui::PersistentCall> calls,
                                       platform::Ref<CCoroutineWrapper> carrier);
  // The carrier's last resort when the trigger is gone.
  static void CallAuthored(const std::vector<platform::ui::PersistentCall>& calls, const CCoroutineWrapper& sender);
  // For the disabling and destruction moments: the call after Delay, waited for on a carrier;
  // without a delay, at once.
  void CallFromEnding();

  bool Cancelled = false;
  float Duration = 0.0f;
  platform::Ref<CCoroutineWrapper> Wrapper;
};
