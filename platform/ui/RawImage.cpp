/*
 * Draws one quad over the widget's rectangle, tinted by its colour and textured when a sprite
 * resolves, and asks the layout for the shown part's size.
 */
#include "platform/ui/RawImage.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace platform::ui {

std::shared_ptr<Sprite> RawImage::GetTexture() const {
  return texture_.Resolve(GetSceneObject(), "RawImage", "it is drawn as a plain rectangle of its colour");
}

void RawImage::Populate(GraphicMesh& mesh) {
  if (std::shared_ptr<Sprite> tex = GetTexture()) {
    mesh.texture = TextureKind::Sprite;
    // The mesh gets a bare pointer and this shared_ptr ends with the block, so another owner must
    // outlive the mesh's use.
    mesh.sprite = tex.get();
  }
  Rect r = GetRectTransform().GetRect();
  glm::vec2 uv_lo(uv_rect_.x, uv_rect_.y);
  glm::vec2 uv_hi(uv_rect_.x + uv_rect_.z, uv_rect_.y + uv_rect_.w);
  mesh.Quad(r.Min(), r.Max(), uv_lo, uv_hi, color_);
}

bool RawImage::GetLayoutSizes(Axis axis, LayoutSizes& out) {
  std::shared_ptr<Sprite> tex = GetTexture();
  if (!tex) return false;
  float full = static_cast<float>(axis == Axis::Horizontal ? tex->Width() : tex->Height());
  // A texture 200 wide with a UV width of 0.5 prefers 100.
  out = {0.0f, full * (axis == Axis::Horizontal ? uv_rect_.z : uv_rect_.w), 0.0f};
  return true;
}

}  // namespace platform::ui
