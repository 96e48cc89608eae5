#pragma once
// The layout rectangle of a widget.
//
// The object's Transform stays the one source of its placement: a widget's world position is its
// position in screen pixels, and its local position is its pivot's place in the parent's local
// units. The rectangle adds anchors, a pivot and a size delta on top:
//   anchor points   = parent rect corner + anchor fractions x parent size
//   size            = (anchor max - anchor min) x parent size + size delta
//   rect            = [-pivot x size, (1 - pivot) x size] around the local position
//   anchored position = local position - lerp(anchor min point, anchor max point, pivot)
// When the parent's rectangle changes (a resize, a layout group, a new screen) or the anchors or
// pivot change, the widget keeps its anchored position: its local position moves with the anchor
// reference. That happens lazily, the next time the rectangle is read or laid out, so a write
// reads back as written at once and code that moves the Transform directly (labels placed at a
// screen point) keeps working. The setters also bring the children in line at once, so their
// Transforms read true straight away; the lazy step covers the rest (fields written by a scene
// loader, parents resized by the canvas). After a change of parent the Transform's placement is kept as the
// core left it (world or local, as the caller asked) and becomes the new anchored position.
#include <array>
#include <limits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiGeometry.h"

namespace platform::ui {

class RectTransform final : public Component {
  DP_COMPONENT(RectTransform)

  // Authored fields. "AnchoredPosition" is applied once, when the widget comes to life (or is
  // first laid out), so scene files can place widgets by anchors; afterwards the Transform holds
  // the position and a copy of a live widget copies that.
  template <class V>
  void Visit(V& v) {
    v("AnchorMin", anchor_min_);
    v("AnchorMax", anchor_max_);
    v("Pivot", pivot_);
    v("SizeDelta", size_delta_);
    v("AnchoredPosition", authored_position_);
  }

  void Awake() override;

  glm::vec2 AnchorMin() const { return anchor_min_; }
  glm::vec2 AnchorMax() const { return anchor_max_; }
  void SetAnchorMin(glm::vec2 a);
  void SetAnchorMax(glm::vec2 a);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  glm::vec2 Pivot() const { return pivot_; }
  void SetPivot(glm::vec2 p);
  glm::vec2 SizeDelta() const { return size_delta_; }
  void SetSizeDelta(glm::vec2 s);

  // The pivot's offset from the anchor reference point, in the parent's local units.
  glm::vec2 AnchoredPosition();
  void SetAnchoredPosition(glm::vec2 p);

  glm::vec3 LocalScale() const { return GetTransform().LocalScale(); }
  void SetLocalScale(glm::vec3 s) { GetTransform().SetLocalScale(s); }

  // The size from the anchors, the parent's size and the size delta (local units).
  glm::vec2 Size() const;
  float Width() const { return Size().x; }
  float Height() const { return Size().y; }
  // The rectangle in the widget's own local units, relative to its pivot.
  Rect GetRect() const;
  // Sets the size along one axis by the size delta, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The four corners in world space (screen pixels): lower left, upper left, upper right, lower
  // right.
  std::array<glm::vec3, 4> WorldCorners();
  // The screen-aligned box around the corners, in screen pixels.
  Rect ScreenRect();
  // The centre of the rectangle in screen pixels.
  glm::vec2 ScreenCenter();

  // The parent's rectangle transform, if the parent has one.
  RectTransform* ParentRect() const;

  // Brings the local position in line with the parent's current rectangle (see above). Cheap
  // when nothing changed; layout and drawing call it top-down before reading positions.
  void Reconcile();

  // Brings the children's positions in line with this rectangle (after a change of its size,
  // anchors or pivot), so code that reads their Transforms directly sees where they are.
  void PropagateToChildren();

  // Places the rectangle along one axis, from a layout group: `min_edge` is the rect's lower (x:
  // left) edge in the parent's local units and `size` its size; the anchors stay.
  void PlaceAlongAxis(Axis axis, float min_edge, float size);
  // Places the pivot at `local` (parent's local units) along one axis, leaving the size.
  void SetLocalAlongAxis(Axis axis, float local);

 private:
  // Where the anchor reference point lies in the parent's local units, for the current parent
  // rectangle, anchors and pivot.
  glm::vec2 AnchorReference() const;
  void MarkReconciled();

  glm::vec2 anchor_min_{0.5f, 0.5f};
  glm::vec2 anchor_max_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 size_delta_{100.0f, 100.0f};
  // Scene files' anchored position, until applied; NaN when there is none.
  glm::vec2 authored_position_{std::numeric_limits<float>::quiet_NaN()};

  // The parent's rectangle transform as last found (looked up again when the parent changes or
  // that component is gone).
  mutable const SceneObject* parent_seen_ = nullptr;
  mutable Ref<RectTransform> parent_rect_;

  // The reference the local position was last brought in line with, and under which parent.
  bool reconciled_ = false;
  Handle reconciled_parent_{};
  glm::vec2 reconciled_reference_{0.0f};
};

// The object's rectangle transform, added when it has none.
RectTransform& EnsureRectTransform(SceneObject& object);

}  // namespace platform::ui
