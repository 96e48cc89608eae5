#pragma once
// A hidden carrier for routines that must outlive the component that starts them: an empty top-level
// object with only this component on it. Whoever starts a routine on it owns the carrier and
// disposes of it; a carrier left alone goes with its scene.
#include "platform/core/Component.h"

namespace platform {
class World;
}

class CCoroutineWrapper final : public platform::Component {
  DP_COMPONENT(CCoroutineWrapper)
 public:
  // A new carrier in the world the game runs in (throws std::logic_error without one).
  static CCoroutineWrapper& GetNewWrapper();
  static CCoroutineWrapper& GetNewWrapper(platform::World& world);

  // Stops the carrier's routines and destroys its object (at the end of the frame).
  void Dispose();
};
