/*
 * Keeps the subjects in a map ordered by key. SubscribeToSubject and GetSubject both go through
 * GetSubjectShared, so an unknown key throws there, while AddSubject turns its failures into a
 * logged error and null.
 */
#include "foundation/CSubjectContainer.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"

std::shared_ptr<ISubject> CSubjectContainer::AddSubject(int key, std::shared_ptr<ISubject> subject) {
  if (auto it = Subjects.find(key); it != Subjects.end()) return it->second;
  bool inserted = false;
  try {
    if (!subject) throw std::invalid_argument("no subject given");
    // The map takes its own share, so `subject` is still valid for SetKey and for the return.
    Subjects.emplace(key, subject);
    inserted = true;
    subject->SetKey(key);
    return subject;
  } catch (const std::exception& e) {
    // A subject that could not take its key is not left registered.
    if (inserted) Subjects.erase(key);
    platform::Log::Error(std::string("Subject Creation error during at ") + e.what() + std::to_string(key));
    return nullptr;
  }
}

void CSubjectContainer::SubscribeToSubject(int key, IObserver* observer) { GetSubject(key).Subscribe(observer); }

ISubject& CSubjectContainer::GetSubject(int key) const { return *GetSubjectShared(key); }

std::shared_ptr<ISubject> CSubjectContainer::GetSubjectShared(int key) const {
  auto it = Subjects.find(key);
  if (it == Subjects.end()) throw std::out_of_range("no subject registered under key " + std::to_string(key));
  return it->second;
}

// Gives up the map's shares; a subject still held through GetSubjectShared lives on until its
// holder lets go.
void CSubjectContainer::Reset() { Subjects.clear(); }

void CSubjectContainer::RemoveAllObservers() {
  for (auto& [key, subject] : Subjects) subject->RemoveAllObservers();
}
