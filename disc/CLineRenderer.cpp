/*
 * Hands points and widths to the engine's line renderer, both Show overloads ending in the same
 * path.
 */
#include "disc/CLineRenderer.h"

void CLineRenderer::Show(std::vector<Vec3>& pos_list) {
  if (pos_list.size() < 2) return;
  if (Offset != Vec3(0.0f))
    for (Vec3& p : pos_list) p += Offset;
  platform::LineRenderer* line = RenderElement.Get();
  if (!line) return;
  line->SetPositions(pos_list);
  line->StartWidth = StartWidth;
  line->EndWidth = EndWidth;
}

// TwoPoints is refilled on each call, so Offset does not add up in it.
void CLineRenderer::Show(Vec3 from, Vec3 to) {
  TwoPoints.resize(2);
  TwoPoints[0] = from;
  TwoPoints[1] = to;
  Show(TwoPoints);
}

void CLineRenderer::DontShow() {
  if (platform::LineRenderer* line = RenderElement.Get()) line->SetPositionCount(0);
}
