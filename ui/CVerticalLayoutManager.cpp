#include "ui/CVerticalLayoutManager.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void CVerticalLayoutManager::Start() {
  platform::SceneObject& o = GetSceneObject();
  Layout = o.GetComponent<platform::ui::VerticalLayoutGroup>();
  LayoutRectTransform = &platform::ui::EnsureRectTransform(o);
  if (!Layout) {
    platform::Log::DiagError("CVerticalLayoutManager on '" + o.Path() + "' has no VerticalLayoutGroup on its object");
    return;
  }
  std::vector<platform::ui::RectTransform*> rects;
  o.GetComponentsInChildren(rects);  // its own included
  float sum = 0.0f;
  for (platform::ui::RectTransform* r : rects) sum += r->SizeDelta().y;
  const float k = static_cast<float>(rects.size());
  const platform::ui::RectOffset& pad = Layout->Padding();
  LayoutRectTransform->SetSizeDelta(
      {0.0f, sum + Layout->Spacing() * (k - 1.0f) + static_cast<float>(pad.Top + pad.Bottom) -
                 LayoutRectTransform->Height()});
}
