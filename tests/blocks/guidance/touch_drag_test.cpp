// The drag tutorial hand: its path in viewport fractions turned into pixels, the phases of one
// demonstration, the repeat loop, stopping, restarting, the hold ring and the particle trail.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "../BlocksTest.h"
#include "guidance/CTouchDragUI.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using platform::SceneObject;

// One sample of the hand, taken between frames. The tests work on a recorded list of these and
// search it for the moment each phase ends, so they don't depend on an exact frame number.
struct Pose {
  Vec2 pos;
  float scale;  // x of the hand's local scale
  bool dragging;
};

// Builds a 1080x1920 screen, a main camera and an indicator with the hand as its child. The
// indicator starts switched off, so each test decides when the first demonstration begins and can
// change the component's fields before that.
class TouchDrag : public WorldTest {
 protected:
  TouchDrag() {
    platform::Input::SetScreen({1080, 1920});
    SceneObject& cam_object = world.CreateObject("Main Camera");
    cam_object.SetTag("MainCamera");
    cam = &cam_object.AddComponent<platform::Camera>();
    indicator = &world.CreateObject("TapAndDragIndicator");
    indicator->SetActive(false);
    SceneObject& hand_object = world.CreateObject("Hand", indicator);
    hand = &hand_object.AddComponent<platform::ui::RectTransform>();
    hand->SetLocalScale({1.2f, 1.2f, 1.2f});  // authored
    // The indicator is still inactive here, so the hand is assigned before the first
    // SetActive(true). The first test reads the start size right after that call, without stepping
    // a frame.
    drag = &indicator->AddComponent<CTouchDragUI>();
    drag->TouchDragTransform = hand;
    world.Step();
  }
  // The screen size is set through a static call and outlives the world, so a test that changes it
  // must not leave its size to the next one.
  ~TouchDrag() override { platform::Input::SetScreen({1080, 1920}); }

  // The hand's position is compared directly with screen pixels: a viewport fraction of (0.5, 0.4)
  // shows up here as (540, 768).
  Pose Now() const {
    const Vec3 p = hand->GetTransform().Position();
    return {Vec2(p.x, p.y), hand->LocalScale().x, drag->Dragging()};
  }
  // Activates the indicator and records the pose after the call and after each of `frames` frames.
  std::vector<Pose> Show(int frames) {
    indicator->SetActive(true);
    return Record(frames);
  }
  // The first pose is taken before any step, so the result has frames + 1 entries and index i lies
  // i frames after the call. The tests multiply an index by 0.02 to get seconds.
  std::vector<Pose> Record(int frames) {
    std::vector<Pose> poses{Now()};
    for (int i = 0; i < frames; ++i) {
      world.Step();
      poses.push_back(Now());
    }
    return poses;
  }
  // The search includes `from` itself, so a phase may be found at the very index where the
  // previous one ended. An empty result means the pose never came up; callers assert on it before
  // they dereference the index.
  static std::optional<size_t> First(const std::vector<Pose>& poses, size_t from,
                                     const std::function<bool(const Pose&)>& pred) {
    for (size_t i = from; i < poses.size(); ++i)
      if (pred(poses[i])) return i;
    return std::nullopt;
  }
  // The tolerances are a thousandth of a pixel and 1e-5 of scale, so a phase has to land on its
  // end pose. Coming close while passing by is not enough.
  static bool At(const Pose& p, Vec2 where, float scale) {
    return glm::distance(p.pos, where) < 1e-3f && std::abs(p.scale - scale) < 1e-5f;
  }

  platform::Camera* cam = nullptr;
  SceneObject* indicator = nullptr;
  platform::ui::RectTransform* hand = nullptr;
  CTouchDragUI* drag = nullptr;
};

TEST_F(TouchDrag, CreationReadsTheHandsSizeAndPublishesTheIndicator) {
  indicator->SetActive(true);
  EXPECT_EQ(CTouchDragUI::Instance.Get(), drag);
  EXPECT_EQ(drag->GetStartSize(), Vec3(1.2f));
  // The pressed size is 0.7 of the authored one: 1.2 * 0.7 = 0.84.
  EXPECT_NEAR(drag->GetTouchSize().x, 0.84f, 1e-6f);
}

