// The star rating: stored class-wide, played by the enabled widget in its next frame, the
// background after 1.2 s and a star every 0.5 s from 2 s after that.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "WidgetTest.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/ClipPlayer.h"
#include "ui/CStarRatingUI.h"

namespace {

using platform::SceneObject;
using platform::ui::ClipPlayer;

class StarRating : public WidgetTest {
 protected:
  StarRating() {
    widget_object = &world.CreateObject("StarRating");
    widget_object->SetActive(false);
    widget = &widget_object->AddComponent<CStarRatingUI>();
    widget->BackgroundAnimation = &Clip("Background");
    for (const char* name : {"Star1", "Star2", "Star3"}) widget->StarAnimations.push_back(&Clip(name));
  }
  ClipPlayer& Clip(const char* name) {
    auto& player = world.CreateObject(name, widget_object).AddComponent<ClipPlayer>();
    platform::ui::AnimationClip clip;
    clip.Add("", "LocalScale", {{0.0f, 0.5f}, {5.0f, 1.0f}});
    player.SetClip(clip);
    players.push_back(&player);
    return player;
  }
  // Runs `frames` frames and gives, per clip player, the game time at which it started playing.
  std::vector<std::optional<double>> Starts(int frames) {
    std::vector<std::optional<double>> out(players.size());
    for (int f = 0; f < frames; ++f) {
      world.Step();
      for (size_t i = 0; i < players.size(); ++i)
        if (!out[i] && players[i]->IsPlaying()) out[i] = platform::Time::NowPrecise();
    }
    return out;
  }
  SceneObject* widget_object = nullptr;
  CStarRatingUI* widget = nullptr;
  std::vector<ClipPlayer*> players;  // background first
};

TEST_F(StarRating, ARatingAboveTheStarsPlaysThemAllOnTheirBeat) {
  world.Step();
  CStarRatingUI::PlayStarRating(5);
  widget_object->SetActive(true);
  EXPECT_EQ(CStarRatingUI::Instance.Get(), widget);
  world.Step();  // the widget's next frame
  const double t0 = platform::Time::NowPrecise();
  EXPECT_EQ(CStarRatingUI::PendingRating(), -1);
  EXPECT_FALSE(widget->IsEnabled());
  const auto starts = Starts(80);
  const std::vector<double> want = {1.2, 3.2, 3.7, 4.2};
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_TRUE(starts[i]) << "clip " << i;
    // The first frame at or after each moment.
    EXPECT_GE(*starts[i] - t0, want[i] - 1e-9) << "clip " << i;
    EXPECT_LT(*starts[i] - t0, want[i] + kFrame) << "clip " << i;
  }
}

TEST_F(StarRating, NegativeRatingsWaitForARealOneAndZeroPlaysTheBackgroundOnly) {
  CStarRatingUI::PlayStarRating(-2);
  widget_object->SetActive(true);
  auto starts = Starts(80);
  for (const auto& s : starts) EXPECT_FALSE(s);
  EXPECT_TRUE(widget->IsEnabled());

  CStarRatingUI::PlayStarRating(0);
  starts = Starts(80);
  EXPECT_TRUE(starts[0]);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_FALSE(starts[i]);

  // Disabled after playing: a later rating waits until something enables the widget.
  CStarRatingUI::PlayStarRating(2);
  Frames(5);
  EXPECT_EQ(CStarRatingUI::PendingRating(), 2);
  widget->SetEnabled(true);
  Frames(2);
  EXPECT_EQ(CStarRatingUI::PendingRating(), -1);
}

}  // namespace
