#pragma once
// Calls its event at a chosen moment of its own life (ExecuteOn), after Delay seconds.
//
// At creation, enabling and the first frame: with a delay and no routine it waits by counting
// frame time from then on (ExecuteOn becomes Frame); otherwise the invocation step runs at once.
// At the physics step, frame and late-frame moments the step runs each time. The step: with a
// routine, start one that waits Delay and calls (a new one each time; unbound, only the newest
// carrier survives); without, call once Delay <= the counted time and switch the per-frame step
// off, else count the step's time. At disabling and destruction the call is made at once, or
// after Delay on a carrier that outlives the component.
#include "util/CEventTriggerBase.h"
#include "util/EEventFuntionType.h"

class CEventTriggerEvent final : public CEventTriggerBase {
  DP_COMPONENT(CEventTriggerEvent)
 public:
  EEventFuntionType ExecuteOn = EEventFuntionType::Created;

  CEventTriggerEvent() { Delay = -1.0f; }

  template <class V>
  void Visit(V& v) {
    v("ExecuteOn", ExecuteOn);
    VisitTrigger(v);
  }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OneShot();
  void Invocation(float dt);
};
