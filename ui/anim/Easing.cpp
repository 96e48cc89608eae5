/*
 * Evaluates each curve directly from its polynomial, without branches or state. The coefficients
 * of each curve sum to 1, which gives f(1) = 1, and the missing constant term gives f(0) = 0; a
 * changed coefficient has to keep both. Several curves are mirrored pairs, out(t) = 1 - in(1 - t),
 * so a change to one half needs the matching change in the other.
 */
#include "ui/anim/Easing.h"

// The polynomials as written, highest power first, so each reads against its definition.

float Easing::InQuadratic(float t) { return t * t; }

float Easing::InCubic(float t) { return t * t * t; }

float Easing::InQuartic(float t) {
  const float t2 = t * t;
  return t2 * t2;
}

float Easing::InQuintic(float t) {
  const float t2 = t * t;
  return t2 * t2 * t;
}

// Equal to 1 - (1 - t)^3, so progress slows towards the end: 0.5 gives 0.875.
float Easing::OutCubic(float t) {
  const float t2 = t * t;
  return t2 * t - 3.0f * t2 + 3.0f * t;
}

float Easing::OutQuartic(float t) {
  const float t2 = t * t, t3 = t2 * t;
  return -t3 * t + 4.0f * t3 - 6.0f * t2 + 4.0f * t;
}

float Easing::OutQuintic(float t) {
  const float t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  return t4 * t - 5.0f * t4 + 10.0f * t3 - 10.0f * t2 + 5.0f * t;
}

float Easing::InOutCubic(float t) {
  const float t2 = t * t;
  return 3.0f * t2 - 2.0f * t2 * t;
}

// Slope and curvature are both zero at 0 and at 1, so motion starts and stops softly.
float Easing::InOutQuintic(float t) {
  const float t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  return 6.0f * t4 * t - 15.0f * t4 + 10.0f * t3;
}

// The slope is 3(2t - 1)^2, never negative and zero at 0.5, which gives the flat middle.
float Easing::OutInCubic(float t) {
  const float t2 = t * t;
  return 4.0f * t2 * t - 6.0f * t2 + 3.0f * t;
}

float Easing::OutInQuartic(float t) {
  const float t2 = t * t;
  return 6.0f * t2 * t - 9.0f * t2 + 4.0f * t;
}

float Easing::OutCubicSmall(float t) {
  const float t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  return -1.25f * t4 * t + 3.0f * t4 - 2.5f * t3 + 1.75f * t;
}

float Easing::BackInCubic(float t) {
  const float t2 = t * t;
  return 4.0f * t2 * t - 3.0f * t2;
}

float Easing::BackInQuartic(float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 2.0f * t3 * t + 2.0f * t3 - 3.0f * t2;
}

float Easing::BackOutCubic(float t) {
  const float t2 = t * t;
  return 4.0f * t2 * t - 9.0f * t2 + 6.0f * t;
}

float Easing::BackOutQuartic(float t) {
  const float t2 = t * t, t3 = t2 * t;
  return -2.0f * t3 * t + 10.0f * t3 - 15.0f * t2 + 8.0f * t;
}

// At t = 0.2 the terms are about 0.011 - 0.170 + 1.008 - 2.680 + 3.000, or 1.17.
float Easing::ElasticOutSmall(float t) {
  const float t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  return 33.0f * t4 * t - 106.0f * t4 + 126.0f * t3 - 67.0f * t2 + 15.0f * t;
}

float Easing::ElasticOutBig(float t) {
  const float t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  return 56.0f * t4 * t - 175.0f * t4 + 200.0f * t3 - 100.0f * t2 + 20.0f * t;
}

float Easing::ElasticInSmall(float t) {
  const float t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  return 33.0f * t4 * t - 59.0f * t4 + 32.0f * t3 - 5.0f * t2;
}

// The lowest term is -10t^2, so the curve leaves 0 slowly and downwards.
float Easing::ElasticInBig(float t) {
  const float t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  return 56.0f * t4 * t - 105.0f * t4 + 60.0f * t3 - 10.0f * t2;
}
