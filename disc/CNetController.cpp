/*
 * Chooses the points of the three aim lines and passes them to their CLineRenderer components,
 * skipping a line that is not set. The target line also needs the list given through
 * SetAllNodeObjects.
 */
#include "disc/CNetController.h"

#include <utility>

#include <glm/geometric.hpp>

#include "foundation/CMath.h"

void CNetController::DrawNetBetweenNodesExpectSelectedNode(platform::SceneObject* selected_node) {
  if (!selected_node || !AllNodeObjects) return;
  TargetPoints.clear();
  for (const auto& node : *AllNodeObjects)
    if (platform::SceneObject* o = node.Get(); o && o != selected_node) TargetPoints.push_back(o->GetTransform().Position());
  // With fewer than two other discs the target line is left as it was, not cleared.
  if (TargetPoints.size() < 2) return;
  // Ordered so the line runs from the disc on the right to the one on the left, seen from the
  // selected disc looking at them.
  const Vec3 s = selected_node->GetTransform().Position();
  const Vec3 a = TargetPoints[0] - s;
  const Vec3 b = TargetPoints[1] - s;
  const Vec3 up{0.0f, 1.0f, 0.0f};
  // With the selected disc at the origin, a = (-1, 0, 1) and b = (1, 0, 1) give a cross product
  // with y = 2, so the two are swapped and the line starts at b.
  if (CMath::SignedAngle(a, b) != 0.0f && glm::dot(up, glm::cross(a, b)) >= 0.0f)
    std::swap(TargetPoints[0], TargetPoints[1]);
  if (CLineRenderer* line = TargetLineRenderer.Get()) line->Show(TargetPoints);
}

void CNetController::DrawAimNet(Vec3 from, Vec3 to) {
  if (CLineRenderer* line = AimLineRenderer.Get()) line->Show(from, to);
}

void CNetController::DrawForceNet(Vec3 from, Vec3 to) {
  CLineRenderer* line = ForceLineRenderer.Get();
  if (!line) return;
  if (platform::LineRenderer* element = line->RenderElement.Get()) element->WidthCurve = AnimationCurve;
  line->Show(from, to);
}

void CNetController::ClearAllNets() {
  for (const auto* r : {&TargetLineRenderer, &AimLineRenderer, &ForceLineRenderer})
    if (CLineRenderer* line = r->Get()) line->DontShow();
}

// Leaves the points alone, whereas ClearAllNets empties the lines until they are drawn again.
void CNetController::SetActiveLineRenderers(bool val) {
  for (const auto* r : {&TargetLineRenderer, &AimLineRenderer, &ForceLineRenderer})
    if (CLineRenderer* line = r->Get())
      if (platform::LineRenderer* element = line->RenderElement.Get()) element->SetEnabled(val);
}