TEST_F(TouchDrag, WithTheDefaultsTheHandComesFromBelowTouchesAtFortyPercentDragsUpAndLeavesDownwards) {
  // Viewport fractions times 1080x1920: start (0.7, -0.3), touch (0.5, 0.4), drag end (0.5, 0.6)
  // and exit (0.7, -0.4). A negative y lies below the bottom edge.
  const Vec2 start(756, -576), touch(540, 768), drag_end(540, 1152), end(756, -768);
  const float big = 1.2f, small = 0.84f;
  const std::vector<Pose> p = Show(300);  // 6 s: one cycle of about 4.8 s and the next one's start

  // Off-screen and almost invisible right after activation.
  EXPECT_LT(p[0].pos.y, 0.0f);
  EXPECT_LT(p[0].scale, 0.01f);
  // Start and touch are about 1361 px apart and the entry takes about 50 frames, some 27 px a
  // frame on average. Within 2 px therefore means that the hand has hardly left its start.
  EXPECT_LT(glm::distance(p[0].pos, start), 2.0f);

  // Each search below begins at the index the previous one found, which also checks the order of
  // the phases: enter, press, hold, drag, lift, leave.
  const auto entered = First(p, 0, [&](const Pose& q) { return At(q, touch, big); });
  ASSERT_TRUE(entered);
  // The 0.05 s tolerance is two and a half frames, room for a phase that ends on the frame after
  // its nominal time.
  EXPECT_NEAR(static_cast<float>(*entered) * 0.02f, 1.0f, 0.05f);
  for (size_t i = 1; i < *entered; ++i) EXPECT_GE(p[i].scale, p[i - 1].scale) << "grows while it enters";

  const auto pressed = First(p, *entered, [&](const Pose& q) { return At(q, touch, small); });
  ASSERT_TRUE(pressed);
  EXPECT_NEAR(static_cast<float>(*pressed - *entered) * 0.02f, 0.3f, 0.05f);

  const auto dragged = First(p, *pressed, [&](const Pose& q) { return At(q, drag_end, small); });
  ASSERT_TRUE(dragged);
  // The hold (0.5 s) at the touch point, then a drag straight up of 1 s.
  const auto drag_start = First(p, *pressed, [](const Pose& q) { return q.dragging; });
  ASSERT_TRUE(drag_start);
  EXPECT_NEAR(static_cast<float>(*drag_start - *pressed) * 0.02f, 0.5f, 0.05f);
  // The loop stops before *dragged, so p[i + 1] is at most the pose at the drag's end and stays
  // inside the list.
  for (size_t i = *drag_start; i < *dragged; ++i) {
    EXPECT_FLOAT_EQ(p[i].pos.x, 540.0f);
    EXPECT_GE(p[i + 1].pos.y, p[i].pos.y);
    EXPECT_TRUE(p[i].dragging);
  }

  // The hand grows back to full size at the drag's end before it moves off, and by then it no
  // longer counts as dragging.
  const auto lifted = First(p, *dragged, [&](const Pose& q) { return At(q, drag_end, big); });
  ASSERT_TRUE(lifted);
  EXPECT_FALSE(p[*lifted].dragging);
  const auto gone = First(p, *lifted, [&](const Pose& q) { return At(q, end, 0.0f); });
  ASSERT_TRUE(gone);
  for (size_t i = *lifted + 1; i < *gone; ++i) EXPECT_LE(p[i].scale, p[i - 1].scale) << "shrinks while it leaves";
  // About 4.8 s in all.
  EXPECT_NEAR(static_cast<float>(*gone) * 0.02f, 3.8f, 0.12f);

  // After WaitDuration the next demonstration starts from below the bottom edge again.
  const auto again = First(p, *gone + 1, [&](const Pose& q) { return !At(q, end, 0.0f); });
  ASSERT_TRUE(again);
  EXPECT_NEAR(static_cast<float>(*again - *gone) * 0.02f, 1.0f, 0.05f);
  EXPECT_LT(glm::distance(p[*again].pos, start), 2.0f);
}

