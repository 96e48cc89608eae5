#pragma once
// The process-wide observer bus: publish/subscribe keyed by small integers. It lives for the whole
// process; each game scene's CSubjectCreator empties it and registers fresh subjects.
#include <memory>

#include "foundation/CSubjectContainer.h"

class IObserver;
class CObserverArgs;

class CSOA {
 public:
  static std::shared_ptr<ISubject> AddSubject(int key, std::shared_ptr<ISubject> subject);
  // Forgets every subject and with them every subscription.
  static void Reset();
  // Both throw std::out_of_range for a key with no subject.
  static void Subscribe(int subject_key, IObserver* subscriber);
  // Synchronous: returns once every observer has been told.
  static void Publish(int subject_key, CObserverArgs* args);

 private:
  CSOA() = default;
  static CSOA& GetInstance();

  static inline std::unique_ptr<CSOA> Instance;
  CSubjectContainer Container;
};
