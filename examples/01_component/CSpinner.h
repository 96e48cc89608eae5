#pragma once
// Turns its object about an axis at a steady rate and says so after every full turn.
#include "foundation/Types.h"
#include "platform/core/Component.h"

class CSpinner : public platform::Component {
  // Names the type ("CSpinner", as scene files write it) and hooks up Visit.
  DP_COMPONENT(CSpinner)

  // Authored fields: public, with the defaults a scene may override.
  float DegreesPerSec = 90.0f;
  Vec3 Axis{0.0f, 1.0f, 0.0f};

  // The one list of authored fields: the scene loader, cloning and the XML serialiser read it.
  template <class V>
  void Visit(V& v) {
    v("DegreesPerSec", DegreesPerSec);
    v("Axis", Axis);
  }

  void Start() override;
  void Update() override;

  // An operation: registered by name, so a button or a delayed Invoke can call it.
  void Reverse() { DegreesPerSec = -DegreesPerSec; }

  float TurnedDegrees() const { return turned_; }
  int FullTurns() const { return turns_; }

 private:
  // Run state: not authored, so not in Visit; a clone starts it afresh.
  float turned_ = 0.0f;
  int turns_ = 0;
};