TEST_F(TouchDrag, AfterTheGamePlacesThePathTheHandShrinksAwayWhereTheDragEnds) {
  cam->GetTransform().SetPosition({0, 10, -10});
  cam->GetTransform().LookAt({0, 0, 0});
  const Vec3 tap(0, 0, 0), drag_world = tap - Vec3(0, 2, 0);
  // World points are converted through the camera as it stands at this call, so the camera is
  // placed first. The call sets the touch, drag and end fractions, and the end equals the drag
  // point. The start keeps its default, so the hand still enters from below.
  drag->SetDragPositions(tap, drag_world);
  const Vec3 tv = cam->WorldToViewportPoint(tap), dv = cam->WorldToViewportPoint(drag_world);
  EXPECT_EQ(drag->TouchPosition, Vec2(tv.x, tv.y));
  EXPECT_EQ(drag->DragPosition, Vec2(dv.x, dv.y));
  EXPECT_EQ(drag->EndPosition, Vec2(dv.x, dv.y));
  EXPECT_EQ(drag->StartPosition, Vec2(0.7f, -0.3f));
  EXPECT_LT(dv.y, tv.y) << "the pull-back runs down the screen";

  const std::vector<Pose> p = Show(240);
  const Vec2 drag_px(dv.x * 1080, dv.y * 1920);
  const auto lifted = First(p, 0, [&](const Pose& q) { return At(q, drag_px, 1.2f); });
  ASSERT_TRUE(lifted);
  // The comparison with zero is exact: the shrink has to finish at scale 0 and not just near it.
  const auto gone = First(p, *lifted, [&](const Pose& q) { return q.scale == 0.0f; });
  ASSERT_TRUE(gone);
  // With the end equal to the drag point, the exit has no distance to cover and only the scale
  // changes.
  for (size_t i = *lifted; i <= *gone; ++i) EXPECT_LT(glm::distance(p[i].pos, drag_px), 1e-3f) << "in place";
}

TEST_F(TouchDrag, StopDuringThePauseLetsTheNextDemonstrationPlayInFull) {
  std::vector<Pose> p = Show(230);  // past the first exit (3.8 s), inside the pause
  ASSERT_TRUE(At(p.back(), {756, -768}, 0.0f));
  // At 4.6 s the exit is over and about 0.2 s of the pause remains. Stop is a request that is
  // honoured at the end of a demonstration, so the next one still plays through before the
  // indicator goes off.
  drag->Stop();
  EXPECT_TRUE(indicator->ActiveSelf());  // nothing at once
  // 6 s cover the rest of the pause and one demonstration of 3.8 s. The poses recorded after the
  // indicator went off repeat the last one.
  p = Record(300);
  EXPECT_FALSE(indicator->ActiveSelf());
  // The request is used up when it takes effect; otherwise the next showing would end after one
  // demonstration too.
  EXPECT_FALSE(drag->Stopping());
  ASSERT_TRUE(First(p, 0, [&](const Pose& q) { return At(q, {540, 1152}, 0.84f); })) << "the drag was played";
  EXPECT_TRUE(At(p.back(), {756, -768}, 0.0f)) << "it went off after its exit";

  // Shown again, it runs on and on.
  p = Show(500);
  EXPECT_TRUE(indicator->ActiveSelf());
}

TEST_F(TouchDrag, StopThenHiddenBeforeTheEndStopsAfterTheNextShowsDemonstration) {
  Show(10);
  drag->Stop();
  indicator->SetActive(false);
  // Hiding the indicator does not clear the request. It waits for the next showing and ends that
  // one after its first demonstration, about 3.8 s into the 5.2 s stepped below.
  EXPECT_TRUE(drag->Stopping());
  Show(260);
  EXPECT_FALSE(indicator->ActiveSelf());
}

