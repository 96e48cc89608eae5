#include "game/autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <glm/geometric.hpp>

#include "app/CAppBase.h"
#include "app/CGameManagerBase.h"
#include "app/CLevelManagerBase.h"
#include "app/CLevelObject.h"
#include "app/CProductSpecificGameManager.h"
#include "disc/CDisc.h"
#include "disc/CDiscLevelProcessor.h"
#include "disc/CDiscLogicController.h"
#include "disc/CDiscSlidePredictor.h"
#include "disc/CGoalPost.h"
#include "disc/CObstacle.h"
#include "game/autoplay/MovingHazards.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace game {
namespace {

constexpr float kMinSpeed = 2.5f, kMaxSpeed = 10.0f;  // the throw's range: 10 m/s per metre of pull
constexpr float kDiscRadius = 0.45f;
constexpr float kDiscY = 0.1f;
constexpr int kHoldFrames = 8;
// Against moving hazards: the longest a throw is held for one to pass, what each second of
// waiting costs a throw's worth, and how many plans in a row may find nothing clear.
constexpr float kMaxHazardWaitSec = 10.0f;
constexpr float kWaitPenaltyPerSec = 0.1f;
constexpr int kMostUnsafePlans = 20;
constexpr int kMaxThrowsPerLevel = 60;

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// Distance from p to the segment a-b in the x-z plane.
float SegmentDistance(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  const glm::vec3 ab = Flat(b - a), ap = Flat(p - a);
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(ap - t * ab);
}

// The pass referee's test: the segments a1-a2 and b1-b2 cross in the x-z plane.
bool Crosses(glm::vec3 a1, glm::vec3 a2, glm::vec3 b1, glm::vec3 b2) {
  auto side = [](glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 p4) {
    const glm::vec3 d = p2 - p1;
    const glm::vec3 n(-d.z, 0.0f, d.x);
    return glm::dot(n, p3 - p1) * glm::dot(n, p4 - p1) < 0.0f;
  };
  return side(a1, a2, b1, b2) && side(b1, b2, a1, a2);
}

// The course as a polyline of its waypoints: arc length of the nearest point, and the distance.
struct Course {
  std::vector<glm::vec3> points;
  float Length() const {
    float s = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) s += glm::length(Flat(points[i] - points[i - 1]));
    return s;
  }
  void Project(glm::vec3 p, float& along, float& off) const {
    along = 0.0f;
    off = std::numeric_limits<float>::max();
    float s = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
      const glm::vec3 a = points[i - 1], ab = Flat(points[i] - a);
      const float len = glm::length(ab);
      if (len < 1e-4f) continue;
      const float t = std::clamp(glm::dot(Flat(p - a), ab) / (len * len), 0.0f, 1.0f);
      const float d = glm::length(Flat(p - a) - t * ab);
      if (d < off) {
        off = d;
        along = s + t * len;
      }
      s += len;
    }
  }
};

void Collect(platform::SceneObject& o, const char* tag, std::vector<platform::SceneObject*>& out) {
  for (platform::SceneObject* c : o.Children()) {
    if (c->GetTag() == tag && c->ActiveInHierarchy()) out.push_back(c);
    Collect(*c, tag, out);
  }
}

template <class T>
void CollectComponents(platform::SceneObject& o, std::vector<T*>& out) {
  for (platform::SceneObject* c : o.Children()) {
    if (c->ActiveInHierarchy())
      if (T* t = c->GetComponent<T>()) out.push_back(t);
    CollectComponents(*c, out);
  }
}

// A round keep-out area on the ground.
struct Hazard {
  glm::vec3 centre;
  float radius;
};

}  // namespace

std::string FormatLevelLine(const AutoplayLevelResult& r) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "level %d %s: %s passes great=%d verygood=%d good=%d missed=%d coins=%d time=%.1fs",
                r.number, r.name.c_str(), r.won ? "win" : "fail", r.great, r.very_good, r.good, r.missed, r.coins,
                r.time_sec);
  return buf;
}

AutoplaySystem::AutoplaySystem(AutoplayOptions options) : options_(options) {}

float AutoplaySystem::SlideDistance(float speed) { return CDiscSlidePredictor().SlideDistance(speed); }

float AutoplaySystem::SpeedForDistance(float distance) {
  return CDiscSlidePredictor().SpeedForDistance(distance, kMinSpeed, kMaxSpeed);
}

void AutoplaySystem::SceneUnloaded(platform::World&) {
  // Everything of the old scene is gone; a throw in hand goes with it.
  disc_ = nullptr;
  movers_ = MovingHazards{};
  phase_ = Phase::Idle;
}

