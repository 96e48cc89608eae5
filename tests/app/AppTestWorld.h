/*
 * Builds a small game in memory and steps it at a fixed frame time, so tests can drive it and read
 * back what happened. BuildGameScene turns a GameScenePlan into objects, and AppWorld registers
 * the types, installs the analytics recorder, lists the scenes and loads the start-up one. The
 * test level object passes its TestProcessor to the game manager, whose calls the processor
 * counts. AppWorld's accessors fetch the current instances, so a test should ask again after a
 * scene change and not keep references.
 */
#pragma once
// A real world with the start-up scene and game scenes built in code: the application object and
// its siblings, the bus creator, the analytics manager with the real provider writing to a
// recorder, a camera, and tagged levels whose processors record what the game manager tells them.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CAppBase.h"
#include "app/CGameManagerBase.h"
#include "app/CLevelManagerBase.h"
#include "app/CLevelObject.h"
#include "app/CLevelProcessorBase.h"
#include "app/CProductSpecificApp.h"
#include "app/CProductSpecificGameManager.h"
#include "app/CProductSpecificLevelManager.h"
#include "app/CSceneManagerBase.h"
#include "app/CUserPersistentData.h"
#include "app/RegisterApp.h"
#include "foundation/CSOA.h"
#include "foundation/CSubjectCreator.h"
#include "foundation/CTime.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Analytics.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/Folders.h"
#include "platform/storage/SettingsStore.h"
#include "services/CAnalyticsManager.h"
#include "services/CEffectManagerBase.h"
#include "services/CVarnKitAnalyticsImplementor.h"
#include "tests/platform/storage/TempDir.h"
#include "ui/CGameplayUIBase.h"
#include "ui/anim/CUIAnimations.h"
#include "util/CObjectPoolingSystem.h"

namespace apptest {

// A frame of 1/16 s: every time the tests compare is exact in binary.
constexpr double kFrame = 0.0625;

// Counts calls, so a test can check how often each was made but not in what order; result and
// coins_per_run are inputs the test sets.
class TestProcessor : public CLevelProcessorBase {
  DP_COMPONENT(TestProcessor)
  int starts = 0, runs = 0, ends = 0, ending_started = 0, down_starts = 0, downs = 0, ups = 0, returned = 0,
      restarts = 0;
  // Set as the result at the next RunLevel.
  EEndGameState result = EEndGameState::YetUndetermined;
  int coins_per_run = 0;