TEST_F(TouchDrag, HiddenMidDragAndShownAgainItStartsAFreshDemonstration) {
  // The drag runs from about 1.8 s to 2.8 s, so 2.2 s falls well inside it.
  std::vector<Pose> p = Show(110);  // 2.2 s: dragging
  ASSERT_TRUE(p.back().dragging);
  indicator->SetActive(false);
  // The flag must drop in the SetActive call itself, since no frame is stepped in between.
  EXPECT_FALSE(drag->Dragging());
  const Pose frozen = Now();
  Frames(20);
  EXPECT_TRUE(At(Now(), frozen.pos, frozen.scale)) << "stopped where it was";

  // Counted while the indicator is hidden, and compared below in the same state, so the two
  // numbers are alike in kind.
  const size_t routines = world.Routines().ActiveCount();
  for (int round = 0; round < 5; ++round) {
    // 60 frames are 1.2 s, so each round is cut off in the middle of a demonstration, with the
    // hand at the touch point. The next showing must still begin at the start point and not resume
    // from there.
    p = Show(60);
    EXPECT_LT(p[0].pos.y, 0.0f);
    EXPECT_LT(p[0].scale, 0.01f);
    EXPECT_FALSE(p[0].dragging);
    indicator->SetActive(false);
  }
  // One loop, resumed each time, not a new one per showing.
  EXPECT_EQ(world.Routines().ActiveCount(), routines);
}

TEST_F(TouchDrag, ANewScreenSizeMovesThePathOnTheNextFrame) {
  std::vector<Pose> p = Show(70);  // 1.4 s: holding at the touch point
  ASSERT_TRUE(At(p.back(), {540, 768}, 0.84f));
  platform::Input::SetScreen({540, 960});
  world.Step();  // the path is turned into the new screen's pixels late in this frame...
  // The fractions (0.5, 0.4) stay and only the pixels change: 0.5 * 540 = 270 and 0.4 * 960 = 384.
  EXPECT_EQ(drag->GetTouchPositionScreen(), Vec2(270, 384));
  world.Step();  // ...and the hand steps onto it
  EXPECT_TRUE(At(Now(), {270, 384}, 0.84f));
}

TEST_F(TouchDrag, WithTapAndHoldTheRingGrowsAndTheImageFillsDuringTheHoldOnly) {
  SceneObject& ring_object = world.CreateObject("Ring", indicator);
  auto& ring = ring_object.AddComponent<platform::ui::RectTransform>();
  // Ring and fill start switched off, so seeing them active later shows that the component turned
  // them on for the hold.
  ring_object.SetActive(false);
  SceneObject& fill_object = world.CreateObject("Fill", indicator);
  auto& fill = fill_object.AddComponent<platform::ui::Image>();
  fill_object.SetActive(false);
  drag->GrowTransform = &ring;
  drag->FillImage = &fill;
  drag->TapAndHold = true;

  indicator->SetActive(true);
  std::vector<float> rings, fills;
  // 150 frames are 3 s, which takes in the hold from about 1.3 s to 1.8 s and the whole drag after
  // it. The ring must be off again during that drag.
  for (int i = 0; i < 150; ++i) {
    world.Step();
    if (ring_object.ActiveSelf()) {
      rings.push_back(ring.LocalScale().x);
      fills.push_back(fill.FillAmount());
      EXPECT_TRUE(fill_object.ActiveSelf());
      EXPECT_TRUE(At(Now(), {540, 768}, 0.84f));
    } else {
      EXPECT_FALSE(fill_object.ActiveSelf()) << "frame " << i;
    }
  }
  // A hold of 0.5 s is 25 frames of 0.02 s. The bounds leave room for the frames at its edges.
  ASSERT_GE(rings.size(), 20u);
  EXPECT_LE(rings.size(), 27u);  // 0.5 s
  for (size_t i = 0; i < rings.size(); ++i) {
    EXPECT_FLOAT_EQ(rings[i], fills[i]) << "both linear in t";
    if (i > 0) {
      // One frame is 0.02 / 0.5 = 0.04 of the hold, so ring and fill go from 0 to 1 in even steps.
      EXPECT_NEAR(rings[i] - rings[i - 1], 0.04f, 1e-4f);
    }
  }
  EXPECT_FALSE(ring_object.ActiveSelf());
  EXPECT_FALSE(fill_object.ActiveSelf());
}

