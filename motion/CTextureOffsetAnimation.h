#pragma once
// Scrolling texture: every frame the main texture offset of the renderer's own material grows by
// OffsetPerSec x the game time since start-up, so the scroll speeds up as time passes.
#include <memory>

#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

class CTextureOffsetAnimation final : public platform::Component {
  DP_COMPONENT(CTextureOffsetAnimation)

  Vec2 OffsetPerSec{0.0f};
  std::shared_ptr<platform::Material> m_Material;  // the renderer's instance, taken at start

  template <class V>
  void Visit(V& v) {
    v("OffsetPerSec", OffsetPerSec);
  }

  void Start() override;
  void Update() override;
};
