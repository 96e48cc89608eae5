#pragma once
// Debug builds only: with --debug-crash KIND, pressing F12 crashes the game on purpose, so the
// crash report (and replaying it to the same crash) can be tried and tested. KIND is segv (a
// fatal signal), abort, throw (an exception nothing catches) or check (a failed engine check).
// A release build has neither the option nor this class.
#ifndef NDEBUG
#include <string>

#include "platform/core/World.h"

namespace game {

class DebugCrashTrigger final : public platform::FrameSystem {
 public:
  explicit DebugCrashTrigger(std::string kind) : kind_(std::move(kind)) {}
  void AfterInput(platform::World& world) override;

 private:
  std::string kind_;
};

}  // namespace game
#endif
