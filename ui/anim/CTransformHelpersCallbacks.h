#pragma once
// Where a CScaleTransform finds the callback it calls when a tween ends.
#include "ui/anim/CDelegate.h"

class CTransformHelpersCallbacks {
 public:
  OnCompleteDelegate OnCompleteCallBack;
};
