// The race bar: one icon per racer, the player's first, rebuilt only when the number of racers
// changes, each placed by its anchors.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "WidgetTest.h"
#include "foundation/Types.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/CProgressBar.h"
#include "ui/CProgressbarRacer.h"
#include "ui/IProgressBarController.h"

namespace {

using platform::SceneObject;
using platform::ui::RectTransform;

// Holds a bar 800 units wide with both icon templates already set, so a test only has to call
// SetRacerPositions. No icons exist until that call.
class ProgressBar : public WidgetTest {
 protected:
  ProgressBar() {
    SceneObject& o = world.CreateObject("ProgressBar");
    o.AddComponent<RectTransform>().SetSizeDelta({800, 60});
    bar = &o.AddComponent<CProgressBar>();
    bar->PlayerIcon = &Icon("Player");
    bar->EnemyIcon = &Icon("Enemy");
  }
  // Gives the template both components the tests rely on: CProgressbarRacer is what Racer(i) hands
  // back, and RectTransform is what RectOf reads from the copy.
  SceneObject& Icon(const char* name) {
    SceneObject& t = world.CreateTemplate(name);
    t.AddComponent<RectTransform>().SetSizeDelta({40, 40});
    t.AddComponent<CProgressbarRacer>();
    return t;
  }
  // Needs a racer at index i. Racer(i) is null for a copy without CProgressbarRacer, so such an
  // index must not be passed here or to ExpectAt.
  RectTransform& RectOf(size_t i) const { return *bar->Racer(i)->GetSceneObject().GetComponent<RectTransform>(); }
  // Both anchors must sit on the same point, p along the width and halfway up, so p = 0.5 means
  // 400 units along the 800 wide bar. The comparison is exact, so the fraction has to arrive
  // unchanged.
  void ExpectAt(size_t i, float p) const {
    EXPECT_EQ(RectOf(i).AnchorMin(), Vec2(p, 0.5f)) << "icon " << i;
    EXPECT_EQ(RectOf(i).AnchorMax(), Vec2(p, 0.5f)) << "icon " << i;
  }
  std::vector<std::string> ChildNames() const {
    std::vector<std::string> out;
    for (SceneObject* c : bar->GetSceneObject().Children()) out.push_back(c->GetName());
    return out;
  }
  CProgressBar* bar = nullptr;
};

TEST_F(ProgressBar, IconsAreMadeOnceForAGivenNumberOfRacersAndPlacedTheSameFrame) {
  IProgressBarController& controller = *bar;
  controller.SetRacerPositions(std::vector<float>{0.1f, 0.5f, 0.9f});
  ASSERT_EQ(bar->RacerCount(), 3u);
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"cloned Player", "cloned Enemy", "cloned Enemy"}));
  ExpectAt(0, 0.1f);
  ExpectAt(1, 0.5f);
  ExpectAt(2, 0.9f);

  std::vector<CProgressbarRacer*> first;
  for (size_t i = 0; i < 3; ++i) first.push_back(bar->Racer(i));
  world.Step();
  const float array_form[] = {0.2f, 0.3f, 0.4f};
  controller.SetRacerPositions(std::span<const float>(array_form));
  // Equal pointers show that the three icons were moved, not made again. The child count after the
  // next step then shows that no extra copies were left behind.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(bar->Racer(i), first[i]) << "not rebuilt";
  ExpectAt(0, 0.2f);
  ExpectAt(2, 0.4f);
  world.Step();
  EXPECT_EQ(bar->GetSceneObject().ChildCount(), 3u);
}

TEST_F(ProgressBar, ADifferentNumberOfRacersRebuildsEveryIcon) {
  bar->SetRacerPositions(std::vector<float>{0.1f, 0.5f, 0.9f});
  world.Step();
  CProgressbarRacer* old_player = bar->Racer(0);
  bar->SetRacerPositions(std::vector<float>{0.7f, 0.25f});
  ASSERT_EQ(bar->RacerCount(), 2u);
  // Compared before the next step, while the old icon still exists, so the new icon cannot have
  // been given the same address.
  EXPECT_NE(bar->Racer(0), old_player);
  ExpectAt(0, 0.7f);
  ExpectAt(1, 0.25f);
  world.Step();  // the old icons go at the end of the frame
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"cloned Player", "cloned Enemy"}));
}

// Anchors outside 0 to 1 are passed through: -0.5 lies half a bar width before the left edge, and
// 1.5 the same distance past the right one.
TEST_F(ProgressBar, PositionsAreNotClamped) {
  bar->SetRacerPositions(std::vector<float>{-0.5f, 1.5f});
  ExpectAt(0, -0.5f);
  ExpectAt(1, 1.5f);
}

TEST_F(ProgressBar, NoPositionsLeavesTheBarAsItIsAndSaysWhy) {
  platform::ScopedLogCapture capture;
  bar->SetRacerPositions(std::vector<float>{0.5f});
  // An empty list is not treated as a change from one racer to none, so the icon and its position
  // stay.
  bar->SetRacerPositions(std::vector<float>{});
  EXPECT_EQ(bar->RacerCount(), 1u);
  ExpectAt(0, 0.5f);
  EXPECT_EQ(capture.Sink().Messages(platform::LogChannel::Diagnostics),
            (std::vector<std::string>{"CProgressBar on 'ProgressBar': SetRacerPositions needs at least the player's "
                                      "position; the bar is left as it is"}));
}

TEST_F(ProgressBar, AnIconTemplateWithoutARacerIsReportedAndItsCopiesStillGo) {
  platform::ScopedLogCapture capture;
  bar->EnemyIcon = &world.CreateTemplate("Plain");
  // Two enemies are copied from the plain template, yet the test expects a single message for
  // both.
  bar->SetRacerPositions(std::vector<float>{0.1f, 0.2f, 0.3f});
  EXPECT_EQ(bar->Racer(1), nullptr);
  ExpectAt(0, 0.1f);
  bar->SetRacerPositions(std::vector<float>{0.1f});
  world.Step();
  // The plain copies are gone although Racer(1) was null, so removal cannot depend on the racer
  // component.
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"cloned Player"}));
  EXPECT_EQ(capture.Sink().Messages(platform::LogChannel::Diagnostics),
            (std::vector<std::string>{
                "CProgressBar on 'ProgressBar': 'Plain' carries no CProgressbarRacer; that racer is not shown"}));
}

}  // namespace