void AutoplaySystem::BeforeInput(platform::World& world) {
  if (finished_) return;
  const double now = platform::Time::Now();
  CAppBase* app = CAppBase::Instance.Get();
  CGameManagerBase* gm = CGameManagerBase::Instance.Get();
  if (!app || !gm) {
    // Nothing to play (an empty world, a scene that failed to load): say so rather than wait on.
    if (now > 10.0) {
      platform::Log::DiagError("autoplay: no game to play (no application or game manager after 10 s); stopping");
      finished_ = true;
      world.SetQuitCode(1);
      world.RequestQuit();
    }
    return;
  }
  if (now < wait_until_) {
    // Holding a drag spans frames: keep the pointer on the aim point as the camera moves.
    if (phase_ != Phase::Holding) return;
  }
  switch (app->AppState) {
    case EAppState::MainMenu:
      // Back at the first game scene's menu after the last scene's last level: every level
      // has been played.
      if (played_ > 0 && last_scene_ > world.ActiveSceneIndex()) {
        Finish(world);
        return;
      }
      Menu(world, now);
      break;
    case EAppState::WaitLevelFinish:
    case EAppState::ResultDisplay:
    case EAppState::Wait: {
      CDiscLevelProcessor* proc = CDiscLevelProcessor::DiscLevelProcessorInstance.Get();
      if (gm->EndGameState != EEndGameState::YetUndetermined || app->AppState == EAppState::ResultDisplay) {
        Result(world, *gm, now);
      } else if (proc && gm->GameManagerState == EGameManagerState::Run) {
        Play(world, *proc, *gm, now);
      }
      break;
    }
    default:
      break;
  }
}

void AutoplaySystem::Menu(platform::World& world, double now) {
  if (menu_since_ < 0.0) menu_since_ = now;
  if (ClickButtonFor(world, "StartPlay")) {
    wait_until_ = now + 0.5;
    menu_since_ = -1.0;
  } else if (now - menu_since_ > 3.0) {
    // No play button on the screen: start the way the button would.
    platform::Log::DiagWarning("autoplay: no play button found; starting play directly");
    if (CAppBase* app = CAppBase::Instance.Get()) app->StartPlay();
    wait_until_ = now + 0.5;
    menu_since_ = -1.0;
  }
}

bool AutoplaySystem::ClickButtonFor(platform::World& world, const char* method) {
  const std::vector<platform::ui::Button*> buttons = world.FindObjectsOfType<platform::ui::Button>();
  for (platform::ui::Button* b : buttons) {
    if (!b->IsInteractable()) continue;
    bool bound = false;
    for (const auto& call : b->OnClick().Authored())
      if (call.Method == method) bound = true;
    if (!bound) continue;
    platform::ui::RectTransform* rt = b->GetSceneObject().GetComponent<platform::ui::RectTransform>();
    if (!rt) {
      b->Click();
      return true;
    }
    if (platform::ui::UiSystem* ui = platform::ui::UiSystem::Of(world)) ui->UpdateLayout(world);
    const glm::vec2 centre = rt->ScreenCenter();
    // A tap: down and up within one frame reaches the button as a click.
    platform::Input::QueuePress(centre);
    platform::Input::QueueRelease(centre);
    return true;
  }
  return false;
}

int AutoplaySystem::ActiveCoins(platform::World& world) const {
  int n = 0;
  for (platform::SceneObject* o : world.FindAllWithTag("Coin"))
    if (o->ActiveInHierarchy()) ++n;
  return n;
}

