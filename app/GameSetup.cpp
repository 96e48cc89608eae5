#include "app/GameSetup.h"

namespace game {

const char* FrameworkVersion() { return DP_VERSION; }
const char* FrameworkInstallPrefix() { return DP_INSTALL_PREFIX; }

}  // namespace game
