#pragma once
// The payload of one publication: made by the publisher and seen, as the same object, by every
// observer of the subject.
#include <string>

#include "platform/core/Object.h"

class CObserverArgs {
 public:
  int GetKey() const { return Key; }
  void SetKey(int val) { Key = val; }
  // None once the object has been destroyed.
  platform::Object* GetObject() const { return ObjectVal.Get(); }
  void SetObject(platform::Object* val) { ObjectVal = platform::Ref<platform::Object>(val); }

  int Key = 0;  // the subject's key, set when it notifies
  std::string StringVal;
  int IntVal = 0;
  bool BoolVal = false;

 private:
  platform::Ref<platform::Object> ObjectVal;
};