void AutoplaySystem::Play(platform::World& world, CDiscLevelProcessor& proc, CGameManagerBase& gm, double now) {
  // A level is known by its processor; its name is made only when a new one starts, so a
  // steady frame of play allocates nothing.
  if (!in_level_ || &proc != current_proc_.Get()) {
    current_proc_ = &proc;
    const std::string name = proc.GetSceneObject().Path();
    if (name == last_level_) {
      ++attempts_;
    } else {
      attempts_ = 1;
      ++played_;
    }
    last_level_ = name;
    last_scene_ = world.ActiveSceneIndex();
    in_level_ = true;
    result_recorded_ = false;
    current_ = AutoplayLevelResult{};
    current_.number = played_;  // in an overview run, the pictures taken so far plus this one
    current_.name = name;
    level_start_ = now;
    throws_ = 0;
    unsafe_plans_ = 0;
    movers_ = MovingHazards{};
    formations_.clear();
    best_rear_along_ = 0.0f;
    throws_without_progress_ = 0;
    overview_frame_ = -1;
    phase_ = Phase::Idle;
    disc_ = nullptr;
    wait_until_ = now + 0.6;  // let the camera arrive
    return;
  }
  // The camera flies over the course first; the picture and the throws wait for the rig.
  if (proc.IsFlyOverRunning()) return;
  if (!options_.overview_dir.empty()) {
    Overview(world, proc, now);
    return;
  }
  if (!proc.IsLevelPlayable()) {
    // Its rules never run, so no verdict ever comes: give up on it rather than wait for ever.
    platform::Log::DiagError("autoplay: " + current_.name + " cannot be played (see the diagnostics above); giving up");
    GiveUp(world, gm, now);
    return;
  }
  CDiscLogicController* referee = proc.DiscLogicController.Get();
  platform::Camera* cam = platform::Camera::Main();
  if (!referee || !cam) return;

  switch (phase_) {
    case Phase::Idle: {
      if (referee->SelectedDiscState != EDiscState::Idle || !proc.CanPickDisc()) return;
      for (const auto& d : *proc.DiscGameObjects) {
        platform::RigidBody* rb = d ? d->GetComponent<platform::RigidBody>() : nullptr;
        if (rb && !rb->IsSleeping() && glm::length(rb->Velocity()) > 0.08f) return;
      }
      plan_ = PlanThrow(world, proc, referee->GetRearMostDiscGameObject());
      platform::SceneObject* disc = plan_.disc.Get();
      if (!disc) {
        wait_until_ = now + 0.5;  // nothing clear yet: look again soon
        return;
      }
      if (!plan_.found)
        platform::Log::DiagWarning("autoplay: no clear throw from " + disc->GetName() + "; trying the straight one");
      if (++throws_ > kMaxThrowsPerLevel) {
        // A level the player cannot finish: say so rather than throw forever.
        platform::Log::DiagWarning("autoplay: " + current_.name + " not finished after " +
                                   std::to_string(kMaxThrowsPerLevel) + " throws; giving up");
        GiveUp(world, gm, now);
        return;
      }
      disc_ = disc;
      launch_ = disc->GetTransform().Position();
      const glm::vec3 screen = cam->WorldToScreenPoint(launch_);
      platform::Input::QueuePress({screen.x, screen.y});
      hold_frames_ = 0;
      phase_ = Phase::Holding;
      return;
    }
    case Phase::Holding: {
      platform::SceneObject* disc = disc_.Get();
      if (!disc) {
        platform::Input::QueueRelease();
        phase_ = Phase::Idle;
        return;
      }
      const glm::vec3 p = disc->GetTransform().Position();
      const glm::vec3 dir = glm::normalize(Flat(plan_.target - p));
      const float pull = std::clamp(plan_.speed / kMaxSpeed, 0.25f, 1.0f);
      glm::vec3 aim = p - dir * pull;
      aim.y = kDiscY;
      const glm::vec3 screen = cam->WorldToScreenPoint(aim);
      const int wait_frames = static_cast<int>(std::lround(plan_.wait_sec / std::max(platform::Time::DeltaTime(), 1e-3f)));
      if (++hold_frames_ < kHoldFrames + wait_frames) {
        platform::Input::QueueMove({screen.x, screen.y});
        return;
      }
      platform::Input::QueueRelease(glm::vec2(screen.x, screen.y));
      coins_before_ = gm.CoinCollected;
      active_coins_before_ = ActiveCoins(world);
      saw_pass_ = false;
      saw_moving_ = false;
      throw_time_ = now;
      phase_ = Phase::Watching;
      return;
    }
    case Phase::Watching: {
      if (referee->IsPassedBetweenOtherDiscs) saw_pass_ = true;
      if (referee->SelectedDiscState != EDiscState::Idle) {
        saw_moving_ = true;
        return;
      }
      if (!saw_moving_ && now - throw_time_ < 0.5) return;
      if (!saw_moving_) {
        // The throw never started (the press found no disc): not a miss; pick another next.
        unmoved_ = disc_;
        disc_ = nullptr;
        phase_ = Phase::Idle;
        wait_until_ = now + 0.3;
        return;
      }
      unmoved_ = nullptr;
      // Settled: grade the throw from what the referee paid out.
      const int picked = active_coins_before_ - ActiveCoins(world);
      const int reward = gm.CoinCollected - coins_before_ - 10 * picked;
      if (reward >= proc.RewardOfGreat && proc.RewardOfGreat > 0) {
        ++current_.great;
      } else if (reward >= proc.RewardOfVeryGood && proc.RewardOfVeryGood > 0) {
        ++current_.very_good;
      } else if (reward >= proc.RewardOfGood && proc.RewardOfGood > 0) {
        ++current_.good;
      } else if (!saw_pass_) {
        ++current_.missed;
      }
      if (platform::SceneObject* disc = disc_.Get(); disc && !plan_.goal_shot) {
        const float planned = glm::length(Flat(plan_.target - launch_));
        const float travelled = glm::length(Flat(disc->GetTransform().Position() - launch_));
        // Learn the slide from throws that ended near their line (no bounce off a disc or wall).
        if (planned > 0.8f && travelled > 0.5f) {
          const float ratio = std::clamp(travelled / planned, 0.6f, 1.6f);
          if (std::abs(ratio - 1.0f) < 0.35f) slide_scale_ = std::clamp(slide_scale_ * (0.6f + 0.4f * ratio), 0.6f, 1.6f);
        }
      }
      if (std::getenv("DISCPASS_AUTOPLAY_DEBUG")) {
        const glm::vec3 end = disc_ ? disc_->GetTransform().Position() : glm::vec3(0.0f);
        std::fprintf(stderr, "autoplay throw (frame %lld): from (%.2f, %.2f) to (%.2f, %.2f) at %.2f m/s%s after %.1f s, stopped at (%.2f, %.2f); pass=%d reward=%d scale=%.3f\n",
                     platform::Time::FrameCount(), launch_.x, launch_.z, plan_.target.x, plan_.target.z, plan_.speed, plan_.goal_shot ? " (goal)" : "",
                     plan_.wait_sec, end.x, end.z, saw_pass_ ? 1 : 0, reward, slide_scale_);
      }
      {
        std::array<glm::vec3, 3> formation{};
        size_t n = 0;
        for (const auto& d : *proc.DiscGameObjects)
          if (d && n < 3) formation[n++] = d->GetTransform().Position();
        if (n == 3) {
          formations_.push_back(formation);
          if (formations_.size() > 8) formations_.erase(formations_.begin());
        }
        Course course;
        for (const auto& w : proc.WayPointGameObjects)
          if (w) course.points.push_back(w->GetTransform().Position());
        float rear = std::numeric_limits<float>::max();
        for (size_t i = 0; i < n; ++i) {
          float along = 0.0f, off = 0.0f;
          course.Project(formation[i], along, off);
          rear = std::min(rear, along);
        }
        if (n > 0 && rear > best_rear_along_ + 0.3f) {
          best_rear_along_ = rear;
          throws_without_progress_ = 0;
        } else {
          ++throws_without_progress_;
        }
      }
      disc_ = nullptr;
      phase_ = Phase::Idle;
      wait_until_ = now + 0.7;  // the camera follows the new rear disc
      return;
    }
  }
}

