#pragma once
// A picture or a plain coloured rectangle.
//   Simple   the sprite stretched over the rectangle (PreserveAspect fits it inside instead)
//   Sliced   nine-slice: the sprite's border stays SliceScale x its pixel size, the middle
//            stretches; rounded panels and buttons
//   Filled   part of the picture, FillAmount 0..1 of it, by FillMethod:
//              Horizontal  FillOrigin 0 left, 1 right
//              Vertical    FillOrigin 0 bottom, 1 top
//              Radial90    around a corner: 0 lower left, 1 upper left, 2 upper right, 3 lower right
//              Radial180   around an edge's middle: 0 bottom, 1 left, 2 top, 3 right
//              Radial360   around the centre, starting 0 at the bottom, 1 right, 2 top, 3 left
//            radial fills turn clockwise unless FillClockwise is false.
// Without a sprite the image is its colour.
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteLibrary.h"

namespace platform::ui {

class Sprite;

enum class ImageType : int32_t { Simple, Sliced, Filled };
enum class ImageFillMethod : int32_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image final : public Graphic {
  DP_COMPONENT(Image)

  template <class V>
  void Visit(V& v) {
    VisitGraphic(v);
    v("Sprite", sprite_.name);
    v("Type", type_);
    v("PreserveAspect", preserve_aspect_);
    v("FillCenter", fill_center_);
    v("SliceScale", slice_scale_);
    v("FillMethod", fill_method_);
    v("FillOrigin", fill_origin_);
    v("FillAmount", fill_amount_);
    v("FillClockwise", fill_clockwise_);
  }

  // The sprite shown (nullptr: a plain colour). A name no source knows is reported once and the
  // image draws its colour.
  std::shared_ptr<Sprite> GetSprite() const;
  // Shows `sprite`, registering it with the sprite library so copies of this image find it.
  void SetSprite(const std::shared_ptr<Sprite>& sprite);
  const std::string& SpriteName() const { return sprite_.name; }
  void SetSpriteName(std::string name) { sprite_.name = std::move(name); }

  ImageType Type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  bool PreserveAspect() const { return preserve_aspect_; }
  void SetPreserveAspect(bool on) { preserve_aspect_ = on; }
  bool FillCenter() const { return fill_center_; }
  void SetFillCenter(bool on) { fill_center_ = on; }
  float SliceScale() const { return slice_scale_; }
  void SetSliceScale(float s) { slice_scale_ = s; }
  ImageFillMethod FillMethod() const { return fill_method_; }
  void SetFillMethod(ImageFillMethod m) { fill_method_ = m; }
  int32_t FillOrigin() const { return fill_origin_; }
  void SetFillOrigin(int32_t o) { fill_origin_ = o; }
  float FillAmount() const { return fill_amount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);
  bool FillClockwise() const { return fill_clockwise_; }
  void SetFillClockwise(bool on) { fill_clockwise_ = on; }

  void Populate(GraphicMesh& mesh) override;
  bool GetLayoutSizes(Axis axis, LayoutSizes& out) override;

 private:
  SpriteRef sprite_;
  ImageType type_ = ImageType::Simple;
  bool preserve_aspect_ = false;
  bool fill_center_ = true;
  float slice_scale_ = 1.0f;
  ImageFillMethod fill_method_ = ImageFillMethod::Horizontal;
  int32_t fill_origin_ = 0;
  float fill_amount_ = 1.0f;
  bool fill_clockwise_ = true;
};

// Triangles of the part of `rect` a fill shows, with UVs mapped from the whole rectangle onto
// `uv_lo`..`uv_hi`. Shared by Image and tests of fill shapes.
void FillGeometry(GraphicMesh& mesh, const Rect& rect, glm::vec2 uv_lo, glm::vec2 uv_hi, Rgba color,
                  ImageFillMethod method, int origin, float amount, bool clockwise);

}  // namespace platform::ui
