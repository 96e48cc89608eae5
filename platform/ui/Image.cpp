/*
 * Turns an image's rectangle, sprite and type into quads or triangles for a GraphicMesh. Populate
 * fetches the sprite, may shrink the rectangle to the sprite's aspect, then emits a single quad, a
 * nine-slice grid or a partial fill. FillGeometry cuts linear fills as a smaller quad and hands
 * radial ones to Wedge, which builds a fan from points on the rectangle's edge. GetLayoutSizes
 * reports sizes from the same sprite to the layout.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteLibrary.h"

namespace platform::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a position in r linearly onto the UV range. A rectangle with no width or height yields the
// low UV on that axis instead of dividing by zero.
glm::vec2 UvAt(glm::vec2 p, const Rect& r, glm::vec2 uv_lo, glm::vec2 uv_hi) {
  glm::vec2 f((r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f), (r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f));
  return glm::mix(uv_lo, uv_hi, f);
}

// Where a ray from `c` (inside or on the rectangle) along angle `a` leaves the rectangle.
glm::vec2 RayExit(glm::vec2 c, float a, const Rect& r) {
  glm::vec2 d(std::cos(a), std::sin(a));
  // The nearest edge in the ray's direction wins. Components near zero are skipped because their
  // division would blow up, and a negative distance is raised to zero so the point never falls
  // behind c.
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
  if (t > 1e29f) t = 0.0f;
  return c + d * std::max(t, 0.0f);
}

// The wedge of `rect` seen from `c`, from angle `start` turning `sweep` radians (clockwise when
// `dir` is -1), as a triangle fan.
void Wedge(GraphicMesh& mesh, const Rect& rect, glm::vec2 c, float start, float sweep, float dir, glm::vec2 uv_lo,
           glm::vec2 uv_hi, Rgba color) {
  if (sweep <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  struct Point {
    float rel;
    glm::vec2 p;
  };
  // Room for the worst case: the two end rays plus four corners.
  std::array<Point, 6> pts{};
  size_t n = 0;
  pts[n++] = {0.0f, RayExit(c, start, rect)};
  const glm::vec2 corners[4] = {rect.Min(), {rect.x, rect.y + rect.height}, rect.Max(), {rect.x + rect.width, rect.y}};
  for (glm::vec2 k : corners) {
    glm::vec2 d = k - c;
    if (std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f) continue;  // the wedge's own apex
    // Angle from the start, measured in the turning direction and wrapped into 0 to 2 pi, so it
    // compares directly with sweep. Corners within 1e-5 of either end are dropped, as the end rays
    // already supply those points.
    float rel = (std::atan2(d.y, d.x) - start) * dir;
    rel = std::fmod(rel, 2.0f * kPi);
    if (rel < 0.0f) rel += 2.0f * kPi;
    if (rel > 1e-5f && rel < sweep - 1e-5f) pts[n++] = {rel, k};
  }
  pts[n++] = {sweep, RayExit(c, start + dir * sweep, rect)};
  // Corners were gathered in rectangle order and the end ray last, but the fan needs neighbours by
  // angle or its triangles would overlap.
  for (size_t i = 1; i < n; ++i)  // at most six points: an insertion sort
    for (size_t j = i; j > 0 && pts[j].rel < pts[j - 1].rel; --j) std::swap(pts[j], pts[j - 1]);
  uint32_t apex = mesh.Add(c, UvAt(c, rect, uv_lo, uv_hi), color);
  uint32_t prev = mesh.Add(pts[0].p, UvAt(pts[0].p, rect, uv_lo, uv_hi), color);
  for (size_t i = 1; i < n; ++i) {
    uint32_t cur = mesh.Add(pts[i].p, UvAt(pts[i].p, rect, uv_lo, uv_hi), color);
    // Counter-clockwise winding whatever the turning direction (no culling, but keep it tidy).
    if (dir > 0.0f)
      mesh.Triangle(apex, prev, cur);
    else
      mesh.Triangle(apex, cur, prev);
    prev = cur;
  }
}

}  // namespace

// Linear fills return from inside the switch; radial ones only pick a centre, a start angle and a
// full turn, of which amount is the share Wedge sweeps.
void FillGeometry(GraphicMesh& mesh, const Rect& r, glm::vec2 uv_lo, glm::vec2 uv_hi, Rgba color,
                  ImageFillMethod method, int origin, float amount, bool clockwise) {
  amount = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  glm::vec2 lo = r.Min(), hi = r.Max();
  switch (method) {
    case ImageFillMethod::Horizontal:
    case ImageFillMethod::Vertical: {
      int axis = method == ImageFillMethod::Horizontal ? 0 : 1;
      if (origin == 1)
        lo[axis] = hi[axis] - (hi[axis] - lo[axis]) * amount;
      else
        hi[axis] = lo[axis] + (hi[axis] - lo[axis]) * amount;
      // UVs are taken relative to the whole r, so the picture is cut off rather than squeezed: a
      // horizontal fill of 0.25 from the left shows u from 0 to 0.25.
      mesh.Quad(lo, hi, UvAt(lo, r, uv_lo, uv_hi), UvAt(hi, r, uv_lo, uv_hi), color);
      return;
    }
    case ImageFillMethod::Radial90:
    case ImageFillMethod::Radial180:
    case ImageFillMethod::Radial360:
      break;
  }
  float dir = clockwise ? -1.0f : 1.0f;
  float total;
  glm::vec2 c;
  float cw_start;  // where a clockwise fill starts, radians
  // Wraps any origin into 0 to 3, negatives included: 5 becomes 1 and -1 becomes 3.
  int o = ((origin % 4) + 4) % 4;
  if (method == ImageFillMethod::Radial360) {
    total = 2.0f * kPi;
    c = r.Center();
    // A full circle starts at the same angle in both directions, so it needs no shift for
    // counter-clockwise fills.
    const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};  // bottom, right, top, left
    float s = starts[o];
    Wedge(mesh, r, c, s, total * amount, dir, uv_lo, uv_hi, color);
    return;
  }
  if (method == ImageFillMethod::Radial180) {
    total = kPi;
    const glm::vec2 centres[4] = {{r.Center().x, r.y}, {r.x, r.Center().y}, {r.Center().x, r.y + r.height},
                                  {r.x + r.width, r.Center().y}};
    // Each start lies along the edge holding the centre. For origin 0, the bottom middle, a
    // clockwise fill runs from pi (left) over the top to 0 (right).
    const float starts[4] = {kPi, 0.5f * kPi, 0.0f, -0.5f * kPi};
    c = centres[o];
    cw_start = starts[o];
  } else {
    total = 0.5f * kPi;
    const glm::vec2 centres[4] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
    // Same order as the corners above: from the lower left a clockwise fill begins pointing up at
    // pi/2 and ends pointing right at 0.
    const float starts[4] = {0.5f * kPi, 0.0f, -0.5f * kPi, kPi};
    c = centres[o];
    cw_start = starts[o];
  }
  // Counter-clockwise fills start where the clockwise ones end.
  float start = clockwise ? cw_start : cw_start - total;
  Wedge(mesh, r, c, start, total * amount, dir, uv_lo, uv_hi, color);
}

std::shared_ptr<Sprite> Image::GetSprite() const {
  return sprite_.Resolve(GetSceneObject(), "Image", "it is drawn as a plain rectangle of its colour");
}

void Image::SetSprite(const std::shared_ptr<Sprite>& sprite) { sprite_.Set(sprite); }

void Image::SetFillAmount(float amount) {
  // The finite check comes first because clamp would let NaN through; infinities also become 0.
  fill_amount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::Populate(GraphicMesh& mesh) {
  std::shared_ptr<Sprite> sprite = GetSprite();
  if (sprite) {
    mesh.texture = TextureKind::Sprite;
    mesh.sprite = sprite.get();
  }
  Rect r = GetRectTransform().GetRect();
  const glm::vec2 uv_lo(0.0f), uv_hi(1.0f);
  // Shrinks the longer side and shares the slack by the pivot. A square sprite in a 200 by 100
  // rectangle becomes 100 wide, moved right by 50 for a pivot of 0.5. Sliced images are left out,
  // since their middle is meant to stretch.
  if (preserve_aspect_ && sprite && type_ != ImageType::Sliced && r.width > 0.0f && r.height > 0.0f) {
    float aspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
    glm::vec2 pivot = GetRectTransform().Pivot();
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    }
  }
  switch (type_) {
    case ImageType::Simple:
      mesh.Quad(r.Min(), r.Max(), uv_lo, uv_hi, color_);
      return;
    case ImageType::Filled:
      FillGeometry(mesh, r, uv_lo, uv_hi, color_, fill_method_, fill_origin_, fill_amount_, fill_clockwise_);
      return;
    case ImageType::Sliced:
      break;
  }
  if (!sprite || sprite->Border() == glm::vec4(0.0f)) {
    mesh.Quad(r.Min(), r.Max(), uv_lo, uv_hi, color_);
    return;
  }
  // Nine slices. The border in local units, shrunk evenly when the rectangle is smaller.
  glm::vec4 b = sprite->Border();  // left, bottom, right, top (pixels)
  float k = std::isfinite(slice_scale_) && slice_scale_ > 0.0f ? slice_scale_ : 1.0f;
  glm::vec4 lb = b * k;
  // Opposite borders shrink by one factor so they meet without crossing: 30 and 30 in a width of
  // 40 become 20 and 20, leaving the middle column no width.
  float sx = lb.x + lb.z > r.width && lb.x + lb.z > 0.0f ? r.width / (lb.x + lb.z) : 1.0f;
  float sy = lb.y + lb.w > r.height && lb.y + lb.w > 0.0f ? r.height / (lb.y + lb.w) : 1.0f;
  lb.x *= sx;
  lb.z *= sx;
  lb.y *= sy;
  lb.w *= sy;
  const float xs[4] = {r.x, r.x + lb.x, r.x + r.width - lb.z, r.x + r.width};
  const float ys[4] = {r.y, r.y + lb.y, r.y + r.height - lb.w, r.y + r.height};
  float sw = static_cast<float>(sprite->Width()), sh = static_cast<float>(sprite->Height());
  // UVs use the unscaled pixel border, so slice scale and shrinking change how large a corner is
  // drawn, not which part of the sprite it shows.
  const float us[4] = {0.0f, b.x / sw, 1.0f - b.z / sw, 1.0f};
  const float vs[4] = {0.0f, b.y / sh, 1.0f - b.w / sh, 1.0f};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fill_center_) continue;
      // Columns or rows without extent, such as a zero border on one side, add no quads.
      if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
      mesh.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color_);
    }
}

bool Image::GetLayoutSizes(Axis axis, LayoutSizes& out) {
  std::shared_ptr<Sprite> sprite = GetSprite();
  // Returning false leaves out untouched; a plain colour has no size to ask for.
  if (!sprite) return false;
  int i = static_cast<int>(axis);
  if (type_ == ImageType::Sliced) {
    // A sliced image asks only for room for its borders, since the middle can stretch from
    // nothing.
    glm::vec4 b = sprite->Border() * (slice_scale_ > 0.0f ? slice_scale_ : 1.0f);
    out.min = i == 0 ? b.x + b.z : b.y + b.w;
    out.preferred = out.min;
  } else {
    out.min = 0.0f;
    out.preferred = static_cast<float>(i == 0 ? sprite->Width() : sprite->Height());
  }
  out.flexible = 0.0f;
  return true;
}

}  // namespace platform::ui
