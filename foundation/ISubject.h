/*
 * The interface through which the bus handles a subject; the virtual destructor lets an
 * implementation be deleted through it.
 */
#pragma once

class IObserver;
class CObserverArgs;

class ISubject {
 public:
  virtual ~ISubject() = default;
  virtual void Subscribe(IObserver* observer) = 0;
  virtual void Unsubscribe(IObserver* observer) = 0;
  virtual void SetKey(int val) = 0;
  virtual void Notify(CObserverArgs* args) = 0;
  virtual void RemoveAllObservers() = 0;
};
