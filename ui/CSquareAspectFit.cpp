#include "ui/CSquareAspectFit.h"

#include <algorithm>

void CSquareAspectFit::Awake() {
  RectTR = &platform::ui::EnsureRectTransform(GetSceneObject());
  Fit();
}

void CSquareAspectFit::Fit() {
  platform::ui::RectTransform* rect = RectTR.Get();
  if (rect == nullptr) return;
  const float side = std::min(rect->Width(), rect->Height());
  rect->SetSizeWithCurrentAnchors(platform::ui::Axis::Horizontal, side);
  rect->SetSizeWithCurrentAnchors(platform::ui::Axis::Vertical, side);
}
