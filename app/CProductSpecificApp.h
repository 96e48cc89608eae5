#pragma once
// The game's application object: the framework's flow as it stands.
#include "app/CAppBase.h"

class CProductSpecificApp : public CAppBase {
  DP_COMPONENT(CProductSpecificApp)
};