void AutoplaySystem::Result(platform::World& world, CGameManagerBase& gm, double now) {
  if (in_level_ && !result_recorded_ && gm.EndGameState != EEndGameState::YetUndetermined) {
    if (phase_ == Phase::Holding) platform::Input::QueueRelease();
    // A miss that takes the last health point brings the verdict in the frame it settles, before
    // the watch could count it.
    if (CDiscLevelProcessor* proc = current_proc_.Get();
        phase_ == Phase::Watching && saw_moving_ && !saw_pass_ && gm.EndGameState == EEndGameState::Fail && proc &&
        proc->Health <= 0)
      ++current_.missed;
    phase_ = Phase::Idle;
    disc_ = nullptr;
    current_.won = gm.EndGameState == EEndGameState::Win;
    // The winning throw's pass is paid out after the verdict, if at all: count what was paid.
    current_.coins = gm.CoinCollected;
    current_.time_sec = now - level_start_;
    result_recorded_ = true;
    if (std::getenv("DISCPASS_AUTOPLAY_DEBUG"))
      std::fprintf(stderr, "autoplay verdict (frame %lld): %s\n", platform::Time::FrameCount(), current_.won ? "win" : "fail");
    wait_until_ = now + 1.2;  // the result panel comes in
    return;
  }
  CAppBase* app = CAppBase::Instance.Get();
  if (!app || !in_level_ || (app->AppState != EAppState::ResultDisplay && app->AppState != EAppState::Wait)) return;
  current_.coins = std::max(current_.coins, gm.CoinCollected);
  const bool won = current_.won;
  if (!won && attempts_ >= options_.max_attempts) {
    results_.push_back(current_);
    std::fprintf(options_.out, "%s\n", FormatLevelLine(current_).c_str());
    std::fflush(options_.out);
    Finish(world);
    return;
  }
  const char* method = won ? "OnNextLevelClicked" : "OnRestartClicked";
  bool pressed = ClickButtonFor(world, method);
  if (!pressed && now - level_start_ - current_.time_sec > 3.0) {
    // No such button on the result screen: go on the way the button would.
    platform::Log::DiagWarning(std::string("autoplay: no button for ") + method + "; calling it directly");
    if (won) {
      app->OnNextLevelClicked();
    } else {
      app->OnRestartClicked();
    }
    pressed = true;
  }
  if (pressed) {
    results_.push_back(current_);
    std::fprintf(options_.out, "%s\n", FormatLevelLine(current_).c_str());
    std::fflush(options_.out);
    in_level_ = false;
    wait_until_ = now + 0.5;
  }
}

