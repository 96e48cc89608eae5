#pragma once
// What one step of a gesture tutorial does; flags, combined with |.
#include <cstdint>

enum class ETouchGestureActionType : int32_t {
  None = 0,
  Move = 1,            // move the hand to the step's Position
  Scale = 2,           // scale the hand to the step's Scale
  SetAlpha = 4,        // fade the hand to the step's Alpha
  ParticleOn = 8,      // at the step's start, attach a trail particle to the hand
  ParticleOff = 16,    // at the step's end, release the trail particle
  TouchEffect = 32,    // at the step's end, burst one touch-effect particle at the hand
  HoldEffect = 64,     // declared; no behaviour
  TextOn = 128,        // at the step's start, show the title
  TextOff = 256,       // at the step's end, hide the title
  OverrideText = 512,  // at the step's start, replace the title's text with the step's OverrideText
};

constexpr bool HasFlag(ETouchGestureActionType set, ETouchGestureActionType flag) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}
constexpr ETouchGestureActionType operator|(ETouchGestureActionType a, ETouchGestureActionType b) {
  return static_cast<ETouchGestureActionType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
