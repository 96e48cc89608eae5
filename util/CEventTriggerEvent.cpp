#include "util/CEventTriggerEvent.h"

#include "platform/core/Time.h"

void CEventTriggerEvent::Awake() {
  if (ExecuteOn == EEventFuntionType::Created) OneShot();
}

void CEventTriggerEvent::OnEnable() {
  if (ExecuteOn == EEventFuntionType::Enabled) OneShot();
}

void CEventTriggerEvent::Start() {
  if (ExecuteOn == EEventFuntionType::FirstFrame) OneShot();
}

void CEventTriggerEvent::FixedUpdate() {
  if (ExecuteOn == EEventFuntionType::PhysicsStep) Invocation(platform::Time::FixedDeltaTime());
}

void CEventTriggerEvent::Update() {
  if (ExecuteOn == EEventFuntionType::Frame) Invocation(platform::Time::DeltaTime());
}

void CEventTriggerEvent::LateUpdate() {
  if (ExecuteOn == EEventFuntionType::LateFrame) Invocation(platform::Time::DeltaTime());
}

void CEventTriggerEvent::OnDisable() {
  if (ExecuteOn == EEventFuntionType::Disabled) CallFromEnding();
}

void CEventTriggerEvent::OnDestroy() {
  if (ExecuteOn == EEventFuntionType::Destroyed) CallFromEnding();
}

void CEventTriggerEvent::OneShot() {
  if (!UseCoroutine && Delay > 0.0f) {
    ExecuteOn = EEventFuntionType::Frame;
    return;
  }
  Invocation(platform::Time::DeltaTime());
}

void CEventTriggerEvent::Invocation(float dt) {
  if (Cancelled) return;
  if (UseCoroutine) {
    const platform::Ref<CCoroutineWrapper> carrier = NextCarrier();
    StartOn(carrier, CrCallAfter(Delay, this, CallMethods.Authored(), carrier));
    return;
  }
  CountAndCall(dt);
}
