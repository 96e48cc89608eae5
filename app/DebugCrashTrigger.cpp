#include "app/DebugCrashTrigger.h"

#ifndef NDEBUG
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/CrashReporter.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"

namespace game {

void DebugCrashTrigger::AfterInput(platform::World&) {
  if (!platform::Input::GetKeyDown(platform::Key::F12)) return;
  platform::Log::DiagWarning("debug crash trigger: F12 pressed, crashing on purpose (" + kind_ + ")");
  if (kind_ == "segv") std::raise(SIGSEGV);
  if (kind_ == "abort") std::abort();
  if (kind_ == "throw") throw std::runtime_error("the debug crash trigger throws an exception nothing catches");
  DP_CHECK(kind_ != "check", "the debug crash trigger");
}

}  // namespace game
#endif