  void StartLevel() override { ++starts; }
  void RunLevel() override {
    ++runs;
    CGameManagerBase* gm = CGameManagerBase::Instance.Get();
    // Added before the result is handed over, so the deciding run's coins already count: from 0
    // with coins_per_run 5, the third run makes 15 and then sets the result.
    gm->CoinCollected += coins_per_run;
    // The result is not cleared here, so each later RunLevel hands it over again until the test
    // changes it.
    if (result != EEndGameState::YetUndetermined) gm->SetEndGameState(result);
  }
  void EndLevel() override { ++ends; }
  void LevelEndingStarted() override { ++ending_started; }
  void OnMouseDownStart() override { ++down_starts; }
  void OnMouseDown() override { ++downs; }
  void OnMouseUp() override { ++ups; }
  void ReturnedToMainMenu() override { ++returned; }
  void OnRestartEntered() override { ++restarts; }
};

// A level object that hands its own processor to the game manager, as a game's level object does,
// and counts how often it is shown and cleaned.
class TestLevelObject : public CLevelObject {
  DP_COMPONENT(TestLevelObject)
  int loads = 0, shows = 0, disposals = 0;
  void LoadLevelObjects() override {
    CLevelObject::LoadLevelObjects();
    ++loads;
  }
  void MakeActive(CGameManagerBase& gm) override {
    CLevelObject::MakeActive(gm);
    // Set after the base call, so this processor is the one left in place whatever the base did.
    gm.LevelProcessor = GetSceneObject().GetComponent<TestProcessor>();
    ++shows;
  }
  void DisposeAllLevelSpecificGarbage() override { ++disposals; }
};

// Given only a name, a level is active, has a level object and asks for a scene reload at restart.
struct LevelPlan {
  std::string name;
  bool reload_at_restart = true;
  bool active = true;
  bool has_level_object = true;
};

struct GameScenePlan {
  std::vector<LevelPlan> levels;
  int level_in_scene = 0;
  int initial_coins = 0;
  bool with_pool = false;  // the pooling system switches the system's log off
};

// The interface's widgets, found again by name under "Canvas".
inline platform::ui::Text& AddText(platform::World& w, platform::SceneObject& parent, const char* name,
                                   glm::vec3 pos = {0, 0, 0}) {
  platform::SceneObject& o = w.CreateObject(name, &parent);
  o.GetTransform().SetPosition(pos);
  return o.AddComponent<platform::ui::Text>();
}

// The scale goes from 1 to 1.3 at 0.1 s and is back at 1 at 0.25 s, which is 4 frames of 1/16 s.
inline platform::ui::AnimationClip PulseClip() {
  platform::ui::AnimationClip clip;
  clip.Name = "Pulse";
  clip.Add("", "LocalScale", {{0.0f, 1.0f}, {0.1f, 1.3f}, {0.25f, 1.0f}});
  return clip;
}

// Names repeat between panels: "Coins" is under HUD, Win and Fail, and "Result" under Win and
// Fail, so a lookup has to go through the panel.
inline void BuildInterface(platform::World& w, CGameplayUIBase& ui) {
  platform::SceneObject& canvas = w.CreateObject("Canvas");
  auto panel = [&](const char* name) {
    platform::SceneObject& o = w.CreateObject(name, &canvas);
    return &o;
  };
  ui.MainMenuPanel = panel("MainMenu");
  ui.GamePlayPanel = panel("HUD");
  ui.RestartPanel = panel("Restart");
  ui.PanalGameEndWithSuccess = panel("Win");
  ui.PanalGameEndWithFail = panel("Fail");
  ui.WeaponInventroy = panel("Inventory");
  platform::SceneObject& hud = *ui.GamePlayPanel;
  ui.LevelText = &AddText(w, hud, "Level");
  ui.CollectedCoinsText = &AddText(w, hud, "Coins", {900, 1800, 0});
  ui.ItemName = &AddText(w, hud, "ItemName");
  ui.ItemCount = &AddText(w, hud, "ItemCount");
  platform::ui::Text& label = AddText(w, hud, "RewardLabel");
  label.GetSceneObject().SetActive(false);
  // One label serves both reward fields, so a test reads either kind of reward in the same place.
  ui.RewardText = &label;
  ui.RewardTextVeryImportant = &label;
  platform::ui::Text& bonus = AddText(w, hud, "BonusLabel");
  bonus.GetSceneObject().SetActive(false);
  ui.BonusText = &bonus;
  platform::SceneObject& dest = w.CreateObject("CoinCounter", &hud);
  dest.GetTransform().SetPosition({900, 1800, 0});
  dest.AddComponent<platform::ui::ClipPlayer>().SetClip(PulseClip());
  ui.RewardDestination = &dest;
  platform::SceneObject& bonus_dest = w.CreateObject("BonusCounter", &hud);
  bonus_dest.GetTransform().SetPosition({100, 1800, 0});
  auto& bonus_clip = bonus_dest.AddComponent<platform::ui::ClipPlayer>();
  bonus_clip.SetClip(PulseClip());
  ui.BonusDestination = &bonus_dest;
  ui.BonusAnimation = &bonus_clip;
  platform::SceneObject& banner = w.CreateObject("Banner", &canvas);
  banner.AddComponent<platform::ui::Text>();
  banner.AddComponent<platform::ui::ClipPlayer>().SetClip(PulseClip());
  ui.AchivementObject = &banner;
  ui.GameResultTextSuccess = &AddText(w, *ui.PanalGameEndWithSuccess, "Result");
  ui.TextWinCointMultiplied = &AddText(w, *ui.PanalGameEndWithSuccess, "Triple");
  ui.TextWinCoinBaseValue = &AddText(w, *ui.PanalGameEndWithSuccess, "Coins");
  ui.GameResultTextFail = &AddText(w, *ui.PanalGameEndWithFail, "Result");
  ui.TextLooseCoinBaseValue = &AddText(w, *ui.PanalGameEndWithFail, "Coins");
  platform::ui::Text& total = AddText(w, *ui.MainMenuPanel, "TotalCoins");
  total.GetSceneObject().AddComponent<CUIAnimations>().m_Text = &total;
  ui.MainMenuTotalCoins = &total;
  platform::SceneObject& particles = w.CreateObject("WinParticles");
  particles.SetActive(false);
  ui.ParticlesWin = &particles;
}

inline void BuildStartupScene(platform::World& w) {
  w.CreateObject("SceneManager").AddComponent<CSceneManagerBase>();
}

inline void BuildGameScene(platform::World& w, const GameScenePlan& plan) {
  w.CreateObject("Bus").AddComponent<CSubjectCreator>();
  platform::SceneObject& analytics = w.CreateObject("Analytics");
  auto& provider = analytics.AddComponent<CVarnKitAnalyticsImplementor>();
  analytics.AddComponent<CAnalyticsManager>().AnalyticsProvider = &provider;

  platform::SceneObject& app = w.CreateObject("App");
  app.AddComponent<CProductSpecificApp>();
  app.AddComponent<CProductSpecificLevelManager>().LevelInScene = plan.level_in_scene;
  app.AddComponent<CProductSpecificGameManager>();
  BuildInterface(w, app.AddComponent<CGameplayUIBase>());
  if (plan.with_pool) w.CreateObject("Pool").AddComponent<CObjectPoolingSystem>();
  app.AddComponent<CUserPersistentData>().InitialCoinValue = plan.initial_coins;
  platform::SceneObject& cam = w.CreateObject("Main Camera", &app);
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0.0f, 5.0f, -10.0f});
  // No PostProcessing is added, so a screen effect that looks for one on this camera finds none.
  cam.AddComponent<platform::Camera>();
  cam.AddComponent<platform::AudioSource>();  // the interface's sounds play here
  platform::SceneObject& effects = w.CreateObject("Effects");
  platform::SceneObject& emoji = w.CreateObject("FailEmoji", &effects);
  emoji.SetActive(false);
  effects.AddComponent<CEffectManagerBase>().FailEmoji = &emoji;

  for (const LevelPlan& l : plan.levels) {
    platform::SceneObject& level = w.CreateObject(l.name);
    level.SetTag("Level");
    // Without a level object the level still gets its tag and a processor, but no TestLevelObject
    // hands that processor to the game manager.
    if (l.has_level_object) level.AddComponent<TestLevelObject>().RequireSceneReloadAtRestart = l.reload_at_restart;
    level.AddComponent<TestProcessor>();
    level.SetActive(l.active);
  }
}

