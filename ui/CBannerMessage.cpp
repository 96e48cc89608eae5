#include "ui/CBannerMessage.h"

#include "platform/core/Log.h"
#include "ui/CGameplayUIBase.h"

void CBannerMessage::Show() {
  Shown += 1;
  CGameplayUIBase* ui = CGameplayUIBase::Instance.Get();
  if (ui == nullptr) {
    platform::Log::DiagWarning("CBannerMessage on '" + GetSceneObject().Path() + "': no gameplay interface to show '" +
                               Text + "'");
    return;
  }
  platform::Log::Info("banner: " + Text);
  ui->PlayAchivementAnim(Text, Color);
}
