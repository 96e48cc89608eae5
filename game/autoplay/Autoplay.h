#pragma once
// The autoplay player: plays the game's levels through the real input path, as a person would.
// It presses the menu's play button, and in each level picks the rear-most disc, drags back on
// the aiming plane and lets go so the disc slides through the gap between the other two toward
// the goal; on the result screen it presses next (after a win) or restart (after a fail). It
// writes one line per level played and a summary, and asks the game to quit after the last level.
//
// Input goes in at the frame's input phase (before the snapshot), as the input script's does, so
// every component sees it exactly like a finger's.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "disc/CDiscLevelProcessor.h"
#include "game/autoplay/MovingHazards.h"

class CDiscLevelProcessor;
class CGameManagerBase;

namespace game {

struct AutoplayOptions {
  FILE* out = stdout;     // where the per-level lines go
  int max_attempts = 3;   // tries of one level before the run gives up on it
  // Set: instead of playing, picture each level from above into this folder (LevelNN.png) and
  // skip on to the next.
  std::string overview_dir;
  // A level whose last try was lost ends the run with exit code 1 (--check --autoplay).
  bool lost_level_fails_run = false;
};

// One level's outcome, as printed.
struct AutoplayLevelResult {
  int number = 0;              // 1, 2, ... in the order played
  std::string name;            // "Scene01/Level03"
  bool won = false;
  int great = 0, very_good = 0, good = 0, missed = 0;
  int coins = 0;               // the level's coins (passes and pick-ups)
  double time_sec = 0.0;       // game time from the level's start to its verdict
};

// "level 3 Scene01/Level03: win passes great=1 verygood=2 good=0 missed=1 coins=470 time=21.4s"
std::string FormatLevelLine(const AutoplayLevelResult& r);

class AutoplaySystem final : public platform::FrameSystem {
 public:
  explicit AutoplaySystem(AutoplayOptions options = {});

  void BeforeInput(platform::World& world) override;
  void SceneUnloaded(platform::World& world) override;

  const std::vector<AutoplayLevelResult>& Results() const { return results_; }
  bool Finished() const { return finished_; }

  // How far a disc launched at `speed` m/s slides on the course's ground, metres (the drag and
  // friction of the disc template, without the learned correction).
  static float SlideDistance(float speed);
  // The launch speed that slides `distance` metres, within the throw's 2.5..10 m/s.
  static float SpeedForDistance(float distance);

 private:
  enum class Phase { Idle, Holding, Watching };

  struct Plan {
    bool found = false;
    glm::vec3 target{0.0f};
    float speed = 0.0f;
    bool goal_shot = false;
    float wait_sec = 0.0f;  // held this much longer, for a moving hazard to pass
    platform::Ref<platform::SceneObject> disc;  // the disc to throw
  };

  void Menu(platform::World& world, double now);
  void Play(platform::World& world, CDiscLevelProcessor& proc, CGameManagerBase& gm, double now);
  void Result(platform::World& world, CGameManagerBase& gm, double now);
  void Finish(platform::World& world);
  // Records the level being played as not won, prints its line and ends the run.
  void GiveUp(platform::World& world, CGameManagerBase& gm, double now);
  // The overview picture of the level being shown; true once it is taken and the level skipped.
  void Overview(platform::World& world, CDiscLevelProcessor& proc, double now);
  bool ClickButtonFor(platform::World& world, const char* method);
  // The throw to make now, looking one throw further: which disc, where it should stop, how fast.
  Plan PlanThrow(platform::World& world, CDiscLevelProcessor& proc, platform::SceneObject* rear);
  // The plain throw when nothing better is found (or the level has other than three discs).
  Plan StraightThrow(CDiscLevelProcessor& proc, const std::vector<platform::SceneObject*>& discs,
                     platform::SceneObject* rear) const;
  int ActiveCoins(platform::World& world) const;
  bool SeenBefore(const std::array<glm::vec3, 3>& formation) const;

  AutoplayOptions options_;
  Phase phase_ = Phase::Idle;
  bool in_level_ = false;
  bool finished_ = false;
  bool result_recorded_ = false;
  double level_start_ = 0.0;
  double wait_until_ = 0.0;
  double menu_since_ = -1.0;  // when the main menu was first seen waiting for its play button
  int attempts_ = 0;
  int played_ = 0;
  int last_scene_ = -1;             // build index of the scene of the level played last
  long long overview_frame_ = -1;  // the frame the overview picture is taken in
  std::string last_level_;
  AutoplayLevelResult current_;
  platform::Ref<CDiscLevelProcessor> current_proc_;
  std::vector<AutoplayLevelResult> results_;

  // The throw in hand.
  platform::Ref<platform::SceneObject> disc_;
  platform::Ref<platform::SceneObject> unmoved_;  // the disc whose last throw never started
  Plan plan_;
  int hold_frames_ = 0;
  int throws_ = 0;
  int unsafe_plans_ = 0;  // plans in a row that found no throw clear of the moving hazards
  MovingHazards movers_;  // of the level being played; where they pass is kept for the level
  // The formations the level's throws have left, most recent last: a throw that would only bring
  // one back is going round in circles.
  std::vector<std::array<glm::vec3, 3>> formations_;
  // How far along the course the rear disc has come at best, and the throws since it last did.
  float best_rear_along_ = 0.0f;
  int throws_without_progress_ = 0;
  bool saw_pass_ = false;
  bool saw_moving_ = false;
  glm::vec3 launch_{0.0f};
  int coins_before_ = 0;
  int active_coins_before_ = 0;
  double throw_time_ = 0.0;
  // Actual over predicted slide length, learned from throws that hit nothing.
  float slide_scale_ = 1.0f;
  std::vector<platform::Collider*> hits_;
};

}  // namespace game
