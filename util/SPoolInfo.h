#pragma once
// The registered settings of a pool built from an authored entry.
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

struct SPoolInfo {
  platform::Ref<platform::SceneObject> SourceObject;
  int InitialPoolCount = 0;
  bool IsRepool = false;
  int RepoolCount = 0;
};