TEST_F(TouchDrag, TheTrailFollowsTheHandWhileItDragsAndStopsAfter) {
  SceneObject& trail_template = world.CreateTemplate("Trail");
  auto& ps = trail_template.AddComponent<platform::ParticleSystem>();
  // The system must not start by itself, or it would emit before the first drag and the check
  // outside the drag would fail.
  ps.PlayOnAwake = false;
  drag->DragParticleEffect = true;
  drag->DragParticles = &trail_template;
  indicator->SetActive(true);
  world.Step();  // start: the trail is cloned under the camera
  // The component replaces its own reference with the clone, so DragParticles has to be read after
  // the first step; before that it still names the template.
  SceneObject* trail = drag->DragParticles.Get();
  ASSERT_NE(trail, &trail_template);
  EXPECT_EQ(trail->GetName(), "cloned Trail");
  EXPECT_EQ(trail->Parent(), &cam->GetSceneObject());
  platform::ParticleSystem* trail_ps = drag->GetDragParticleSystem();
  ASSERT_NE(trail_ps, nullptr);
  EXPECT_EQ(trail_ps->SimulationSpace, platform::ParticleSpace::Custom);
  EXPECT_EQ(trail_ps->CustomSimulationSpace.Get(), &cam->GetSceneObject());

  bool emitted = false;
  // 4 s hold one full demonstration, so the emission is checked before, during and after the drag.
  for (int i = 0; i < 200; ++i) {
    world.Step();
    if (drag->Dragging()) {
      emitted = true;
      EXPECT_TRUE(trail_ps->IsEmitting());
      const Vec3 h = hand->GetTransform().Position();
      // The hand lives in screen pixels and the trail in the world, so the hand's x and y are
      // converted through the camera, with 0.5 as the z of the screen point.
      EXPECT_LT(glm::distance(trail->GetTransform().Position(), cam->ScreenToWorldPoint({h.x, h.y, 0.5f})), 1e-4f);
    } else {
      EXPECT_FALSE(trail_ps->IsEmitting()) << "frame " << i;
    }
  }
  EXPECT_TRUE(emitted);
}

TEST_F(TouchDrag, FurtherDragPointsAreVisitedInTurnAndTheHandLeavesFromTheLast) {
  // The capture has to exist before the indicator is shown, because the message about the
  // differing list lengths is logged while the demonstration runs.
  platform::ScopedLogCapture capture;
  drag->DragPositions = {{0.3f, 0.6f}, {0.3f, 0.8f}};
  drag->DragDurations = {0.2f};  // the second takes DragDuration, and that is reported
  const std::vector<Pose> p = Show(300);
  // The extra points come after the ordinary drag, which still ends at (540, 1152). In pixels they
  // are (324, 1152) and (324, 1536).
  const auto main_end = First(p, 0, [&](const Pose& q) { return At(q, {540, 1152}, 0.84f); });
  ASSERT_TRUE(main_end);
  const auto first = First(p, *main_end, [&](const Pose& q) { return At(q, {324, 1152}, 0.84f); });
  ASSERT_TRUE(first);
  EXPECT_NEAR(static_cast<float>(*first - *main_end) * 0.02f, 0.2f, 0.05f);
  const auto second = First(p, *first, [&](const Pose& q) { return At(q, {324, 1536}, 0.84f); });
  ASSERT_TRUE(second);
  EXPECT_NEAR(static_cast<float>(*second - *first) * 0.02f, 1.0f, 0.05f);
  // The hand stays pressed and dragging across the joints between the legs, so the whole route
  // reads as one gesture.
  for (size_t i = *main_end; i < *second; ++i) EXPECT_TRUE(p[i].dragging);
  EXPECT_TRUE(First(p, *second, [&](const Pose& q) { return At(q, {324, 1536}, 1.2f); })) << "lifts there";
  EXPECT_EQ(capture.Sink().Messages(platform::LogChannel::Diagnostics),
            (std::vector<std::string>{"CTouchDragUI on 'TapAndDragIndicator': DragPositions has 2 entries but "
                                      "DragDurations 1; the rest take DragDuration"}));
}

TEST_F(TouchDrag, PlayShowsTheIndicator) {
  // The fixture leaves the indicator inactive, so Play has to switch it on itself.
  drag->Play();
  EXPECT_TRUE(indicator->ActiveSelf());
}

}  // namespace
