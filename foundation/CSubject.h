#pragma once
// One subject of the bus: its observers, told in the order they subscribed.
#include <cstdint>
#include <vector>

#include "foundation/ISubject.h"

class CSubject : public ISubject {
 public:
  // The same observer twice is refused with "Already Added Observer"; a null observer throws
  // std::invalid_argument, as the walk would have nothing to call.
  void Subscribe(IObserver* observer) override;
  // Removes the first occurrence; an absent observer is no change.
  void Unsubscribe(IObserver* observer) override;
  void SetKey(int val) override { SubjectKey = val; }
  int GetKey() const { return SubjectKey; }
  // Stamps `args` with this subject's key and tells every observer, in list order. An observer
  // that changes the list during the walk (subscribing, unsubscribing, clearing) ends the walk
  // with std::logic_error once it returns; the change itself stands, so the next Notify walks the
  // new list.
  void Notify(CObserverArgs* args) override;
  void RemoveAllObservers() override;

  bool IsResetable = false;

 private:
  std::vector<IObserver*> observers;  // not owned
  int SubjectKey = 0;
  // Bumped by every change to `observers`, so a walk can tell that its list moved under it.
  uint64_t ListVersion = 0;
};
