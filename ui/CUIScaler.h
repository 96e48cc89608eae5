#pragma once
// Sizes a widget as a fraction of its parent, once, in its first frame: the height as heightRatio
// of the parent's and / or the width as widthRatio of the parent's (-1 = unset); a side left unset
// follows from the other through the widget's own width / height ratio on creation.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

class CUIScaler : public platform::Component {
  DP_COMPONENT(CUIScaler)

  float heightRatio = -1.0f;
  float widthRatio = -1.0f;

  template <class V>
  void Visit(V& v) {
    v("heightRatio", heightRatio);
    v("widthRatio", widthRatio);
  }

  void Awake() override;
  // Sizes the widget, then switches its own per-frame step off. A frame in which the size cannot
  // be worked out (a width / height ratio of a widget without height) is skipped.
  void Update() override;

  float GetAspectRatio() const { return AspectRatio; }

 private:
  platform::Ref<platform::ui::RectTransform> ThisRect;
  platform::Ref<platform::ui::RectTransform> ParentRect;
  float InitialHeight = 0.0f;
  float InitialWidth = 0.0f;
  float AspectRatio = 1.0f;
};
