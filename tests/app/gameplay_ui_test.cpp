// The gameplay interface in a running scene: screens, result texts, the banner, the stored total on
// the menu, win particles, and the coin label's timeline: coins booked when the label arrives, and
// booked all the same when a scene load cuts the label short.
#include <gtest/gtest.h>

#include "tests/app/AppTestWorld.h"
#include "ui/CRewardData.h"

namespace apptest {
namespace {

// Dereferences the handle without a check, so the caller must pass a text that is set.
std::string TextOf(const platform::Ref<platform::ui::Text>& t) { return t->GetText(); }

// The flying +N labels alive now.
std::vector<platform::SceneObject*> Labels(platform::World& w) {
  // The pointers are borrowed from the world and hold only while the labels live, so the tests
  // call this again after stepping instead of keeping an old list.
  std::vector<platform::SceneObject*> out;
  w.ForEachObject([&](platform::SceneObject& o) {
    // The component marks a label, and the hierarchy check drops one that is switched off itself
    // or sits under a hidden parent.
    if (o.GetComponent<CRewardData>() && o.ActiveInHierarchy()) out.push_back(&o);
  });
  return out;
}

// The live copies of the win particle template (the template itself stays hidden).
std::vector<platform::SceneObject*> WinParticles(platform::World& w) {
  std::vector<platform::SceneObject*> out;
  w.ForEachObject([&](platform::SceneObject& o) {
    const std::string& n = o.GetName();
    // A suffix match, so a copy counts whatever its name puts in front of the 12 letters of
    // "WinParticles". The length check has to come first: size() is unsigned, so for a shorter
    // name size() - 12 would wrap to a huge position and compare would throw.
    if (o.ActiveSelf() && n.size() >= 12 && n.compare(n.size() - 12, 12, "WinParticles") == 0) out.push_back(&o);
  });
  return out;
}

TEST(GameplayUI, ScreensFollowTheApplication) {
  AppWorld w({{{{"Level01"}}}});
  w.Step(3);
  CGameplayUIBase& ui = w.UI();
  EXPECT_TRUE(ui.MainMenuPanel->ActiveSelf());
  EXPECT_FALSE(ui.GamePlayPanel->ActiveSelf());
  EXPECT_FALSE(ui.PanalGameEndWithSuccess->ActiveSelf());
  // The panels and the banner change inside this call, since they are checked before any further
  // step. The level number is checked only after the step that follows.
  w.App().StartPlay();
  EXPECT_FALSE(ui.MainMenuPanel->ActiveSelf());
  EXPECT_TRUE(ui.GamePlayPanel->ActiveSelf());
  EXPECT_EQ(TextOf(ui.AchivementObject->GetComponent<platform::ui::Text>()), "Good Luck");
  w.Step();
  EXPECT_EQ(TextOf(ui.LevelText), "1");
  // The test sets the processor's result by hand, and the application picks it up while it is
  // stepped on to its Wait state.
  w.Processor("Level01").result = EEndGameState::Win;
  w.StepUntil(EAppState::Wait);
  EXPECT_TRUE(ui.PanalGameEndWithSuccess->ActiveSelf());
  EXPECT_FALSE(ui.PanalGameEndWithFail->ActiveSelf());
  EXPECT_EQ(TextOf(ui.GameResultTextSuccess), "Perfect!\nYou Win");
  EXPECT_EQ(WinParticles(w.World()).size(), 1u);
  // A restart from the win screen swaps the panels at once and also empties the result text, so an
  // old "You Win" cannot show up with a later result.
  w.App().OnRestartClicked();
  EXPECT_TRUE(ui.RestartPanel->ActiveSelf());
  EXPECT_FALSE(ui.PanalGameEndWithSuccess->ActiveSelf());
  EXPECT_EQ(TextOf(ui.GameResultTextSuccess), "");
}

TEST(GameplayUI, ResultCoinTextsAndBannerTexts) {
  AppWorld w({{{{"Level01"}}}});
  w.Step(3);
  CGameplayUIBase& ui = w.UI();
  // Only the win screen's first text is multiplied: 25 coins give 25 * 3 = 75 there, while both
  // base texts read 25. The zero case makes sure that 0 is written out and not left blank.
  for (auto [coins, triple] : {std::pair{0, "Win 3X\n0"}, std::pair{25, "Win 3X\n75"}}) {
    ui.SetCoinCollected(coins);
    EXPECT_EQ(TextOf(ui.TextWinCointMultiplied), triple);
    EXPECT_EQ(TextOf(ui.TextWinCoinBaseValue), std::to_string(coins));
    EXPECT_EQ(TextOf(ui.TextLooseCoinBaseValue), std::to_string(coins));
  }
  // Counts 1 to 6 have a word of their own. Above 6 the last word stays and the excess is
  // appended, so 7 gives 7 - 6 = 1, "Wonderful+1", and 10 gives "Wonderful+4". A count of 0 gives
  // an empty text.
  const std::pair<int, const char*> banners[] = {{0, ""},          {1, "Nice"},       {2, "Great"},
                                                 {3, "Perfect"},   {4, "Awesome"},    {5, "Incredible"},
                                                 {6, "Wonderful"}, {7, "Wonderful+1"}, {10, "Wonderful+4"}};
  auto& banner_text = *ui.AchivementObject->GetComponent<platform::ui::Text>();
  auto& banner_clip = *ui.AchivementObject->GetComponent<platform::ui::ClipPlayer>();
  for (auto [count, text] : banners) {
    // Stopped before each round, so that a clip found playing afterwards was started by this very
    // call and not by the previous count.
    banner_clip.Stop();
    ui.ShowAchivement(count);
    EXPECT_EQ(banner_text.GetText(), text) << count;
    EXPECT_TRUE(banner_clip.IsPlaying()) << count;  // the clip plays for the empty text too
  }
  // The colour holds for this call only: the next call passes none and puts the banner back to the
  // default Rgba(1.0f) instead of keeping the orange.
  ui.PlayAchivementAnim("Start", {1.0f, 0.5f, 0.0f, 1.0f});
  EXPECT_EQ(banner_text.Color(), Rgba(1.0f, 0.5f, 0.0f, 1.0f));
  ui.PlayAchivementAnim("3");
  EXPECT_EQ(banner_text.Color(), Rgba(1.0f));
}

TEST(GameplayUI, TheMenuTotalCountsUpOnlyWhenItChanges) {
  // The 40 is the coin total the menu shows. The counter climbs to it from 0, so the text is read
  // only after enough frames for the climb to end.
  AppWorld w({{{{"Level01"}}, 0, 40}});
  w.Step(3);
  CGameplayUIBase& ui = w.UI();
  ASSERT_TRUE(ui.MainMenuTotalCoinsCounter);
  w.Step(20);  // about 0.67 s of counting from 0
  EXPECT_EQ(TextOf(ui.MainMenuTotalCoins), "40");
  EXPECT_EQ(ui.MainMenuTotalCoinsCounter->GetCounterTextVal(), 40);
  // A marker text: if the next call started the counter again, even towards the same value, the
  // counter would write over it within the three steps.
  ui.MainMenuTotalCoins->SetText("unchanged");
  ui.SetMainMenuTotalCoins(40);  // the value it reached: nothing starts
  w.Step(3);
  EXPECT_EQ(TextOf(ui.MainMenuTotalCoins), "unchanged");

  // Clearing the reference takes the path without a counter, where 55 must be readable with no
  // step in between.
  ui.MainMenuTotalCoinsCounter = nullptr;  // without the counter the text is written at once
  ui.SetMainMenuTotalCoins(55);
  EXPECT_EQ(TextOf(ui.MainMenuTotalCoins), "55");
}

TEST(GameplayUI, WinParticlesAreMadeOnceAndPlacedAsAsked) {
  AppWorld w({{{{"Level01"}}}});
  w.Step(3);
  CGameplayUIBase& ui = w.UI();
  ui.ShowWinUIs();
  ASSERT_EQ(WinParticles(w.World()).size(), 1u);
  platform::SceneObject* first = WinParticles(w.World())[0];
  const glm::vec3 cam = platform::Camera::Main()->GetTransform().Position();
  const glm::vec3 fwd = platform::Camera::Main()->GetTransform().Forward();
  // Exact comparison of floats works here because the expected value is worked out from the same
  // camera position and forward vector with the same factor, 1.5 units ahead.
  EXPECT_EQ(first->GetTransform().Position(), cam + fwd * 1.5f);
  // A second call while the copy is alive must neither add another nor replace it, so both the
  // count and the pointer are compared.
  ui.ShowWinUIs();
  EXPECT_EQ(WinParticles(w.World()), std::vector<platform::SceneObject*>{first});

  ui.ShowGamePlayUIs();  // the clone goes at the next play
  // The step gives the removal time to take effect before the copies are counted again.
  w.Step();
  EXPECT_TRUE(WinParticles(w.World()).empty());
  // With this flag off, the position set by hand is used instead of the point in front of the
  // camera. Both settings are made before the win screen is shown, because that call is what makes
  // and places the copy.
  ui.WinParticlesRelToCam = false;
  ui.SetWinParticlesPosition({4.0f, 5.0f, 6.0f});
  ui.ShowWinUIs();
  ASSERT_EQ(WinParticles(w.World()).size(), 1u);
  EXPECT_EQ(WinParticles(w.World())[0]->GetTransform().Position(), glm::vec3(4.0f, 5.0f, 6.0f));
}

TEST(GameplayUI, ACoinLabelBooksItsCoinsWhenItArrivesAtTheCounter) {
  // The 100 is the stored total at the start, the base for every later check of "TotalCoins".
  AppWorld w({{{{"Level01"}}, 0, 100, true}});
  w.Step(3);
  w.App().StartPlay();
  w.Step(2);
  CGameplayUIBase& ui = w.UI();
  // Taken just before the pickup, so that booked_at measures the label's whole way, including the
  // frame in which its motions begin.
  const double t0 = platform::Time::NowPrecise();
  w.GM().CollectReward({0.0f, 0.0f, 5.0f}, 10, {0.0f, 0.0f, 0.0f}, true);
  EXPECT_EQ(w.GM().GetCoinCollected(), 10);  // the level's count rises at once
  std::vector<platform::SceneObject*> labels = Labels(w.World());
  ASSERT_EQ(labels.size(), 1u);
  platform::SceneObject& label = *labels[0];
  EXPECT_EQ(label.GetComponent<platform::ui::Text>()->GetText(), "+10");
  EXPECT_EQ(label.Parent(), ui.RewardText->GetSceneObject().Parent());
  EXPECT_EQ(label.GetComponent<CRewardData>()->Reward, 10);

  double booked_at = -1.0;
  // At most 40 frames, about 1.3 s, well past the expected 0.85 s. If the coins are never booked,
  // booked_at stays at -1 and the lower bound below fails instead of the loop running on.
  for (int i = 0; i < 40 && booked_at < 0.0; ++i) {
    w.Step();
    if (w.Store().GetInt("TotalCoins") != 100) booked_at = platform::Time::NowPrecise() - t0;
    // Checked only in frames before the booking, because in the frame of arrival the store, the
    // total and the counter text all change together.
    if (booked_at < 0.0) {
      EXPECT_EQ(TextOf(ui.CollectedCoinsText), "0") << "the counter changes only on arrival";
      EXPECT_EQ(w.UserData().GetTotalCoins(), 100);
    }
  }
  // Grows and hops for 0.5 s, flies for 0.35 s; the motions start in the frame after the pickup.
  EXPECT_GE(booked_at, 0.85);
  // Three frames of slack, about 0.1 s: the motions start a frame late and each one can end only
  // on a frame boundary.
  EXPECT_LE(booked_at, 0.85 + 3 * kFrame);
  EXPECT_EQ(w.Store().GetInt("TotalCoins"), 110);
  EXPECT_EQ(TextOf(ui.CollectedCoinsText), "10");
  EXPECT_TRUE(ui.RewardDestination->GetComponent<platform::ui::ClipPlayer>()->IsPlaying());
  EXPECT_TRUE(Labels(w.World()).empty());  // the label is gone from the screen
  // About one more second, so that a second booking from the same label would show up as 120.
  w.Step(30);
  EXPECT_EQ(w.Store().GetInt("TotalCoins"), 110);  // booked once
}

TEST(GameplayUI, ALabelCutShortByASceneLoadStillBooksItsCoins) {
  AppWorld w({{{{"Level01"}}, 0, 100, true}, {{{"Level01"}}}});
  w.Step(3);
  w.App().StartPlay();
  w.Step(2);
  w.GM().CollectReward({0.0f, 0.0f, 5.0f}, 10, {0.0f, 0.0f, 0.0f}, true);
  // Two kinds of label are in the air at once, and both have to be booked: 100 + 10 + 25 = 135.
  w.GM().CollectRewardVeryImportant({0.0f, 0.0f, 5.0f}, 25, {0.0f, 0.0f, 0.0f});
  w.Processor("Level01").result = EEndGameState::Win;
  w.StepUntil(EAppState::Wait);  // a few frames: the labels are still in the air
  // An assertion, because the rest proves something only while both labels are still flying. Had
  // they landed by now, the scene load would have nothing to cut short.
  ASSERT_EQ(Labels(w.World()).size(), 2u);
  EXPECT_EQ(w.Store().GetInt("TotalCoins"), 100);
  w.App().OnNextLevelClicked();  // the scene's last level: the next scene loads
  w.Step(2);
  // Scene indices of the game scenes start at 1, so 2 is the second scene in the list above.
  ASSERT_EQ(w.World().ActiveSceneIndex(), 2);
  EXPECT_EQ(w.Store().GetInt("TotalCoins"), 135);
  EXPECT_EQ(w.UserData().GetTotalCoins(), 135);  // the new scene reads them back
}

TEST(GameplayUI, ABonusLabelPopsStandsFliesAndBooksNothing) {
  AppWorld w({{{{"Level01"}}, 0, 100}});
  w.Step(3);
  w.App().StartPlay();
  w.Step(2);
  // CollectBonus is reached through the derived manager. The cast is unchecked and relies on the
  // test world having created that type.
  auto& gm = static_cast<CProductSpecificGameManager&>(w.GM());
  gm.CollectBonus({0.0f, 0.0f, 5.0f}, 1, {0.0f, 0.0f, 0.0f}, false);
  EXPECT_EQ(gm.GetCoinCollected(), 0);
  ASSERT_EQ(Labels(w.World()).size(), 1u);
  platform::SceneObject& label = *Labels(w.World())[0];
  const glm::vec3 start = label.GetTransform().Position();
  // Seven frames are about 0.23 s, less than half of the label's standing time, so its position
  // must still equal the start exactly.
  w.Step(7);  // still standing before its life of 0.5 s ends
  EXPECT_EQ(label.GetTransform().Position(), start);
  // Starts at 7, since the frames already stepped belong to the label's life as well.
  int frames = 7;
  // The labels are searched anew in each round and the reference from above is left alone, because
  // the label may no longer exist. The limit of 60 frames ends the loop if it never leaves.
  while (!Labels(w.World()).empty() && frames < 60) {
    w.Step();
    ++frames;
  }
  // Pops for 0.5 s, hops for 0.5 s, flies for 0.35 s: about 1.35 s, each motion starting a frame late.
  EXPECT_GE(frames * kFrame, 1.35);
  // With frames of about 1/30 s, the two bounds admit 41 to 44 frames.
  EXPECT_LE(frames * kFrame, 1.35 + 4 * kFrame);
  // The arrival shows in the bonus animation alone; the stored total stays at 100.
  EXPECT_TRUE(w.UI().BonusAnimation->IsPlaying());
  EXPECT_EQ(w.Store().GetInt("TotalCoins"), 100);
}

TEST(GameplayUI, TheCountdownPlaysItsFourWordsOnTheBanner) {
  AppWorld w({{{{"Level01"}}}});
  w.Step(3);
  auto& gm = static_cast<CProductSpecificGameManager&>(w.GM());
  auto& banner = *w.UI().AchivementObject->GetComponent<platform::ui::Text>();
  gm.StartCountDown();
  // Read before the first step, so the list begins with the word that StartCountDown puts up
  // itself.
  std::vector<std::string> seen{banner.GetText()};
  for (int i = 0; i < 60 && !gm.CountDownComplete; ++i) {
    w.Step();
    // A word stays for many frames, so it is noted only when it changes. The text is read after
    // the step and before the loop tests CountDownComplete, which catches a word that appears in
    // the very frame that completes the countdown.
    if (banner.GetText() != seen.back()) seen.push_back(banner.GetText());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "Start"}));
  EXPECT_TRUE(gm.CountDownComplete);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

TEST(GameplayUI, RewardSoundsPlayTheNextVariantAndImportantRewardsNever) {
  AppWorld w({{{{"Level01"}}}});
  w.Step(3);
  CGameplayUIBase& ui = w.UI();
  // Both clips hold 441 silent samples at 44100 per second, so 10 ms each. Their content is
  // irrelevant: the test tells them apart by address.
  platform::AudioClip a("A", 44100, 1, std::vector<int16_t>(441, 0));
  platform::AudioClip b("B", 44100, 1, std::vector<int16_t>(441, 0));
  ui.RewardEffect.Clips.resize(2);
  ui.RewardEffect.Clips[0].Clip = &a;
  ui.RewardEffect.Clips[1].Clip = &b;
  // The reward sounds come out of the audio source on the main camera, so its current clip tells
  // which variant was played last.
  platform::AudioSource& source = *platform::Camera::Main()->GetSceneObject().GetComponent<platform::AudioSource>();
  ui.StartPointCollectAnim({0, 0, 5}, 10, {0, 0, 0}, true);
  EXPECT_EQ(source.GetClip(), &a);
  ui.StartPointCollectAnimVeryImportant({0, 0, 5}, 10, {0, 0, 0});
  EXPECT_EQ(ui.RewardEffect.NextIndex(), 1);  // no sound for the important label
  // Bonus and coin labels share one list. The coin label took index 0, so this one takes index 1,
  // after which the next index wraps round to 0.
  ui.StartBonusCollectAnim({0, 0, 5}, 1, {0, 0, 0}, true);
  EXPECT_EQ(source.GetClip(), &b);
  // With the last argument false no variant is used up, so the next index stays where the wrap
  // left it.
  ui.StartPointCollectAnim({0, 0, 5}, 10, {0, 0, 0}, false);
  EXPECT_EQ(ui.RewardEffect.NextIndex(), 0);
}

TEST(GameplayUI, TheFailScreenShowsTheEmojiInFrontOfTheCamera) {
  AppWorld w({{{{"Level01"}}}});
  w.Step(3);
  w.UI().ShowFailUIs();
  EXPECT_TRUE(w.UI().PanalGameEndWithFail->ActiveSelf());
  platform::SceneObject* emoji = nullptr;
  w.World().ForEachObject([&](platform::SceneObject& o) {
    // Skips the object with the plain name and takes one whose name merely contains it, which is
    // the copy that was put on screen.
    if (o.GetName() != "FailEmoji" && o.GetName().find("FailEmoji") != std::string::npos) emoji = &o;
  });
  ASSERT_TRUE(emoji);
  const platform::Transform& cam = platform::Camera::Main()->GetTransform();
  // A small tolerance instead of equality; the expected spot lies 2 units along the camera's view.
  EXPECT_LT(glm::distance(emoji->GetTransform().Position(), cam.Position() + cam.Forward() * 2.0f), 1e-4f);
  EXPECT_EQ(emoji->GetTransform().LocalScale(), glm::vec3(0.75f));
}

TEST(GameplayUI, ShakePresetsGoToTheAttachedShaker) {
  AppWorld w({{{{"Level01"}}}});
  w.Step(3);
  platform::SceneObject& rig = w.World().CreateObject("Rig");
  rig.AddComponent<platform::VirtualCamera>();
  rig.AddComponent<platform::PerlinNoise>();
  auto& shaker = rig.AddComponent<CCameraShaker>();
  // The manager is given this shaker by hand; the presets reach whichever shaker this pointer
  // names.
  w.GM().CameraShaker = &shaker;
  struct Case {
    // A pointer to a member function, so that one loop can run all three presets against their
    // expected numbers.
    void (CGameManagerBase::*preset)();
    float amp, freq, duration;
  };
  for (const Case& c : {Case{&CGameManagerBase::ShakeCameraStrong, 10, 15, 0.5f},
                        Case{&CGameManagerBase::ShakeCameraWeak, 3, 10, 0.5f},
                        Case{&CGameManagerBase::ShakeSmall, 0.5f, 20, 0.05f}}) {
    (w.GM().*c.preset)();
    // No step runs between the preset and the checks, so the values must be on the shaker as soon
    // as the call returns.
    EXPECT_EQ(shaker.AmpGainInput, c.amp);
    EXPECT_EQ(shaker.FreqGainInput, c.freq);
    EXPECT_EQ(shaker.DurationSec, c.duration);
  }
}

}  // namespace
}  // namespace apptest
