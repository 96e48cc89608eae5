#include "ui/CShowcasedScrollview.h"

void CShowcasedScrollview::SetSelectedItem(int item) {
  CScrollView::SetSelectedItem(item);
  Showcase(item);
}

void CShowcasedScrollview::OnItemClickedHandler(int item) {
  CScrollView::OnItemClickedHandler(item);
  Showcase(item);
}

void CShowcasedScrollview::Showcase(int item) {
  platform::ui::RawImage* showcase = ShowcaseImage.Get();
  CMenuItemButton* shown = ItemAt(item);
  if (showcase && shown) showcase->SetTexture(shown->GetTexture());
}
