/*
 * Merges the size requests of an object's enabled UI components into one min, preferred and
 * flexible set for an axis. Layout groups and graphics compete by maximum during the scan, while a
 * LayoutElement is held back until the scan ends, so its values win wherever it stands in the
 * component order.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"

namespace platform::ui {

bool IgnoresLayout(const SceneObject& object) {
  const LayoutElement* e = object.GetComponent<LayoutElement>();
  return e != nullptr && e->IsEnabled() && e->IgnoreLayout();
}

LayoutSizes GetLayoutSizes(RectTransform& rect, Axis axis) {
  LayoutSizes out;
  const SceneObject& o = rect.GetSceneObject();
  const LayoutElement* element = nullptr;
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    auto* ui = dynamic_cast<UiElement*>(&o.ComponentAt(i));
    if (ui == nullptr || !ui->IsEnabled()) continue;
    uint32_t roles = ui->UiRoles();
    LayoutSizes s;
    bool has = false;
    if (roles & kRoleLayoutGroup) {
      s = static_cast<LayoutGroup*>(ui)->TotalSizes(axis);
      has = true;
    } else if (roles & kRoleGraphic) {
      has = static_cast<Graphic*>(ui)->GetLayoutSizes(axis, s);
    } else if (roles & kRoleLayoutElement) {
      // With several enabled layout elements, the last in component order is used.
      element = static_cast<const LayoutElement*>(ui);
    }
    if (has) {
      out.min = std::max(out.min, s.min);
      out.preferred = std::max(out.preferred, s.preferred);
      out.flexible = std::max(out.flexible, s.flexible);
    }
  }
  if (element != nullptr) {
    bool h = axis == Axis::Horizontal;
    float mn = h ? element->MinWidth() : element->MinHeight();
    float pf = h ? element->PreferredWidth() : element->PreferredHeight();
    float fx = h ? element->FlexibleWidth() : element->FlexibleHeight();
    // A negative value counts as unset and keeps the merged figure; zero counts as set and can
    // lower it.
    if (mn >= 0.0f) out.min = mn;
    if (pf >= 0.0f) out.preferred = pf;
    if (fx >= 0.0f) out.flexible = fx;
  }
  // An element that sets just a min of 80 over a text preferring 50 ends with preferred 80.
  out.preferred = std::max(out.preferred, out.min);
  return out;
}

}  // namespace platform::ui
