#pragma once
// A copy of the graphic on the same object, drawn beneath it, moved by EffectDistance (local
// units, x right, y up) in EffectColor. With UseGraphicAlpha the copy's alpha is multiplied by
// the graphic's, so a fading label takes its shadow with it.
#include <glm/vec2.hpp>

#include "platform/ui/UiElement.h"
#include "platform/ui/UiGeometry.h"

namespace platform::ui {

class Shadow : public UiElement {
  DP_COMPONENT(Shadow)

  template <class V>
  void Visit(V& v) {
    v("EffectColor", effect_color_);
    v("EffectDistance", effect_distance_);
    v("UseGraphicAlpha", use_graphic_alpha_);
  }
  uint32_t UiRoles() const override { return kRoleEffect; }

  Rgba EffectColor() const { return effect_color_; }
  void SetEffectColor(Rgba c) { effect_color_ = c; }
  glm::vec2 EffectDistance() const { return effect_distance_; }
  void SetEffectDistance(glm::vec2 d) { effect_distance_ = d; }
  bool UseGraphicAlpha() const { return use_graphic_alpha_; }
  void SetUseGraphicAlpha(bool on) { use_graphic_alpha_ = on; }

  // The offsets of the copies this effect draws (one for a shadow, four for an outline).
  virtual int Copies() const { return 1; }
  virtual glm::vec2 CopyOffset(int i) const {
    (void)i;
    return effect_distance_;
  }

 protected:
  Rgba effect_color_{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effect_distance_{1.0f, -1.0f};
  bool use_graphic_alpha_ = true;
};

// Four shadows around the graphic: at (+x, +y), (+x, -y), (-x, +y) and (-x, -y) of the distance.
class Outline final : public Shadow {
  DP_COMPONENT(Outline)

  template <class V>
  void Visit(V& v) {
    Shadow::Visit(v);
  }
  int Copies() const override { return 4; }
  glm::vec2 CopyOffset(int i) const override {
    return {(i < 2 ? 1.0f : -1.0f) * effect_distance_.x, (i % 2 == 0 ? 1.0f : -1.0f) * effect_distance_.y};
  }
};

}  // namespace platform::ui
