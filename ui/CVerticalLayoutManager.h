#pragma once
// Sizes a vertical list's content once before the first frame, from the heights of the layout
// rectangles below it, the group's spacing and its top and bottom padding.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/RectTransform.h"

class CVerticalLayoutManager : public platform::Component {
  DP_COMPONENT(CVerticalLayoutManager)

  void Start() override;

 private:
  platform::Ref<platform::ui::VerticalLayoutGroup> Layout;
  platform::Ref<platform::ui::RectTransform> LayoutRectTransform;
};