// The world, its data folder and store, the analytics recorder and a log capture.
template <class T>
T& Live(const platform::Ref<T>& r);

class AppWorld {
 public:
  explicit AppWorld(std::vector<GameScenePlan> scenes)
      : folders_(dir_ / "data", dir_ / "assets"),
        store_(std::make_unique<platform::SettingsStore>(dir_ / "data" / "settings.db")),
        world_(std::make_unique<platform::FixedClock>(kFrame)) {
    // These steps come before the first scene load, so components created by it find their types
    // registered, CSOA reset and the recorder in place of the file sink.
    RegisterAppTypes();
    CSOA::Reset();
    CVarnKitAnalyticsImplementor::SetKit(&analytics_);
    // The start-up scene has build index 0 and plan i gets index i + 1: scenes[0] becomes "Game1"
    // at index 1.
    std::vector<platform::SceneEntry> list{{"Startup", BuildStartupScene}};
    for (size_t i = 0; i < scenes.size(); ++i) {
      // A copy for the lambda to keep, since the scene can be built after the constructor's
      // argument is gone.
      GameScenePlan plan = scenes[i];
      list.push_back({"Game" + std::to_string(i + 1), [plan](platform::World& w) { BuildGameScene(w, plan); }});
    }
    world_.SetBuildList(std::move(list));
    world_.LoadScene(0);
  }
  ~AppWorld() {
    // The provider's global pointer does not own the recorder, so it is cleared before analytics_
    // is destroyed.
    CVarnKitAnalyticsImplementor::SetKit(nullptr);
    CSOA::Reset();
  }

