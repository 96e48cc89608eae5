/*
 * Every haptic request goes through HapticsBackend::Play, which stamps it with time and frame,
 * stores it in a history and then passes it to the back-end's Pulse. The static Haptics calls
 * reach whichever back-end SetBackend last named, or a shared recorder when that is null. The
 * pointer is not owned, so a back-end must be unset before it is destroyed.
 */
#include "platform/device/Haptics.h"

#include <stdexcept>
#include <string>

#include "platform/core/Time.h"

namespace platform {
namespace {
constexpr size_t kDesktopKept = 1024;
HapticsBackend* current_backend = nullptr;

RecordingHaptics& DesktopRecorder() {
  static RecordingHaptics recorder(kDesktopKept);
  return recorder;
}
}  // namespace

const char* HapticPatternName(HapticPattern pattern) {
  static const char* const kNames[kHapticPatternCount] = {"Selection",    "Success",     "Warning",     "Failure",
                                                          "LightImpact",  "MediumImpact", "HeavyImpact", "RigidImpact",
                                                          "SoftImpact",   "None"};
  // An enum can hold a number outside its named values, so the index is checked before the table
  // is read.
  int i = static_cast<int>(pattern);
  return i >= 0 && i < kHapticPatternCount ? kNames[i] : "?";
}

HapticPattern HapticPatternFromInt(int value) {
  if (value < 0 || value >= kHapticPatternCount)
    throw std::domain_error("haptic kind " + std::to_string(value) + " is not supported");
  return static_cast<HapticPattern>(value);
}

void HapticsBackend::Play(HapticPattern pattern, const HapticOptions& options) {
  HapticRequest request{pattern, options, Time::NowPrecise(), Time::FrameCount()};
  ++total_;
  requests_.push_back(request);
  // Capacity 0 keeps everything. With 1024, the 1025th request drops the oldest, while total_
  // still counts it.
  if (capacity_ > 0 && requests_.size() > capacity_) requests_.pop_front();
  if (pattern != HapticPattern::None) Pulse(request);
}

void Haptics::SetBackend(HapticsBackend* backend) { current_backend = backend; }

HapticsBackend& Haptics::Backend() { return current_backend ? *current_backend : DesktopRecorder(); }

std::unique_ptr<HapticsBackend> Haptics::CreateForThisDevice() {
  // Desktops and this build's headless runs have no haptic engine. A phone build adds its own
  // back-end here (the platform's feedback generator), with the same recording.
  return std::make_unique<RecordingHaptics>(kDesktopKept);
}

}  // namespace platform
