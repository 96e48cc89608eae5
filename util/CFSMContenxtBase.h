#pragma once
// A minimal state machine: a state is requested with SetState (or SetForcedState) and Update()
// performs the change and runs the current state. On a change the old state's OnExit() runs, then
// the new one's OnEnter(); every Update() then runs the current state's OnUpdate() and the
// context's own OnUpdate(). A forced change tells the state being left first (OnForcedExit with
// the state that takes over), then runs the same steps. The states are owned by the caller.
#include "util/CFSMStateBase.h"

class CFSMContenxtBase {
 public:
  virtual ~CFSMContenxtBase() = default;

  void SetState(CFSMStateBase* state);
  void SetForcedState(CFSMStateBase* state);
  void Update();
  CFSMStateBase* GetCurrentState() const { return CurrentState; }
  // The current state's, or -1 without one.
  int GetSubstateNumber() const;

  virtual void OnUpdate() {}

  CFSMStateBase* RequestedCurrentState = nullptr;
  CFSMStateBase* CurrentState = nullptr;
  CFSMStateBase* PrevState = nullptr;  // never set
  bool IsFocedExit = false;
};
