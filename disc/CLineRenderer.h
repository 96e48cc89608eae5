#pragma once
// One line of the aim net: draws a polyline through world points on the engine's line renderer,
// lifted by Offset, at the authored start and end widths.
#include <vector>

#include "foundation/Types.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/LineRenderer.h"

class CLineRenderer : public platform::Component {
  DP_COMPONENT(CLineRenderer)

  platform::Ref<platform::LineRenderer> RenderElement;
  float StartWidth = 0.01f;  // metres
  float EndWidth = 0.01f;
  Vec3 Offset{0.0f};

  template <class V>
  void Visit(V& v) {
    v("RenderElement", RenderElement);
    v("StartWidth", StartWidth);
    v("EndWidth", EndWidth);
    v("Offset", Offset);
  }

  // Fewer than two points draw nothing and leave the line as it was. A non-zero Offset is added
  // to the caller's points in place.
  void Show(std::vector<Vec3>& pos_list);
  void Show(Vec3 from, Vec3 to);
  void DontShow();

 private:
  std::vector<Vec3> TwoPoints;  // Show(from, to) reuses it
};
