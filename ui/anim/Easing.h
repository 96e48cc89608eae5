#pragma once
// Twenty easing curves, each a polynomial on [0, 1] with f(0) = 0 and f(1) = 1. None clamps its
// input: past 1 (a long frame) the polynomial goes on, and the tweens show that for one frame.

// Progress in, eased progress out. Any member of Easing fits it.
using EasingFunction = float (*)(float);

class Easing {
 public:
  Easing() = delete;

  static float InQuadratic(float t);
  static float InCubic(float t);
  static float InQuartic(float t);
  static float InQuintic(float t);
  static float OutCubic(float t);
  static float OutQuartic(float t);
  static float OutQuintic(float t);
  // Smoothstep.
  static float InOutCubic(float t);
  static float InOutQuintic(float t);
  // Fast, flat in the middle (0.5 at 0.5), fast.
  static float OutInCubic(float t);
  // Rises to about 0.56 at 1/3, falls back to about 0.44 at 2/3, then rises to 1.
  static float OutInQuartic(float t);
  // Fast start, no overshoot.
  static float OutCubicSmall(float t);
  // Dips to -0.25 at 0.5 before rising.
  static float BackInCubic(float t);
  // Dips to about -0.39.
  static float BackInQuartic(float t);
  // Overshoots to 1.25 at 0.5.
  static float BackOutCubic(float t);
  // Overshoots to about 1.39.
  static float BackOutQuartic(float t);
  // Overshoots to about 1.17 near 0.2, swings back to about 0.90 near 0.5.
  static float ElasticOutSmall(float t);
  // Overshoots to about 1.35 near 0.17, swings back to about 0.81 near 0.5.
  static float ElasticOutBig(float t);
  // 1 - ElasticOutSmall(1 - t): swings to about -0.17 before rising.
  static float ElasticInSmall(float t);
  // 1 - ElasticOutBig(1 - t): swings to about -0.35 before rising.
  static float ElasticInBig(float t);
};
