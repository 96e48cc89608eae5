#pragma once

class CObserverArgs;

class IObserver {
 public:
  virtual ~IObserver() = default;
  // `obj` is null when the publisher sent no payload.
  virtual void UpdateObserver(CObserverArgs* obj) = 0;
};
