#include "foundation/CSubject.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "foundation/CObserverArgs.h"
#include "foundation/IObserver.h"
#include "platform/core/Log.h"

void CSubject::Subscribe(IObserver* observer) {
  if (observer == nullptr)
    throw std::invalid_argument("cannot subscribe a null observer to subject " + std::to_string(SubjectKey));
  if (std::find(observers.begin(), observers.end(), observer) != observers.end()) {
    platform::Log::Info("Already Added Observer");
    return;
  }
  observers.push_back(observer);
  ++ListVersion;
}

void CSubject::Unsubscribe(IObserver* observer) {
  auto it = std::find(observers.begin(), observers.end(), observer);
  if (it == observers.end()) return;
  observers.erase(it);
  ++ListVersion;
}

void CSubject::Notify(CObserverArgs* args) {
  if (args != nullptr) args->Key = SubjectKey;
  const uint64_t version = ListVersion;
  // By index and re-checked after each call: an observer may reallocate or shrink the list, and
  // walking it on after that would skip, repeat or read freed entries.
  for (size_t i = 0; i < observers.size(); ++i) {
    observers[i]->UpdateObserver(args);
    if (ListVersion != version) {
      throw std::logic_error("the observers of subject " + std::to_string(SubjectKey) +
                             " changed during a notification; the notification stopped");
    }
  }
}

void CSubject::RemoveAllObservers() {
  if (observers.empty()) return;
  observers.clear();
  ++ListVersion;
}
