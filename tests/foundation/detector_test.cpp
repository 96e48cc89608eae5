/*
 * Feeds short sample sequences to three detectors and compares the answer given for each sample.
 * The detectors carry state from one call to the next, so the order of samples matters and each
 * case builds a fresh one. Between them the cases fix what counts as the starting value, when a
 * detector re-arms and what a reset discards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CChangeDetector.h"
#include "foundation/CChangeDetectorFirstToSecond.h"
#include "foundation/CEdgeDetector.h"

namespace {

// Takes the detector by reference, so its state builds up over the samples; out[i] is the answer
// to samples[i].
template <class Detector, class T>
std::vector<bool> Feed(Detector& d, const std::vector<T>& samples) {
  std::vector<bool> out;
  for (const T& s : samples) out.push_back(d.Update(s));
  return out;
}

struct IntCase {
  const char* name;
  std::vector<int> samples;
  std::vector<bool> expected;
};

TEST(ChangeDetector, ReportsChangesButNeverOnTheFirstSample) {
  const IntCase cases[] = {
      // The first sample is not stored, so the second is compared with the default 0.
      {"repeated non-default", {5, 5, 5}, {false, true, false}},
      {"default then change", {0, 0, 7}, {false, false, true}},
      {"alternating", {1, 2, 1, 1}, {false, true, true, false}},
  };
  for (const IntCase& c : cases) {
    CChangeDetector<int> d;
    EXPECT_EQ(Feed(d, c.samples), c.expected) << c.name;
  }
}

TEST(ChangeDetector, ComparesByValue) {
  CChangeDetector<std::string> d;
  // The vector type is spelled out because Feed deduces T from it, which a bare braced list would
  // not allow.
  EXPECT_EQ(Feed(d, std::vector<std::string>{"a", "", "b", "b"}), (std::vector<bool>{false, false, true, false}));
}

TEST(ChangeDetectorFirstToSecond, FiresWhenSecondFollowsFirst) {
  // Seeing 1 arms the detector and the next 2 fires and disarms it, so {2, 1, 2, 2} fires at the
  // third sample and not at the fourth.
  const IntCase cases[] = {
      {"other values between do not cancel", {1, 3, 2}, {false, false, true}},
      {"second before first is ignored; one firing per first", {2, 1, 2, 2}, {false, false, true, false}},
      {"first repeated", {1, 1, 2}, {false, false, true}},
      {"never first", {3, 2, 2}, {false, false, false}},
      {"fires again after a new first", {1, 2, 1, 2}, {false, true, false, true}},
  };
  for (const IntCase& c : cases) {
    CChangeDetectorFirstToSecond<int> d(1, 2);
    EXPECT_EQ(Feed(d, c.samples), c.expected) << c.name;
  }
}

TEST(EdgeDetector, RisingAndFallingEdges) {
  CEdgeDetector falling;
  std::vector<bool> got;
  for (bool v : {true, false, false}) got.push_back(falling.CheckFallingEdge(v));
  EXPECT_EQ(got, (std::vector<bool>{false, true, false}));

  CEdgeDetector rising;
  got.clear();
  // Check answers as a rising-edge test here: the step from true to false gives false.
  for (bool v : {false, true, true, false, true}) got.push_back(rising.Check(v));
  EXPECT_EQ(got, (std::vector<bool>{false, true, false, false, true}));
}

TEST(EdgeDetector, ResetForgetsAHeldValue) {
  CEdgeDetector d;
  EXPECT_TRUE(d.CheckRisingEdge(true));
  EXPECT_FALSE(d.CheckRisingEdge(true));
  d.Reset();
  EXPECT_TRUE(d.CheckRisingEdge(true));
  d.Reset();
  // The last value seen was true, so without the reset this false would count as a falling edge.
  EXPECT_FALSE(d.CheckFallingEdge(false));
}

}  // namespace
