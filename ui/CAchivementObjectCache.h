#pragma once
// The achievement banner's text label and clip player, looked up once for the coloured banner.
#include "platform/core/Object.h"
#include "platform/ui/ClipPlayer.h"
#include "platform/ui/Text.h"

class CAchivementObjectCache {
 public:
  platform::Ref<platform::ui::Text> mText;
  platform::Ref<platform::ui::ClipPlayer> mAnimation;
};
