#include "util/CFSMContenxtBase.h"

void CFSMContenxtBase::SetState(CFSMStateBase* state) {
  RequestedCurrentState = state;
  IsFocedExit = false;
}

void CFSMContenxtBase::SetForcedState(CFSMStateBase* state) {
  RequestedCurrentState = state;
  IsFocedExit = true;
}

void CFSMContenxtBase::Update() {
  if (RequestedCurrentState != nullptr) {
    if (RequestedCurrentState != CurrentState) {
      if (CurrentState != nullptr) {
        if (IsFocedExit) CurrentState->OnForcedExit(RequestedCurrentState);
        CurrentState->OnExit();
      }
      CurrentState = RequestedCurrentState;
      CurrentState->OnEnter();
    }
    CurrentState->OnUpdate();
  }
  OnUpdate();
}

int CFSMContenxtBase::GetSubstateNumber() const { return CurrentState ? CurrentState->GetSubstateNumber() : -1; }
