#pragma once
// Ends its object's life a set time after it starts, optionally scaling the object meanwhile.
// The normal end is a destroy through the pool (switched off and kept); without
// DestroyObjectWhenFinished only this component goes and the object lives on.
#include "foundation/CTickTock.h"
#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "ui/anim/CDelegate.h"

class CLifeController final : public platform::Component {
  DP_COMPONENT(CLifeController)
 public:
  // At the end remove the whole object; if false, only this component.
  bool DestroyObjectWhenFinished = true;
  float LifeTimeSec = 0.0f;
  // Length of the scale animation; 0 or less means no scaling.
  float ScaleTimeSec = -1.0f;
  Vec3 StartScale{1.0f, 1.0f, 1.0f};
  Vec3 EndScale{1.0f, 1.0f, 1.0f};
  // Called with the object when the lifetime is over.
  LifeTimeNotifierDelegate LifeTimeNotifier;
  // Remove the object through the pool rather than destroying it outright.
  bool UseObjectPoolingSystem = true;

  void Start() override;
  void Update() override;

  template <class V>
  void Visit(V& v) {
    v("DestroyObjectWhenFinished", DestroyObjectWhenFinished);
    v("LifeTimeSec", LifeTimeSec);
    v("ScaleTimeSec", ScaleTimeSec);
    v("StartScale", StartScale);
    v("EndScale", EndScale);
    v("UseObjectPoolingSystem", UseObjectPoolingSystem);
  }

 private:
  // Age of the object, from the component's start.
  CTickTock Timer;
};
