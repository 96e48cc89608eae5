#include "util/CEventTriggerInput.h"

#include <glm/geometric.hpp>

#include "platform/core/Time.h"

void CEventTriggerInput::Awake() {
  if (!UseCoroutine) return;
  const platform::Ref<CCoroutineWrapper> carrier = NextCarrier();
  StartOn(carrier, CrWaitForInput(ExecuteWhen, ExecuteOnSwipeLength, Delay, this, CallMethods.Authored(), carrier));
  SetEnabled(false);
}

void CEventTriggerInput::Update() {
  if (Cancelled) return;
  if (!IsTrigged) {
    if (!Detect(ExecuteWhen, ExecuteOnSwipeLength, Swiping)) return;
    IsTrigged = true;
  }
  CountAndCall(platform::Time::DeltaTime());
}

bool CEventTriggerInput::Detect(platform::Key key, float swipe_length, Swipe& swipe) {
  using platform::Input;
  if (swipe_length < 0.0f) return Input::GetKeyDown(key);
  if (Input::PointerDown()) {
    swipe.swiping = true;
    swipe.start = Input::PointerPosition();
  }
  if (!swipe.swiping) return false;
  if (!Input::PointerHeld()) {
    swipe.swiping = false;
    return false;
  }
  const Vec3 d = Input::PointerPosition() - swipe.start;
  return glm::dot(d, d) >= swipe_length * swipe_length;
}

platform::Routine CEventTriggerInput::CrWaitForInput(platform::Key key, float swipe_length, float delay,
                                                     platform::Ref<CEventTriggerBase> trigger,
                                                     std::vector<platform::ui::PersistentCall> calls,
                                                     platform::Ref<CCoroutineWrapper> carrier) {
  Swipe swipe;
  while (!Detect(key, swipe_length, swipe)) co_await platform::NextFrame{};
  co_await CrCallAfter(delay, std::move(trigger), std::move(calls), std::move(carrier));
}
