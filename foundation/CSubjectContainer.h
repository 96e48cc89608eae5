#pragma once
// The bus's map from key to subject.
#include <map>
#include <memory>

#include "foundation/ISubject.h"

class CSubjectContainer {
 public:
  // Registers `subject` under `key` and gives it the key. A key already taken keeps its subject,
  // which is returned; `subject` is then left untouched. On failure the error is logged and null
  // returned.
  std::shared_ptr<ISubject> AddSubject(int key, std::shared_ptr<ISubject> subject);
  void SubscribeToSubject(int key, IObserver* observer);
  // Throws std::out_of_range for a key with no subject.
  ISubject& GetSubject(int key) const;
  // As GetSubject, keeping the subject alive for a caller that may outlive its registration.
  std::shared_ptr<ISubject> GetSubjectShared(int key) const;
  void Reset();
  void RemoveAllObservers();

 private:
  // Shared, so a subject being notified survives a Reset made by one of its observers.
  std::map<int, std::shared_ptr<ISubject>> Subjects;
};
