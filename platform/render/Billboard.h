#pragma once
// Turns its object to face the main camera every frame (late, after the game moved things), so a
// flat picture built facing -z, as the Quad primitive is, always shows its front to the view.
#include "platform/core/Component.h"

namespace platform {

class Billboard final : public Component {
  DP_COMPONENT(Billboard)

  template <class V>
  void Visit(V&) {}

  void OnEnable() override { Face(); }
  void LateUpdate() override { Face(); }

 private:
  void Face();
};

}  // namespace platform
