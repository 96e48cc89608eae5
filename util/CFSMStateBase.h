#pragma once
// One state of a CFSMContenxtBase state machine. Every hook is empty here; states override those
// they need.
#include <string>

class CFSMContenxtBase;

class CFSMStateBase {
 public:
  CFSMStateBase(std::string name, CFSMContenxtBase* context) : CFSMContenxt(context), Name(std::move(name)) {}
  virtual ~CFSMStateBase() = default;

  const std::string& GetName() const { return Name; }

  virtual void OnEnter() {}
  virtual void OnExit() {}
  virtual void OnUpdate() {}
  // Called on the state being left by a forced change, before its OnExit(), with the state that
  // takes over.
  virtual void OnForcedExit(CFSMStateBase* exit_state) { (void)exit_state; }
  virtual void Reset() {}
  virtual int GetSubstateNumber() { return -1; }

  CFSMContenxtBase* CFSMContenxt;
  std::string Name;
};
