#pragma once
// A menu list that also shows the selected item's picture large.
#include "platform/core/Object.h"
#include "platform/ui/RawImage.h"
#include "ui/CScrollView.h"

class CShowcasedScrollview : public CScrollView {
  DP_COMPONENT(CShowcasedScrollview)

  platform::Ref<platform::ui::RawImage> ShowcaseImage;

  template <class V>
  void Visit(V& v) {
    CScrollView::Visit(v);
    v("ShowcaseImage", ShowcaseImage);
  }

  void SetSelectedItem(int item) override;

 protected:
  void OnItemClickedHandler(int item) override;

 private:
  void Showcase(int item);
};
