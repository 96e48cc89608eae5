#include "ui/CUIScaler.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void CUIScaler::Awake() {
  ThisRect = &platform::ui::EnsureRectTransform(GetSceneObject());
  ParentRect = ThisRect->ParentRect();
  InitialWidth = ThisRect->Width();
  InitialHeight = ThisRect->Height();
  AspectRatio = InitialWidth / InitialHeight;
}

void CUIScaler::Update() {
  using platform::ui::Axis;
  platform::ui::RectTransform* self = ThisRect.Get();
  platform::ui::RectTransform* parent = ParentRect.Get();
  if (self == nullptr || parent == nullptr) {
    SetEnabled(false);
    return;
  }
  const bool has_h = heightRatio != -1.0f, has_w = widthRatio != -1.0f;
  if (!has_h && !has_w) {
    platform::Log::DiagError("CUIScaler on '" + GetSceneObject().Path() +
                             "': neither heightRatio nor widthRatio is set; the size is left as it is");
    SetEnabled(false);
    return;
  }
  if (!(has_h && has_w) && !std::isfinite(AspectRatio)) {
    // No height at creation (laid out later, say): the ratio is taken again until it means one.
    AspectRatio = self->Width() / self->Height();
    if (!std::isfinite(AspectRatio)) return;
  }
  float h = has_h ? parent->Height() * heightRatio : 0.0f;
  float w = has_w ? parent->Width() * widthRatio : 0.0f;
  if (!has_h) h = w / AspectRatio;
  if (!has_w) w = h * AspectRatio;
  if (!std::isfinite(w) || !std::isfinite(h)) return;
  self->SetSizeWithCurrentAnchors(Axis::Horizontal, w);
  self->SetSizeWithCurrentAnchors(Axis::Vertical, h);
  SetEnabled(false);
}