void AutoplaySystem::Overview(platform::World& world, CDiscLevelProcessor& proc, double now) {
  auto* renderer = world.GetSystem<platform::RenderSystem>();
  platform::Camera* cam = platform::Camera::Main();
  platform::SceneObject* canvas = world.Find("GameRig/App/Canvas");
  if (overview_frame_ < 0) {
    if (!renderer || !cam) return;
    // The field: the level's ground, whose walls stand at its edges.
    std::vector<platform::SceneObject*> grounds;
    Collect(proc.GetSceneObject(), "Ground", grounds);
    platform::Collider* ground = grounds.empty() ? nullptr : grounds.front()->GetComponent<platform::Collider>();
    if (!ground) return;
    const platform::Bounds b = ground->WorldBounds();
    // The rig would pull the camera back to the discs: switch it off and look straight down,
    // the course's start at the bottom of the picture.
    for (platform::VirtualCamera* v : world.FindObjectsOfType<platform::VirtualCamera>()) v->SetEnabled(false);
    if (CGameManagerBase* gm = CGameManagerBase::Instance.Get()) gm->FogSettings.FogEnable = false;
    if (canvas) canvas->SetActive(false);
    const float fov = 40.0f;
    const float t = std::tan(glm::radians(fov * 0.5f));
    const platform::ScreenSize screen = platform::Input::Screen();
    const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    const float h = 1.04f * std::max(b.extents.z / t, b.extents.x / (t * aspect));
    cam->FieldOfView = fov;
    cam->GetTransform().SetPosition(glm::vec3(b.center.x, h, b.center.z));
    cam->GetTransform().SetEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));
    const std::string name = proc.GetSceneObject().GetName();
    overview_frame_ = platform::Time::FrameCount() + 3;
    renderer->ScheduleScreenshot(options_.overview_dir + "/" + name + ".png", overview_frame_);
    return;
  }
  if (platform::Time::FrameCount() <= overview_frame_ + 1) return;
  if (canvas) canvas->SetActive(true);
  for (platform::VirtualCamera* v : world.FindObjectsOfType<platform::VirtualCamera>(platform::Include::Inactive))
    v->SetEnabled(true);
  std::fprintf(options_.out, "overview %s\n", current_.name.c_str());
  std::fflush(options_.out);
  in_level_ = false;
  overview_frame_ = -1;
  wait_until_ = now + 0.5;
  if (CAppBase* app = CAppBase::Instance.Get()) app->PassLevel();
}

void AutoplaySystem::GiveUp(platform::World& world, CGameManagerBase& gm, double now) {
  current_.coins = gm.CoinCollected;
  current_.time_sec = now - level_start_;
  results_.push_back(current_);
  std::fprintf(options_.out, "%s\n", FormatLevelLine(current_).c_str());
  Finish(world);
}

void AutoplaySystem::Finish(platform::World& world) {
  int won = 0, failed = 0;
  long long coins = 0;
  std::vector<std::string> seen;
  for (const auto& r : results_) {
    (r.won ? won : failed) += 1;
    coins += r.coins;
  }
  int levels = 0;
  for (const auto& r : results_)
    if (std::find(seen.begin(), seen.end(), r.name) == seen.end()) {
      seen.push_back(r.name);
      ++levels;
    }
  if (!options_.overview_dir.empty()) {
    std::fprintf(options_.out, "autoplay: %d level pictures in %s\n", current_.number, options_.overview_dir.c_str());
  } else {
    std::fprintf(options_.out, "autoplay: %d levels, %d won, %d failed, coins=%lld\n", levels, won, failed, coins);
  }
  std::fflush(options_.out);
  if (options_.lost_level_fails_run && options_.overview_dir.empty()) {
    // A level counts by its last try: lost twice and then won is won.
    for (const std::string& name : seen) {
      auto last = std::find_if(results_.rbegin(), results_.rend(), [&](const auto& r) { return r.name == name; });
      if (last != results_.rend() && !last->won) {
        platform::Log::DiagError("autoplay: " + name + " was not won");
        world.SetQuitCode(1);
      }
    }
  }
  finished_ = true;
  world.RequestQuit();
}

namespace {

// What the planner knows of the level while it plays: the course, what to keep clear of, and the
// goal post's trigger.
struct Field {
  Course course;
  float goal_along = 0.0f;
  std::vector<Hazard> hazards;
  bool have_goal = false;
  glm::vec3 goal{0.0f}, goal_right{1, 0, 0}, goal_fwd{0, 0, 1};
  float goal_hx = 0.95f, goal_hz = 0.55f;  // the trigger's half sizes
  bool goal_drifts = false;
  const MovingHazards* movers = nullptr;  // where they will pass while a disc rests

