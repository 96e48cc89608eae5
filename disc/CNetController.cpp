#include "disc/CNetController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "disc/CDiscSkin.h"
#include "foundation/CMath.h"
#include "platform/core/Time.h"

namespace {
// The pull and aim lines wear the tint of the discs' skin once the discs are dressed: the pull in
// the skin's colour, the aim line in a light shade of it, both fading along the line.
void Tint(CLineRenderer* line, float lighter, float start_alpha, float end_alpha) {
  const std::optional<Rgba> tint = CDiscSkin::Tint();
  platform::LineRenderer* element = line ? line->RenderElement.Get() : nullptr;
  if (!tint || element == nullptr) return;
  Rgba c = CDiscSkin::Lighter(*tint, lighter);
  element->StartColor = {c.r, c.g, c.b, start_alpha};
  element->EndColor = {c.r, c.g, c.b, end_alpha};
}
}  // namespace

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
  CLineRenderer* line = AimLineRenderer.Get();
  if (!line) return;
  Tint(line, 0.6f, 0.94f, 0.4f);
  line->Show(from, to);
  // Thicker with more power; the authored widths are those of a full pull.
  if (platform::LineRenderer* element = line->RenderElement.Get()) {
    const float k = 0.45f + 0.55f * AimPower;
    element->StartWidth = line->StartWidth * k;
    element->EndWidth = line->EndWidth * k;
  }
}

void CNetController::DrawForceNet(Vec3 from, Vec3 to) {
  CLineRenderer* line = ForceLineRenderer.Get();
  if (!line) return;
  if (platform::LineRenderer* element = line->RenderElement.Get()) element->WidthCurve = AnimationCurve;
  Tint(line, 0.0f, 0.94f, 0.75f);
  line->Show(from, to);
  if (platform::LineRenderer* element = line->RenderElement.Get()) {
    const float k = 0.6f + 0.4f * AimPower;
    element->StartWidth = line->StartWidth * k;
    element->EndWidth = line->EndWidth * k;
  }
}

void CNetController::SetAimPower(float power01) { AimPower = std::clamp(power01, 0.0f, 1.0f); }

void CNetController::DrawStopMarker(Vec3 center) {
  CLineRenderer* line = StopMarkerRenderer.Get();
  if (!line) return;
  constexpr int kSegments = 40;
  RingPoints.resize(kSegments + 1);
  for (int i = 0; i <= kSegments; ++i) {
    const float a = 6.28318531f * static_cast<float>(i) / kSegments;
    RingPoints[i] = center + StopMarkerRadiusMeter * Vec3(std::cos(a), 0.0f, std::sin(a));
  }
  line->Show(RingPoints);
  if (platform::LineRenderer* element = line->RenderElement.Get()) {
    // Gold at a soft pull, red at full power.
    const Rgba soft{1.0f, 0.84f, 0.25f, 0.95f}, full{1.0f, 0.33f, 0.24f, 0.95f};
    const Rgba c = soft + (full - soft) * AimPower;
    element->StartColor = c;
    element->EndColor = c;
  }
}

void CNetController::HideStopMarker() {
  if (CLineRenderer* line = StopMarkerRenderer.Get()) line->DontShow();
}

void CNetController::Start() {
  IsInit = true;
  if (CLineRenderer* line = TargetLineRenderer.Get())
    if (platform::LineRenderer* element = line->RenderElement.Get()) TargetLineColor = element->StartColor;
}

void CNetController::FlashTargetLine() { FlashLeftSec = kFlashSec; }

void CNetController::Update() {
  if (FlashLeftSec <= 0.0f) return;
  FlashLeftSec = std::max(0.0f, FlashLeftSec - platform::Time::DeltaTime());
  CLineRenderer* line = TargetLineRenderer.Get();
  platform::LineRenderer* element = line ? line->RenderElement.Get() : nullptr;
  if (!element) return;
  // Up at once, then eased back to the authored line.
  const float f = FlashLeftSec / kFlashSec;
  const float pulse = f * f;
  element->StartWidth = element->EndWidth = line->StartWidth * (1.0f + 2.2f * pulse);
  const Rgba bright{0.0f, 0.9f, 0.4f, 1.0f};  // saturated, so it reads on the light lane
  element->StartColor = element->EndColor = TargetLineColor + (bright - TargetLineColor) * pulse;
}

void CNetController::ClearAimNets() {
  for (const auto* r : {&AimLineRenderer, &ForceLineRenderer, &StopMarkerRenderer})
    if (CLineRenderer* line = r->Get()) line->DontShow();
}

void CNetController::ClearAllNets() {
  for (const auto* r : {&TargetLineRenderer, &AimLineRenderer, &ForceLineRenderer, &StopMarkerRenderer})
    if (CLineRenderer* line = r->Get()) line->DontShow();
}

void CNetController::SetActiveLineRenderers(bool val) {
  for (const auto* r : {&TargetLineRenderer, &AimLineRenderer, &ForceLineRenderer, &StopMarkerRenderer})
    if (CLineRenderer* line = r->Get())
      if (platform::LineRenderer* element = line->RenderElement.Get()) element->SetEnabled(val);
}