  void Step(int frames = 1) {
    // One step is one frame of kFrame, so Step(16) moves the game on by 1 s.
    for (int i = 0; i < frames; ++i) world_.Step();
  }
  platform::World& World() { return world_; }
  platform::MemoryLogSink& Log() { return log_.Sink(); }
  const std::vector<platform::AnalyticsEvent>& Events() const { return analytics_.Events(); }
  platform::SettingsStore& Store() { return *store_; }

  CAppBase& App() { return Live(CAppBase::Instance); }
  CGameManagerBase& GM() { return Live(CGameManagerBase::Instance); }
  CLevelManagerBase& LM() { return Live(CLevelManagerBase::Instance); }
  CSceneManagerBase& SM() { return Live(CSceneManagerBase::Instance); }
  CUserPersistentData& UserData() { return Live(CUserPersistentData::Instance); }
  CGameplayUIBase& UI() { return Live(CGameplayUIBase::Instance); }
  TestLevelObject& LevelObject(const std::string& name) {
    // Empty references in the list are skipped. The static_cast is unchecked and relies on the
    // level objects being TestLevelObject, the kind BuildGameScene adds.
    for (auto& lo : LM().LevelObjects)
      if (lo && lo->GetSceneObject().GetName() == name) return static_cast<TestLevelObject&>(*lo);
    throw std::out_of_range("no level " + name);
  }
  TestProcessor& Processor(const std::string& name) {
    return *LevelObject(name).GetSceneObject().GetComponent<TestProcessor>();
  }
  // Runs frames until the application reaches `state` (at most `limit` frames); the frames run.
  int StepUntil(EAppState state, int limit = 400) {
    int n = 0;
    // App() is asked anew every turn, so an application object replaced by a reload is followed
    // and a missing one throws. If the state already holds, no frame runs and 0 comes back. The
    // default limit of 400 frames is 25 s of game time. A return equal to the limit may mean
    // either outcome, so the state has to be checked as well.
    while (App().AppState != state && n < limit) {
      Step();
      ++n;
    }
    return n;
  }

 private:
  // Declaration order matters: folders_ and store_ take paths from dir_, so it has to be built
  // first. Destruction runs backwards, so the world goes first, while the log capture, recorder,
  // store and folders still exist.
  testutil::TempDir dir_;
  platform::Folders folders_;
  std::unique_ptr<platform::SettingsStore> store_;
  platform::RecordingAnalytics analytics_;
  platform::ScopedLogCapture log_;
  platform::World world_;
};

template <class T>
T& Live(const platform::Ref<T>& r) {
  // An empty reference throws, so a test that asks too early, or after the instance has gone,
  // fails at that call.
  if (!r) throw std::logic_error("the instance is gone");
  return *r;
}

// The level number and score of an analytics event.
inline std::pair<long long, long long> LevelAndScore(const platform::AnalyticsEvent& e) {
  // Reads by position, so it fits the level events, whose arguments are level then score.
  // RoundStarted would give round and wins; ContentUnlocked throws, as its first argument is text.
  return {std::get<int64_t>(e.args.at(0).value), std::get<int64_t>(e.args.at(1).value)};
}

}  // namespace apptest
