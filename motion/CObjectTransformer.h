#pragma once
// A straight, timed flight from StartPoint to EndPoint; at the end the notifier is called and the
// object leaves (through the pool's destroy by default), or only this component does.
#include "foundation/CTickTock.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "ui/anim/CDelegate.h"

class CObjectTransformer : public platform::Component {
  DP_COMPONENT(CObjectTransformer)
 public:
  bool DestroyObjectWhenFinished = true;
  Vec3 StartPoint{0.0f};
  Vec3 EndPoint{0.0f};
  float TravelTimeSec = 0.0f;
  // Called with the object when the flight is over.
  LifeTimeNotifierDelegate LifeTimeNotifier;
  bool UseObjectPoolingSystem = true;

  // Starts the timer: the fields are read from here on, so the creator sets them after adding.
  void Start() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("DestroyObjectWhenFinished", DestroyObjectWhenFinished);
    v("StartPoint", StartPoint);
    v("EndPoint", EndPoint);
    v("TravelTimeSec", TravelTimeSec);
    v("UseObjectPoolingSystem", UseObjectPoolingSystem);
  }

 protected:
  CTickTock Timer;
};
