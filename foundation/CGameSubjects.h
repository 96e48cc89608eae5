#pragma once
#include "foundation/CSubjectKeys.h"

class CGameSubjects : public CSubjectKeys {
 public:
  static constexpr int GameStarted = 1;  // published at every level start
  static constexpr int GameEnded = 2;    // declared for games that want it
};
