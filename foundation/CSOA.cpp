#include "foundation/CSOA.h"

CSOA& CSOA::GetInstance() {
  if (!Instance) Instance.reset(new CSOA());
  return *Instance;
}

std::shared_ptr<ISubject> CSOA::AddSubject(int key, std::shared_ptr<ISubject> subject) {
  return GetInstance().Container.AddSubject(key, std::move(subject));
}

void CSOA::Reset() { GetInstance().Container.Reset(); }

void CSOA::Subscribe(int subject_key, IObserver* subscriber) {
  GetInstance().Container.GetSubject(subject_key).Subscribe(subscriber);
}

void CSOA::Publish(int subject_key, CObserverArgs* args) {
  // Held for the walk: an observer may reset the bus while it is being told.
  std::shared_ptr<ISubject> subject = GetInstance().Container.GetSubjectShared(subject_key);
  subject->Notify(args);
}
