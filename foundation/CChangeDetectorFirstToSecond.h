#pragma once
// Reports the moment a sampled value becomes `Second` after it has been `First`. Values other than
// `Second` seen after `First` do not cancel the detection.
#include <cstdint>
#include <utility>

enum class EDetectorState : int { Idle = 0, FirstDetected = 1, SecondDetected = 2 };

template <class T>
class CChangeDetectorFirstToSecond {
 public:
  CChangeDetectorFirstToSecond(T first, T second) : First(std::move(first)), Second(std::move(second)) {}

  bool Update(const T& val) {
    switch (State) {
      case EDetectorState::Idle:
        if (val == First) State = EDetectorState::FirstDetected;
        return false;
      case EDetectorState::FirstDetected:
        if (val == Second) {
          State = EDetectorState::Idle;
          return true;
        }
        return false;
      default:  // SecondDetected is never entered
        return false;
    }
  }

 private:
  T First;
  T Second;
  EDetectorState State = EDetectorState::Idle;
  // Declared with the detector; the detection does not use them.
  [[maybe_unused]] T Value{};
  [[maybe_unused]] int64_t Count = 0;
};
