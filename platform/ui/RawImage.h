#pragma once
// A whole texture over the rectangle, with a UV rectangle (x, y, width, height in 0..1 of the
// texture) choosing the part shown. Without a texture it draws its colour.
#include <memory>

#include <glm/vec4.hpp>

#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteLibrary.h"

namespace platform::ui {

class RawImage final : public Graphic {
  DP_COMPONENT(RawImage)

  template <class V>
  void Visit(V& v) {
    VisitGraphic(v);
    v("Texture", texture_.name);
    v("UvRect", uv_rect_);
  }

  std::shared_ptr<Sprite> GetTexture() const;
  void SetTexture(const std::shared_ptr<Sprite>& texture) { texture_.Set(texture); }
  const std::string& TextureName() const { return texture_.name; }
  void SetTextureName(std::string name) { texture_.name = std::move(name); }
  glm::vec4 UvRect() const { return uv_rect_; }
  void SetUvRect(glm::vec4 r) { uv_rect_ = r; }

  void Populate(GraphicMesh& mesh) override;
  bool GetLayoutSizes(Axis axis, LayoutSizes& out) override;

 private:
  SpriteRef texture_;
  glm::vec4 uv_rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace platform::ui