  // A disc there touches the trigger already, so it cannot enter it again.
  bool OverlapsGoal(glm::vec3 p) const {
    if (!have_goal) return false;
    const glm::vec3 q = Flat(p - goal);
    const float slack = kDiscRadius + (goal_drifts ? 0.8f : 0.1f);
    return std::abs(glm::dot(q, goal_right)) < goal_hx + slack && std::abs(glm::dot(q, goal_fwd)) < goal_hz + slack;
  }
  // The fraction of the path a -> b at which the disc is well inside the trigger, or 2.
  float GoalEntry(glm::vec3 a, glm::vec3 b) const {
    if (!have_goal || OverlapsGoal(a)) return 2.0f;
    const float hx = goal_hx + kDiscRadius - (goal_drifts ? 0.75f : 0.3f);
    const float hz = goal_hz + kDiscRadius - 0.3f;
    // Slab test of the segment against the box in the post's axes.
    const glm::vec3 qa = Flat(a - goal), qb = Flat(b - goal);
    const float ax = glm::dot(qa, goal_right), az = glm::dot(qa, goal_fwd);
    const float dx = glm::dot(qb, goal_right) - ax, dz = glm::dot(qb, goal_fwd) - az;
    float t0 = 0.0f, t1 = 1.0f;
    auto slab = [&](float p, float d, float h) {
      if (std::abs(d) < 1e-6f) return std::abs(p) <= h;
      float u = (-h - p) / d, v = (h - p) / d;
      if (u > v) std::swap(u, v);
      t0 = std::max(t0, u);
      t1 = std::min(t1, v);
      return t0 <= t1;
    };
    if (!slab(ax, dx, hx) || !slab(az, dz, hz)) return 2.0f;
    return t0;
  }
  bool Blocked(glm::vec3 a, glm::vec3 b) const {
    for (const Hazard& h : hazards)
      if (SegmentDistance(h.centre, a, b) < h.radius + kDiscRadius + 0.1f) return true;
    return false;
  }
  bool NearHazard(glm::vec3 p) const {
    if (movers && !movers->RestClear(p)) return true;
    for (const Hazard& h : hazards)
      if (glm::length(Flat(p - h.centre)) < h.radius + kDiscRadius + 0.3f) return true;
    return false;
  }
};

// The fraction of the path r -> p at which it crosses the line o1-o2 (unbounded).
float CrossAt(glm::vec3 r, glm::vec3 p, glm::vec3 o1, glm::vec3 o2) {
  const glm::vec3 d = Flat(p - r), e = Flat(o2 - o1);
  const float den = d.x * e.z - d.z * e.x;
  if (std::abs(den) < 1e-6f) return 2.0f;
  const glm::vec3 w = Flat(o1 - r);
  return (w.x * e.z - w.z * e.x) / den;
}

// Landing points worth trying for a throw from r between o1 and o2.
void Candidates(const Field& f, glm::vec3 r, glm::vec3 o1, glm::vec3 o2, std::vector<glm::vec3>& out) {
  out.clear();
  const glm::vec3 mid = 0.5f * (Flat(o1) + Flat(o2));
  glm::vec3 g = Flat(o2 - o1);
  const float gap = glm::length(g);
  if (gap < 2.0f * kDiscRadius + 0.1f) return;  // no room to pass
  g /= gap;
  glm::vec3 n(-g.z, 0.0f, g.x);
  if (glm::dot(n, Flat(mid - r)) < 0.0f) n = -n;
  for (float a = 0.9f; a <= 4.8f; a += 0.35f)
    for (float b = -1.75f; b <= 1.76f; b += 0.25f) out.push_back(mid + a * n + b * g);
  if (f.have_goal)
    for (float x = -0.6f; x <= 0.61f; x += 0.2f)
      for (float z = -0.4f; z <= 1.21f; z += 0.2f) out.push_back(Flat(f.goal) + x * f.goal_right + z * f.goal_fwd);
}

struct Move {
  bool ok = false;
  bool wins = false;
  float score = 0.0f;
};

// A throw from r (the other discs o1, o2) to land at p: whether it passes cleanly, stays on the
// lane and away from hazards, and what the formation is worth afterwards.
Move Judge(const Field& f, glm::vec3 r, glm::vec3 o1, glm::vec3 o2, glm::vec3 p, float margin, float reach_min,
           float reach_max) {
  Move m;
  const float d = glm::length(Flat(p - r));
  if (d > reach_max || d < std::max(reach_min, 0.9f)) return m;
  if (!Crosses(o2, o1, r, p)) return m;
  if (SegmentDistance(o1, r, p) < 2.0f * kDiscRadius + margin || SegmentDistance(o2, r, p) < 2.0f * kDiscRadius + margin)
    return m;
  if (f.Blocked(r, p)) return m;
  float along = 0.0f, off = 0.0f;
  f.course.Project(p, along, off);
  if (off > 2.3f) return m;  // the lane, clear of what stands beside it
  const float tg = f.GoalEntry(r, p);
  if (tg <= 1.0f && CrossAt(r, p, o1, o2) < tg - 0.02f) {
    m.ok = m.wins = true;
    m.score = 1000.0f - glm::length(Flat(p - f.goal));
    return m;
  }
  const float keep = 2.0f * kDiscRadius + 0.15f + margin;
  if (glm::length(Flat(p - o1)) < keep || glm::length(Flat(p - o2)) < keep) return m;
  if (f.NearHazard(p) || f.OverlapsGoal(p)) return m;
  // The formation after: its rear is what the course made counts by.
  float a1 = 0.0f, a2 = 0.0f, x = 0.0f;
  f.course.Project(o1, a1, x);
  f.course.Project(o2, a2, x);
  const float rear = std::min({a1, a2, along});
  const float front = std::min(std::max({a1, a2, along}), f.goal_along);
  m.ok = true;
  m.score = rear + 0.3f * front - 0.5f * off - 1.5f * std::max(0.0f, off - 1.3f);
  if (along > f.goal_along - 0.8f) m.score -= 4.0f * (along - f.goal_along + 0.8f);  // past the goal is no use
  return m;
}

}  // namespace

bool AutoplaySystem::SeenBefore(const std::array<glm::vec3, 3>& formation) const {
  for (const auto& seen : formations_) {
    // The same three places in any order, each within a short step.
    bool all = true;
    for (const glm::vec3& p : formation) {
      bool near = false;
      for (const glm::vec3& q : seen) near = near || glm::length(Flat(p - q)) < 0.35f;
      all = all && near;
    }
    if (all) return true;
  }
  return false;
}

