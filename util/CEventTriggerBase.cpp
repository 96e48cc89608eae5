#include "util/CEventTriggerBase.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

void CEventTriggerBase::CancelEvents() {
  Cancelled = true;
  if (!UseCoroutine) {
    SetEnabled(false);
  } else if (UnboundCoroutine) {
    if (CCoroutineWrapper* carrier = Wrapper.Get()) carrier->Dispose();
    Wrapper = nullptr;
  } else {
    StopAllRoutines();
  }
}

void CEventTriggerBase::CallEvent() {
  if (Cancelled) return;
  CallMethods.Invoke(*this, "CallMethods");
}

bool CEventTriggerBase::CountAndCall(float dt) {
  if (Delay <= Duration) {
    CallEvent();
    SetEnabled(false);
    return true;
  }
  Duration += dt;
  return false;
}

platform::Ref<CCoroutineWrapper> CEventTriggerBase::NextCarrier(bool on_carrier) {
  if (!UnboundCoroutine && !on_carrier) return nullptr;
  if (UnboundCoroutine) {
    if (CCoroutineWrapper* old = Wrapper.Get()) old->Dispose();
  }
  CCoroutineWrapper& carrier = CCoroutineWrapper::GetNewWrapper(GetWorld());
  carrier.GetSceneObject().SetName("CoroutineWrapper of " + GetSceneObject().Path());
  Wrapper = &carrier;
  return &carrier;
}

void CEventTriggerBase::StartOn(const platform::Ref<CCoroutineWrapper>& carrier, platform::Routine routine) {
  if (CCoroutineWrapper* c = carrier.Get()) {
    c->StartRoutine(std::move(routine));
  } else {
    StartRoutine(std::move(routine));
  }
}

platform::Routine CEventTriggerBase::CrCallAfter(float delay, platform::Ref<CEventTriggerBase> trigger,
                                                 std::vector<platform::ui::PersistentCall> calls,
                                                 platform::Ref<CCoroutineWrapper> carrier) {
  if (delay > 0.0f) co_await platform::WaitSeconds{delay};
  if (CEventTriggerBase* t = trigger.Get()) {
    t->CallEvent();
  } else if (CCoroutineWrapper* c = carrier.Get()) {
    CallAuthored(calls, *c);
  }
  if (CCoroutineWrapper* c = carrier.Get()) c->Dispose();
}

void CEventTriggerBase::CallAuthored(const std::vector<platform::ui::PersistentCall>& calls,
                                     const CCoroutineWrapper& sender) {
  // Targets that went with the trigger's scene are passed over quietly: the call has nobody left.
  for (const platform::ui::PersistentCall& call : calls)
    if (call.Target) platform::ui::detail::RunPersistentCall(call, sender, "CallMethods");
}

void CEventTriggerBase::CallFromEnding() {
  if (Cancelled) return;
  if (Delay <= 0.0f) {
    CallEvent();
    return;
  }
  const platform::Ref<CCoroutineWrapper> carrier = NextCarrier(true);
  StartOn(carrier, CrCallAfter(Delay, this, CallMethods.Authored(), carrier));
}
