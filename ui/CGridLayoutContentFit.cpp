#include "ui/CGridLayoutContentFit.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

void CGridLayoutContentFit::Start() {
  platform::SceneObject& o = GetSceneObject();
  auto* grid = o.GetComponent<platform::ui::GridLayoutGroup>();
  if (grid == nullptr) {
    platform::Log::DiagError("CGridLayoutContentFit on '" + o.Path() + "' has no GridLayoutGroup on its object");
    return;
  }
  platform::ui::RectTransform& rect = platform::ui::EnsureRectTransform(o);
  const int n = grid->ConstraintCount();
  const float cell = rect.Width() / static_cast<float>(n);
  grid->SetCellSize({cell, cell});
  const int children = static_cast<int>(o.ChildCount());
  const int rows = (children + n - 1) / n;
  platform::ui::RectTransform* parent = rect.ParentRect();
  const float parent_height = parent ? parent->Height() : 0.0f;
  rect.SetSizeDelta({0.0f, cell * static_cast<float>(rows) - parent_height});
}
