#pragma once
// The haptics back-end: one short pulse of a named kind per request, never blocking, never
// merged with another request. A phone hands the kind to its haptic engine; a desktop has no
// such engine (and the game asks for no gamepad rumble and no plain-vibration fallback), so it
// only records. Every back-end records each request, so tests and debug overlays can see them.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

namespace platform {

// The package's kinds, in its order and numbering.
enum class HapticPattern : int32_t {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,  // passed on, gives no pulse
};
inline constexpr int kHapticPatternCount = 10;

const char* HapticPatternName(HapticPattern pattern);
// The kind of that number; a number outside 0..9 throws std::domain_error ("not supported").
HapticPattern HapticPatternFromInt(int value);

// How the pulse is asked for. The defaults are what the game asks: no fallback to a plain
// vibration, no gamepad rumble, no controller.
struct HapticOptions {
  bool fallback_vibration = false;
  bool gamepad_rumble = false;
  int controller_id = -1;
  bool operator==(const HapticOptions&) const = default;
};

struct HapticRequest {
  HapticPattern pattern;
  HapticOptions options;
  double game_time;      // Time::NowPrecise() when asked
  long long frame;       // Time::FrameCount() when asked
};

class HapticsBackend {
 public:
  // Keeps the last `capacity` requests (0: every one, for tests).
  explicit HapticsBackend(size_t capacity = 0) : capacity_(capacity) {}
  virtual ~HapticsBackend() = default;

  // Records the request, then hands it to the device.
  void Play(HapticPattern pattern, const HapticOptions& options = {});

  virtual const char* Name() const = 0;
  // Whether pulses reach a haptic engine (false: recorded only).
  virtual bool HasDevice() const = 0;

  const std::deque<HapticRequest>& Requests() const { return requests_; }
  // Every request since creation, also those no longer kept.
  size_t TotalRequests() const { return total_; }
  void ClearRequests() { requests_.clear(); }

 protected:
  virtual void Pulse(const HapticRequest& request) = 0;

 private:
  size_t capacity_;
  size_t total_ = 0;
  std::deque<HapticRequest> requests_;
};

// Records only: tests (every request kept) and desktops (the last 1024).
class RecordingHaptics final : public HapticsBackend {
 public:
  explicit RecordingHaptics(size_t capacity = 0) : HapticsBackend(capacity) {}
  const char* Name() const override { return "recording"; }
  bool HasDevice() const override { return false; }

 protected:
  void Pulse(const HapticRequest&) override {}
};

// The back-end the game uses. Set one at start-up; until then (and after it is gone) requests go
// to a desktop recorder of the last 1024 requests.
class Haptics {
 public:
  static void SetBackend(HapticsBackend* backend);
  static HapticsBackend& Backend();
  static void Play(HapticPattern pattern, const HapticOptions& options = {}) { Backend().Play(pattern, options); }
  // The back-end for this machine: on a desktop, a recorder.
  static std::unique_ptr<HapticsBackend> CreateForThisDevice();
};

}  // namespace platform
