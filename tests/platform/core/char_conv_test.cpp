#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/core/CharConv.h"

using namespace platform;

// The portable conversions stand in for std::from_chars / std::to_chars where a standard
// library lacks them for floats; here, where it has them, they must give the same answers.
namespace {

template <class T>
std::string StdText(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
template <class T>
std::string PortableText(T v) {
  char buf[64];
  auto r = ToCharsPortable(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

TEST(CharConv, ShortestTextMatchesTheStandardLibrary) {
  const std::vector<double> doubles = {0.0, -0.0, 1.0, -1.0, 0.02, 0.1, 0.3, 100.0, 123456789.0, 1e20, 1e21, 1e22,
                                       1e-5, 0.0001, 1.5e-7, 2.5, 1.0 / 3.0, 6.02214076e23, 5e-324,
                                       std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                       std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double v : doubles) EXPECT_EQ(PortableText(v), StdText(v)) << v;
  const std::vector<float> floats = {0.0f, 0.02f, 0.1f, 1.0f / 3.0f, 123456792.0f, 16777216.0f, 1e10f, 3.4e38f,
                                     1e-45f, 1.17549435e-38f, 250.0f, -7.5f, 1e-3f};
  for (float v : floats) EXPECT_EQ(PortableText(v), StdText(v)) << v;
  EXPECT_EQ(PortableText(std::nan("")), "nan");

  std::mt19937_64 rng(7);
  std::uniform_int_distribution<uint64_t> bits;
  for (int i = 0; i < 10000; ++i) {
    uint64_t b = bits(rng);
    double d;
    std::memcpy(&d, &b, sizeof d);
    if (std::isnan(d)) continue;
    ASSERT_EQ(PortableText(d), StdText(d)) << "bits " << b;
    uint32_t b32 = static_cast<uint32_t>(b >> 17);
    float f;
    std::memcpy(&f, &b32, sizeof f);
    if (std::isnan(f)) continue;
    ASSERT_EQ(PortableText(f), StdText(f)) << "bits " << b32;
  }
}

TEST(CharConv, ShortestTextReportsAShortBuffer) {
  char buf[4];
  auto r = ToCharsPortable(buf, buf + sizeof buf, 0.125);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
}

TEST(CharConv, ParsingMatchesTheStandardLibrary) {
  // Accepted, partly accepted and refused texts alike: the value, the stop and the error.
  const std::vector<std::string> texts = {"0",      "-0",    "1.5",   "+1",     " 1",      "1e5",      "1e",
                                          "1e+",    "1e-3x", ".5",    "5.",     ".",       "-",        "",
                                          "inf",    "-INF",  "infinity", "infinit", "nan",  "nan(12_ab)", "nan(",
                                          "0x10",   "1e400", "-1e400", "1e-400", "4.9e-324", "1,5",    "12abc",
                                          "0.020000000000000000416", "340282356779733661637539395458142568448",
                                          "1.7976931348623159e308", "00012.50"};
  for (const std::string& t : texts) {
    const char* first = t.data();
    const char* last = t.data() + t.size();
    double want = -42, got = -42;
    auto a = std::from_chars(first, last, want);
    auto b = FromCharsPortable(first, last, got);
    EXPECT_EQ(b.ec, a.ec) << "'" << t << "'";
    EXPECT_EQ(b.ptr - first, a.ptr - first) << "'" << t << "'";
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << "'" << t << "'";
    } else {
      EXPECT_EQ(got, want) << "'" << t << "'";
    }
    float want_f = -42, got_f = -42;
    auto af = std::from_chars(first, last, want_f);
    auto bf = FromCharsPortable(first, last, got_f);
    EXPECT_EQ(bf.ec, af.ec) << "float '" << t << "'";
    EXPECT_EQ(bf.ptr - first, af.ptr - first) << "float '" << t << "'";
    if (!std::isnan(want_f)) {
      EXPECT_EQ(got_f, want_f) << "float '" << t << "'";
    }
  }
}

}  // namespace
