/*
 * Checks the easing functions against reference polynomials, quoted turning points, monotonicity
 * and mirror symmetry. One shared table pairs each function with its coefficients. The polynomial
 * test walks that table, and the monotone test looks its curves up there by name. The turning
 * points come from sampling a function and are compared with a separate table of quoted figures.
 * Tolerances allow for float rounding, since the functions work in float and the polynomials in
 * double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ui/anim/Easing.h"

namespace {

// The index in coefficients is the power of t, so OutCubic's {0, 3, -3, 1} means 3t - 3t^2 + t^3,
// which is 0.875 at t = 0.5.
struct Curve {
  const char* name;
  EasingFunction f;
  std::vector<double> coefficients;  // of t^0, t^1, ...
};

// Keeps the running power of t in p, so no pow call is needed. For {0, 0, 3, -2} at 0.5 it adds
// 0.75 and -0.25 and returns 0.5.
double Polynomial(const std::vector<double>& c, double t) {
  double v = 0.0, p = 1.0;
  for (double a : c) {
    v += a * p;
    p *= t;
  }
  return v;
}

// Each row starts with 0 and sums to 1, which is what makes a curve run from 0 to 1. A new row
// also needs the count of 20 in the test below raised.
const std::vector<Curve>& Curves() {
  static const std::vector<Curve> curves = {
      {"InQuadratic", Easing::InQuadratic, {0, 0, 1}},
      {"InCubic", Easing::InCubic, {0, 0, 0, 1}},
      {"InQuartic", Easing::InQuartic, {0, 0, 0, 0, 1}},
      {"InQuintic", Easing::InQuintic, {0, 0, 0, 0, 0, 1}},
      {"OutCubic", Easing::OutCubic, {0, 3, -3, 1}},
      {"OutQuartic", Easing::OutQuartic, {0, 4, -6, 4, -1}},
      {"OutQuintic", Easing::OutQuintic, {0, 5, -10, 10, -5, 1}},
      {"InOutCubic", Easing::InOutCubic, {0, 0, 3, -2}},
      {"InOutQuintic", Easing::InOutQuintic, {0, 0, 0, 10, -15, 6}},
      {"OutInCubic", Easing::OutInCubic, {0, 3, -6, 4}},
      {"OutInQuartic", Easing::OutInQuartic, {0, 4, -9, 6}},
      {"OutCubicSmall", Easing::OutCubicSmall, {0, 1.75, 0, -2.5, 3, -1.25}},
      {"BackInCubic", Easing::BackInCubic, {0, 0, -3, 4}},
      {"BackInQuartic", Easing::BackInQuartic, {0, 0, -3, 2, 2}},
      {"BackOutCubic", Easing::BackOutCubic, {0, 6, -9, 4}},
      {"BackOutQuartic", Easing::BackOutQuartic, {0, 8, -15, 10, -2}},
      {"ElasticOutSmall", Easing::ElasticOutSmall, {0, 15, -67, 126, -106, 33}},
      {"ElasticOutBig", Easing::ElasticOutBig, {0, 20, -100, 200, -175, 56}},
      {"ElasticInSmall", Easing::ElasticInSmall, {0, 0, -5, 32, -59, 33}},
      {"ElasticInBig", Easing::ElasticInBig, {0, 0, -10, 60, -105, 56}},
  };
  return curves;
}

TEST(Easing, EveryCurveIsItsPolynomialAndUnclampedOutsideZeroToOne) {
  ASSERT_EQ(Curves().size(), 20u);
  for (const Curve& c : Curves()) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.f(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(c.f(1.0f), 1.0f, 1e-5f);
    for (int i = -16; i <= 80; ++i) {  // -0.25 .. 1.25
      // Sixty-fourths are exact in float, so the function and the polynomial get the same t.
      const float t = static_cast<float>(i) / 64.0f;
      const double want = Polynomial(c.coefficients, t);
      // The tolerance grows with the value: InQuintic at 1.25 is about 3.05, which allows about
      // 4e-5.
      EXPECT_NEAR(c.f(t), want, 1e-5 * (1.0 + std::abs(want))) << "t = " << t;
    }
  }
}

// The local extremes inside (0, 1) of a curve: where its slope changes sign on a grid coarse
// enough that float rounding on the flat stretches is not mistaken for a turn.
struct Extreme {
  double t;
  double value;
};
// Compares neighbouring samples 1/400 apart and records the start of the step on which the
// direction flips. For BackInCubic the step ending at 0.5 falls and the next one rises, giving t =
// 0.5 and value -0.25.
std::vector<Extreme> LocalExtremes(EasingFunction f) {
  std::vector<Extreme> out;
  const int n = 400;
  int sign = 0;
  for (int i = 0; i < n; ++i) {
    const float a = f(static_cast<float>(i) / n), b = f(static_cast<float>(i + 1) / n);
    const float d = b - a;
    // A nearly flat step leaves the remembered direction alone, so a curve that levels out and
    // then goes on the same way reports no turn.
    if (std::abs(d) < 1e-5f) continue;
    const int s = d > 0 ? 1 : -1;
    if (sign != 0 && s != sign) out.push_back({static_cast<double>(i) / n, a});
    sign = s;
  }
  return out;
}

TEST(Easing, OvershootsAndSwingsAreTheQuotedOnes) {
  struct Quote {
    const char* name;
    EasingFunction f;
    std::vector<Extreme> extremes;  // in order of t; "about" figures to two decimals
  };
  const std::vector<Quote> quotes = {
      {"OutInCubic", Easing::OutInCubic, {}},  // flat at 0.5 but never turns back
      {"OutInQuartic", Easing::OutInQuartic, {{1.0 / 3, 0.56}, {2.0 / 3, 0.44}}},
      {"BackInCubic", Easing::BackInCubic, {{0.5, -0.25}}},
      {"BackInQuartic", Easing::BackInQuartic, {{0.57, -0.39}}},
      {"BackOutCubic", Easing::BackOutCubic, {{0.5, 1.25}}},
      {"BackOutQuartic", Easing::BackOutQuartic, {{0.43, 1.39}}},
      {"ElasticOutSmall", Easing::ElasticOutSmall, {{0.2, 1.17}, {0.5, 0.90}, {0.84, 1.03}}},
      {"ElasticOutBig", Easing::ElasticOutBig, {{0.17, 1.35}, {0.5, 0.81}, {0.83, 1.07}}},
      {"ElasticInSmall", Easing::ElasticInSmall, {{0.16, -0.03}, {0.48, 0.10}, {0.8, -0.17}}},
      {"ElasticInBig", Easing::ElasticInBig, {{0.17, -0.07}, {0.5, 0.19}, {0.83, -0.35}}},
      {"OutCubicSmall", Easing::OutCubicSmall, {}},
  };
  for (const Quote& q : quotes) {
    SCOPED_TRACE(q.name);
    const std::vector<Extreme> found = LocalExtremes(q.f);
    ASSERT_EQ(found.size(), q.extremes.size());
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_NEAR(found[i].t, q.extremes[i].t, 0.04);
      // Two-decimal figures can be off by 0.005 already; the rest is room for the sampling grid.
      EXPECT_NEAR(found[i].value, q.extremes[i].value, 0.006);
    }
  }
  EXPECT_FLOAT_EQ(Easing::OutInCubic(0.5f), 0.5f);
}

TEST(Easing, MonotoneCurvesStayWithinZeroToOne) {
  for (const char* name : {"InQuadratic", "InCubic", "InQuartic", "InQuintic", "OutCubic", "OutQuartic", "OutQuintic",
                           "InOutCubic", "InOutQuintic", "OutInCubic", "OutCubicSmall"}) {
    SCOPED_TRACE(name);
    EasingFunction f = nullptr;
    for (const Curve& c : Curves())
      if (std::string(c.name) == name) f = c.f;
    // Fails on a name that is not in the table, before the null function is called.
    ASSERT_NE(f, nullptr);
    float prev = f(0.0f);
    for (int i = 1; i <= 1000; ++i) {
      const float v = f(static_cast<float>(i) / 1000.0f);
      // The slack keeps rounding on flat stretches from counting as a step back.
      EXPECT_GE(v, prev - 1e-5f);
      EXPECT_LE(v, 1.0f + 1e-5f);
      prev = v;
    }
  }
}

// An in curve is its out curve turned by half a circle: InCubic(0.25) is 0.015625, and
// OutCubic(0.75) is 0.984375. The elastic pairs get a looser tolerance because their large
// coefficients of opposite sign cancel and magnify rounding.
TEST(Easing, InCurvesMirrorTheirOutCurves) {
  for (int i = 0; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    EXPECT_NEAR(Easing::ElasticInSmall(t), 1.0f - Easing::ElasticOutSmall(1.0f - t), 2e-5f);
    EXPECT_NEAR(Easing::ElasticInBig(t), 1.0f - Easing::ElasticOutBig(1.0f - t), 2e-5f);
    EXPECT_NEAR(Easing::OutCubic(t), 1.0f - Easing::InCubic(1.0f - t), 2e-6f);
    EXPECT_NEAR(Easing::OutQuartic(t), 1.0f - Easing::InQuartic(1.0f - t), 2e-6f);
    EXPECT_NEAR(Easing::OutQuintic(t), 1.0f - Easing::InQuintic(1.0f - t), 2e-6f);
  }
}

}  // namespace