AutoplaySystem::Plan AutoplaySystem::PlanThrow(platform::World& world, CDiscLevelProcessor& proc,
                                               platform::SceneObject* rear) {
  Plan best;
  platform::PhysicsWorld* physics = world.GetSystem<platform::PhysicsWorld>();
  std::vector<platform::SceneObject*> discs;
  for (const auto& d : *proc.DiscGameObjects)
    if (d) discs.push_back(d.Get());
  // The planner reasons about one gap between two discs; any other count gets the plain throw,
  // so such a level is still played to its verdict instead of waiting for ever.
  if (discs.size() != 3) return StraightThrow(proc, discs, rear);

  Field f;
  // Hazards that say where they will be are planned against in time; the still ones by place.
  MovingHazards& movers = movers_;
  {
    std::vector<platform::SceneObject*> grounds;
    Collect(proc.GetSceneObject(), "Ground", grounds);
    if (platform::Collider* g = grounds.empty() ? nullptr : grounds.front()->GetComponent<platform::Collider>())
      movers.Gather(proc.GetSceneObject(), g->WorldBounds().Min(), g->WorldBounds().Max());
    if (!movers.Empty()) f.movers = &movers;
  }
  for (const auto& w : proc.WayPointGameObjects)
    if (w) f.course.points.push_back(w->GetTransform().Position());
  f.goal_along = f.course.Length();
  platform::SceneObject& level = proc.GetSceneObject();
  {
    std::vector<platform::SceneObject*> bombs;
    Collect(level, "Bomb", bombs);
    for (platform::SceneObject* b : bombs)
      if (!movers.Owns(*b)) f.hazards.push_back({b->GetTransform().Position(), 0.5f});
    std::vector<CObstacle*> obstacles;
    CollectComponents(level, obstacles);
    for (CObstacle* o : obstacles) {
      if (movers.Owns(o->GetSceneObject())) continue;
      float reach = 0.6f;
      if (auto* c = o->GetSceneObject().GetComponent<platform::Collider>()) {
        const glm::vec3 e = c->WorldBounds().extents;
        reach = std::max({e.x, e.z, 0.3f}) * 1.1f;
      }
      f.hazards.push_back({o->InitialPosition, reach + 0.35f});
    }
    std::vector<platform::SceneObject*> goals;
    Collect(level, "GoalPost", goals);
    if (!goals.empty()) {
      platform::SceneObject* post = goals.front();
      f.have_goal = true;
      f.goal = post->GetTransform().Position();
      glm::vec3 fwd = Flat(post->GetTransform().Forward());
      if (glm::length(fwd) > 1e-4f) f.goal_fwd = glm::normalize(fwd);
      f.goal_right = glm::vec3(f.goal_fwd.z, 0.0f, -f.goal_fwd.x);
      f.goal_drifts = post->GetComponent<CGoalPost>() != nullptr;
      float x = 0.0f;
      f.course.Project(f.goal, f.goal_along, x);
    }
  }
  const platform::LayerMask solid = platform::Layers::Mask({"WallLayer", "Obstacle", "Bomb"});
  const platform::LayerMask walls = platform::Layers::Mask({"WallLayer"});
  const platform::LayerMask ground = platform::Layers::Mask({"Ground"});
  const float reach_max = SlideDistance(kMaxSpeed) * slide_scale_ * 0.93f;
  const float reach_min = SlideDistance(kMinSpeed) * slide_scale_;

  // What the physics says about a first throw: nothing solid on the way, ground under the stop.
  auto physically_clear = [&](glm::vec3 a, glm::vec3 b) {
    if (!physics) return true;
    const glm::vec3 lift(0, kDiscY, 0);
    if (movers.Empty()) {
      if (physics->CheckCapsule(Flat(a) + lift, Flat(b) + lift, kDiscRadius + 0.05f, solid, platform::QueryTriggers::Ignore))
        return false;
    } else {
      // Where the movers stand now says nothing of where they will be when the disc passes.
      physics->OverlapCapsule(Flat(a) + lift, Flat(b) + lift, kDiscRadius + 0.05f, hits_, solid,
                              platform::QueryTriggers::Ignore);
      for (platform::Collider* c : hits_)
        if (!movers.Owns(c->GetSceneObject())) return false;
    }
    if (physics->CheckSphere(Flat(b) + lift, kDiscRadius + 0.5f, walls)) return false;
    return physics->Raycast(Flat(b) + glm::vec3(0, 2.0f, 0), glm::vec3(0, -1, 0), 4.0f, ground);
  };

  std::vector<glm::vec3> first, second;
  float best_score = -std::numeric_limits<float>::max();
  // With moving hazards every clear throw is kept, then timed: the best once waiting is paid for.
  struct Timed {
    MovingHazards::Candidate throw_;
    platform::SceneObject* disc;
    bool wins;
  };
  std::vector<Timed> timed;
  for (int pass = 0; pass < 2 && !best.found; ++pass) {
    const float margin = pass == 0 ? 0.1f : 0.01f;
    for (size_t k = 0; k < 3; ++k) {
      const glm::vec3 r = discs[k]->GetTransform().Position();
      const glm::vec3 o1 = discs[(k + 1) % 3]->GetTransform().Position();
      const glm::vec3 o2 = discs[(k + 2) % 3]->GetTransform().Position();
      // The list order of the other two matters to nothing here: one gap either way.
      Candidates(f, r, o1, o2, first);
      for (const glm::vec3& p : first) {
        const Move m = Judge(f, r, o1, o2, p, margin, reach_min, reach_max);
        if (!m.ok || !physically_clear(r, p)) continue;
        // A win now beats any later one.
        float score = m.wins ? 1e6f + m.score : m.score;
        if (!m.wins) {
          // The best throw that could follow from the formation this one leaves.
          const glm::vec3 next[3] = {o1, o2, p};
          float follow = -std::numeric_limits<float>::max();
          for (int j = 0; j < 3; ++j) {
            const glm::vec3 nr = next[j], na = next[(j + 1) % 3], nb = next[(j + 2) % 3];
            Candidates(f, nr, na, nb, second);
            for (const glm::vec3& q : second) {
              const Move m2 = Judge(f, nr, na, nb, q, 0.1f, reach_min, reach_max);
              if (m2.ok) follow = std::max(follow, m2.score);
            }
          }
          score = follow > -1e30f ? 0.3f * m.score + follow : m.score - 100.0f;
        }
        if (discs[k] == rear) score += 0.5f;  // the rear disc, other things equal
        if (discs[k] == unmoved_.Get()) score -= 500.0f;
        if (!m.wins && SeenBefore({o1, o2, p})) score -= 50.0f;  // back to where it stood: no progress
        if (!m.wins && throws_without_progress_ >= 4) {
          // Stuck for a while: a throw back down the course only goes round the same loop again.
          float along_r = 0.0f, along_p = 0.0f, off = 0.0f;
          f.course.Project(r, along_r, off);
          f.course.Project(p, along_p, off);
          if (along_p < along_r - 0.2f) score -= 30.0f;
        }
        if (!movers.Empty()) {
          timed.push_back({{r, p, SpeedForDistance(glm::length(Flat(p - r)) / slide_scale_), score}, discs[k], m.wins});
          continue;
        }
        if (score > best_score) {
          best_score = score;
          best.found = true;
          best.goal_shot = m.wins;
          best.disc = discs[k];
          best.target = p;
          best.speed = SpeedForDistance(glm::length(Flat(p - r)) / slide_scale_);
        }
      }
    }
    if (!timed.empty()) {
      std::vector<MovingHazards::Candidate> throws;
      throws.reserve(timed.size());
      for (const Timed& t : timed) throws.push_back(t.throw_);
      // The disc leaves in the physics step after the release, which comes after the drag.
      const float delay = static_cast<float>(kHoldFrames + 1) * platform::Time::DeltaTime();
      const MovingHazards::Choice choice =
          movers.Choose(CDiscSlidePredictor(), throws, delay, kMaxHazardWaitSec, 0.1f, kWaitPenaltyPerSec);
      if (choice.index >= 0) {
        const MovingHazards::Candidate& c = throws[static_cast<size_t>(choice.index)];
        best.found = true;
        best.goal_shot = timed[static_cast<size_t>(choice.index)].wins;
        best.disc = timed[static_cast<size_t>(choice.index)].disc;
        best.target = c.to;
        best.speed = c.speed;
        best.wait_sec = choice.wait_sec;
      }
      timed.clear();
    }
  }
  if (!best.found) {
    // Every line would meet a moving hazard within the wait: look again a little later rather
    // than throw into one, and only after long enough take the plain throw.
    if (!movers.Empty() && ++unsafe_plans_ < kMostUnsafePlans) return Plan{};
    return StraightThrow(proc, discs, rear);
  }
  unsafe_plans_ = 0;
  return best;
}

AutoplaySystem::Plan AutoplaySystem::StraightThrow(CDiscLevelProcessor& proc,
                                                   const std::vector<platform::SceneObject*>& discs,
                                                   platform::SceneObject* rear) const {
  Plan plan;
  if (!rear) return plan;
  // The rear disc straight through the middle of the gap of the first two others, a little past
  // it; with fewer than two others there is no gap, and it goes along the course.
  glm::vec3 o[2];
  int n = 0;
  for (platform::SceneObject* d : discs)
    if (d != rear && n < 2) o[n++] = d->GetTransform().Position();
  const glm::vec3 r = rear->GetTransform().Position();
  glm::vec3 through = Flat(r) + Flat(proc.GetActiveForwardDirection());
  if (n == 2) through = 0.5f * (Flat(o[0]) + Flat(o[1]));
  const glm::vec3 dir = glm::normalize(Flat(through - r) + glm::vec3(0, 0, 1e-4f));
  plan.disc = rear;
  plan.target = through + 1.5f * dir;
  plan.speed = SpeedForDistance(glm::length(Flat(plan.target - r)) / slide_scale_);
  return plan;
}

}  // namespace game
