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
#include "disc/CGoalPost.h"
#include "disc/CObstacle.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace game {
namespace {

// The disc template's feel (prefabs/disc/Disc.json): drag per second, and friction times gravity.
constexpr float kDrag = 1.0f;
constexpr float kFrictionDecel = 0.3f * 9.81f;
constexpr float kMinSpeed = 2.5f, kMaxSpeed = 10.0f;  // the throw's range: 10 m/s per metre of pull
constexpr float kDiscRadius = 0.45f;
constexpr float kDiscY = 0.1f;
constexpr int kHoldFrames = 8;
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

float AutoplaySystem::SlideDistance(float speed) {
  // dv/dt = -kFrictionDecel - kDrag v until the disc stops.
  const float a = kFrictionDecel, d = kDrag;
  return speed / d - (a / (d * d)) * std::log(1.0f + d * speed / a);
}

float AutoplaySystem::SpeedForDistance(float distance) {
  float lo = kMinSpeed, hi = kMaxSpeed;
  if (SlideDistance(lo) >= distance) return lo;
  if (SlideDistance(hi) <= distance) return hi;
  for (int i = 0; i < 40; ++i) {
    const float mid = 0.5f * (lo + hi);
    (SlideDistance(mid) < distance ? lo : hi) = mid;
  }
  return 0.5f * (lo + hi);
}

void AutoplaySystem::SceneUnloaded(platform::World&) {
  // Everything of the old scene is gone; a throw in hand goes with it.
  disc_ = nullptr;
  phase_ = Phase::Idle;
}

void AutoplaySystem::BeforeInput(platform::World& world) {
  if (finished_) return;
  const double now = platform::Time::Now();
  CAppBase* app = CAppBase::Instance.Get();
  CGameManagerBase* gm = CGameManagerBase::Instance.Get();
  if (!app || !gm) return;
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
  if (ClickButtonFor(world, "StartPlay")) {
    wait_until_ = now + 0.5;
  } else if (now > 3.0) {
    // No play button on the screen: start the way the button would.
    platform::Log::DiagWarning("autoplay: no play button found; starting play directly");
    if (CAppBase* app = CAppBase::Instance.Get()) app->StartPlay();
    wait_until_ = now + 0.5;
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
  const std::string name = proc.GetSceneObject().Path();
  if (!in_level_ || name != current_.name) {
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
    current_.number = played_;
    current_.name = name;
    level_start_ = now;
    throws_ = 0;
    phase_ = Phase::Idle;
    disc_ = nullptr;
    wait_until_ = now + 0.6;  // let the camera arrive
    return;
  }
  CDiscLogicController* referee = proc.DiscLogicController.Get();
  platform::Camera* cam = platform::Camera::Main();
  if (!referee || !cam) return;

  switch (phase_) {
    case Phase::Idle: {
      if (referee->SelectedDiscState != EDiscState::Idle) return;
      for (const auto& d : *proc.DiscGameObjects) {
        platform::RigidBody* rb = d ? d->GetComponent<platform::RigidBody>() : nullptr;
        if (rb && !rb->IsSleeping() && glm::length(rb->Velocity()) > 0.08f) return;
      }
      platform::SceneObject* disc = referee->GetRearMostDiscGameObject();
      if (!disc) return;
      plan_ = PlanThrow(world, proc, *disc);
      if (!plan_.found || disc == unmoved_.Get()) {
        // The rear disc is boxed in: any disc may be thrown, so try the others.
        for (const auto& d : *proc.DiscGameObjects) {
          if (!d || d.Get() == disc) continue;
          Plan other = PlanThrow(world, proc, *d);
          if (other.found && d.Get() != unmoved_.Get()) {
            plan_ = other;
            disc = d.Get();
            break;
          }
        }
      }
      if (!plan_.found) {
        platform::Log::DiagWarning("autoplay: no clear throw from " + disc->GetName() + "; trying the straight one");
      }
      if (++throws_ > kMaxThrowsPerLevel) {
        // A level the player cannot finish: say so rather than throw forever.
        platform::Log::DiagWarning("autoplay: " + current_.name + " not finished after " +
                                   std::to_string(kMaxThrowsPerLevel) + " throws; giving up");
        current_.coins = gm.CoinCollected;
        current_.time_sec = now - level_start_;
        results_.push_back(current_);
        std::fprintf(options_.out, "%s\n", FormatLevelLine(current_).c_str());
        Finish(world);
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
      if (++hold_frames_ < kHoldFrames) {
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
        std::fprintf(stderr, "autoplay throw: from (%.2f, %.2f) to (%.2f, %.2f) at %.2f m/s%s, stopped at (%.2f, %.2f); pass=%d reward=%d scale=%.3f\n",
                     launch_.x, launch_.z, plan_.target.x, plan_.target.z, plan_.speed, plan_.goal_shot ? " (goal)" : "",
                     end.x, end.z, saw_pass_ ? 1 : 0, reward, slide_scale_);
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
    phase_ = Phase::Idle;
    disc_ = nullptr;
    current_.won = gm.EndGameState == EEndGameState::Win;
    // The winning throw's pass is paid out after the verdict, if at all: count what was paid.
    current_.coins = gm.CoinCollected;
    current_.time_sec = now - level_start_;
    result_recorded_ = true;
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
  std::fprintf(options_.out, "autoplay: %d levels, %d won, %d failed, coins=%lld\n", levels, won, failed, coins);
  std::fflush(options_.out);
  finished_ = true;
  world.RequestQuit();
}

AutoplaySystem::Plan AutoplaySystem::PlanThrow(platform::World& world, CDiscLevelProcessor& proc,
                                               platform::SceneObject& disc) {
  Plan best;
  platform::PhysicsWorld* physics = world.GetSystem<platform::PhysicsWorld>();
  const glm::vec3 r = disc.GetTransform().Position();
  std::vector<glm::vec3> others;
  for (const auto& d : *proc.DiscGameObjects)
    if (d && d.Get() != &disc) others.push_back(d->GetTransform().Position());
  if (others.size() < 2) return best;

  Course course;
  for (const auto& w : proc.WayPointGameObjects)
    if (w) course.points.push_back(w->GetTransform().Position());
  const float length = course.Length();

  platform::SceneObject& level = proc.GetSceneObject();
  std::vector<Hazard> hazards;
  {
    std::vector<platform::SceneObject*> bombs;
    Collect(level, "Bomb", bombs);
    for (platform::SceneObject* b : bombs) hazards.push_back({b->GetTransform().Position(), 0.5f});
    std::vector<CObstacle*> obstacles;
    CollectComponents(level, obstacles);
    for (CObstacle* o : obstacles) {
      float reach = 0.6f;
      if (auto* c = o->GetSceneObject().GetComponent<platform::Collider>()) {
        const glm::vec3 e = c->WorldBounds().extents;
        reach = std::max({e.x, e.z, 0.3f}) * 1.1f;
      }
      hazards.push_back({o->InitialPosition, reach + 0.35f});
    }
  }
  glm::vec3 goal{0.0f};
  bool have_goal = false;
  {
    std::vector<platform::SceneObject*> goals;
    Collect(level, "GoalPost", goals);
    if (!goals.empty()) {
      goal = goals.front()->GetTransform().Position();
      have_goal = true;
    }
  }
  const platform::LayerMask solid = platform::Layers::Mask({"WallLayer", "Obstacle", "Bomb"});
  const int wall_layer = platform::Layers::NameToLayer("WallLayer");
  const platform::LayerMask walls = platform::LayerBit(wall_layer);
  const platform::LayerMask ground = platform::Layers::Mask({"Ground"});

  // How close the path may pass the other discs; a second search accepts a tighter squeeze.
  float margin = 0.1f;
  auto path_clear = [&](glm::vec3 from, glm::vec3 to, const glm::vec3* ignore_a, const glm::vec3* ignore_b) {
    for (const glm::vec3& o : others) {
      if ((ignore_a && &o == ignore_a) || (ignore_b && &o == ignore_b)) continue;
      if (SegmentDistance(o, from, to) < 2.0f * kDiscRadius + margin) return false;
    }
    for (const Hazard& h : hazards)
      if (SegmentDistance(h.centre, from, to) < h.radius + kDiscRadius + 0.1f) return false;
    if (physics) {
      glm::vec3 a = Flat(from) + glm::vec3(0, kDiscY, 0), b = Flat(to) + glm::vec3(0, kDiscY, 0);
      if (physics->CheckCapsule(a, b, kDiscRadius + 0.05f, solid, platform::QueryTriggers::Ignore)) return false;
    }
    return true;
  };
  auto on_ground = [&](glm::vec3 p) {
    if (!physics) return true;
    if (physics->CheckSphere(Flat(p) + glm::vec3(0, kDiscY, 0), kDiscRadius + 0.5f, walls)) return false;
    return physics->Raycast(Flat(p) + glm::vec3(0, 2.0f, 0), glm::vec3(0, -1, 0), 4.0f, ground);
  };
  auto max_reach = [&]() { return SlideDistance(kMaxSpeed) * slide_scale_ * 0.93f; };
  auto min_reach = [&]() { return SlideDistance(kMinSpeed) * slide_scale_; };
  auto speed_for = [&](float dist) { return SpeedForDistance(dist / slide_scale_); };

  // The pair to shoot between: with three discs, the other two.
  const glm::vec3 o1 = others[0], o2 = others[1];
  const glm::vec3 mid = 0.5f * (o1 + o2);
  glm::vec3 g = Flat(o2 - o1);
  const float gap = glm::length(g);
  g = gap > 1e-4f ? g / gap : glm::vec3(1, 0, 0);
  glm::vec3 n(-g.z, 0.0f, g.x);
  if (glm::dot(n, Flat(mid - r)) < 0.0f) n = -n;

  auto crosses_cleanly = [&](glm::vec3 to) {
    if (!Crosses(o2, o1, r, to)) return false;
    return SegmentDistance(o1, r, to) >= 2.0f * kDiscRadius + margin &&
           SegmentDistance(o2, r, to) >= 2.0f * kDiscRadius + margin;
  };

  // The goal post's trigger in its own axes, for the test whether a path reaches it after the pass.
  glm::vec3 goal_right(1, 0, 0), goal_fwd(0, 0, 1);
  glm::vec3 goal_half(0.95f, 0.0f, 0.55f);
  bool goal_drifts = false;
  if (have_goal) {
    std::vector<platform::SceneObject*> goals;
    Collect(level, "GoalPost", goals);
    platform::SceneObject* post = goals.front();
    goal_fwd = Flat(post->GetTransform().Forward());
    if (glm::length(goal_fwd) > 1e-4f) goal_fwd = glm::normalize(goal_fwd);
    goal_right = glm::vec3(goal_fwd.z, 0.0f, -goal_fwd.x);
    goal_drifts = post->GetComponent<CGoalPost>() != nullptr;
  }
  // A disc touching the trigger already cannot enter it again: the post counts entries.
  auto overlaps_goal = [&](glm::vec3 p) {
    if (!have_goal) return false;
    const glm::vec3 q = Flat(p - goal);
    const float slack = kDiscRadius + (goal_drifts ? 0.8f : 0.1f);
    return std::abs(glm::dot(q, goal_right)) < goal_half.x + slack && std::abs(glm::dot(q, goal_fwd)) < goal_half.z + slack;
  };
  // The fraction of the path r -> p at which the disc first overlaps the goal trigger (well
  // inside it), or 2 when it never does.
  auto goal_entry = [&](glm::vec3 p) {
    if (!have_goal || overlaps_goal(r)) return 2.0f;
    const float hx = goal_half.x + kDiscRadius - (goal_drifts ? 0.75f : 0.3f);
    const float hz = goal_half.z + kDiscRadius - 0.3f;
    for (int i = 0; i <= 60; ++i) {
      const float t = static_cast<float>(i) / 60.0f;
      const glm::vec3 q = Flat(r + t * (p - r) - goal);
      if (std::abs(glm::dot(q, goal_right)) <= hx && std::abs(glm::dot(q, goal_fwd)) <= hz) return t;
    }
    return 2.0f;
  };
  // The fraction of the path at which it crosses the line between the other two.
  auto cross_at = [&](glm::vec3 p) {
    const glm::vec3 d = Flat(p - r), e = Flat(o2 - o1);
    const float den = d.x * e.z - d.z * e.x;
    if (std::abs(den) < 1e-6f) return 2.0f;
    const glm::vec3 w = Flat(o1 - r);
    return (w.x * e.z - w.z * e.x) / den;
  };

  float from_along = 0.0f, from_off = 0.0f;
  course.Project(r, from_along, from_off);
  std::vector<glm::vec3> candidates;
  for (float a = 0.9f; a <= 4.6f; a += 0.3f)
    for (float b = -1.6f; b <= 1.61f; b += 0.2f) candidates.push_back(Flat(mid) + a * n + b * g);
  if (have_goal)
    for (float x = -0.6f; x <= 0.61f; x += 0.2f)
      for (float z = -0.4f; z <= 1.21f; z += 0.2f) candidates.push_back(Flat(goal) + x * goal_right + z * goal_fwd);

  float best_score = -std::numeric_limits<float>::max();
  for (int pass = 0; pass < 2 && !best.found; ++pass) {
    margin = pass == 0 ? 0.1f : 0.01f;
    for (const glm::vec3& p : candidates) {
      const float b = glm::dot(Flat(p - mid), g);
      const float d = glm::length(Flat(p - r));
      if (d > max_reach() || d < std::max(min_reach(), 0.9f)) continue;
      if (!crosses_cleanly(p)) continue;
      const float keep = pass == 0 ? 1.1f : 0.95f;
      if (glm::length(Flat(p - o1)) < keep || glm::length(Flat(p - o2)) < keep) continue;
      if (!path_clear(r, p, &others[0], &others[1])) continue;
      if (!on_ground(p)) continue;
      // Through the gap and then into the goal post: the level is won.
      const float tg = goal_entry(p);
      if (tg <= 1.0f && cross_at(p) < tg - 0.02f) {
        float along = 0.0f, off = 0.0f;
        course.Project(p, along, off);
        const float score = 100.0f - glm::length(Flat(p - goal)) - 0.3f * std::abs(b);
        if (score > best_score) {
          best_score = score;
          best.found = true;
          best.goal_shot = true;
          best.target = p;
          best.speed = speed_for(d);
        }
        continue;
      }
      if (overlaps_goal(p)) continue;  // resting in the post spoils the shot that should score
      bool near_hazard = false;
      for (const Hazard& h : hazards)
        if (glm::length(Flat(p - h.centre)) < h.radius + kDiscRadius + 0.3f) near_hazard = true;
      if (near_hazard) continue;

      float along = 0.0f, off = 0.0f;
      course.Project(p, along, off);
      if (off > 2.3f) continue;  // keep to the lane, clear of what stands beside it
      float score = along - 0.6f * off - 2.0f * std::max(0.0f, off - 1.3f) - 0.15f * std::abs(b);
      // A throw backwards undoes the course made: only when nothing else is left.
      score -= 4.0f * std::max(0.0f, from_along - along);
      if (along > length) score -= 3.0f * (along - length);
      if (have_goal) {
        float goal_along = 0.0f, goal_off = 0.0f;
        course.Project(goal, goal_along, goal_off);
        // Past the goal a formation is no use: it must shoot back.
        if (along > goal_along - 0.8f) score -= 4.0f * (along - goal_along + 0.8f);
      }

      // The next throw from this formation: its rear disc, its gap and whether it could score.
      const glm::vec3 next[3] = {o1, o2, p};
      int rear = 0;
      float rear_along = std::numeric_limits<float>::max();
      for (int i = 0; i < 3; ++i) {
        float s = 0.0f, o = 0.0f;
        course.Project(next[i], s, o);
        if (s < rear_along) {
          rear_along = s;
          rear = i;
        }
      }
      const glm::vec3 nr = next[rear], na = next[(rear + 1) % 3], nb = next[(rear + 2) % 3];
      const float next_gap = glm::length(Flat(na - nb));
      // A narrow gap next time cannot be passed cleanly: worth almost nothing.
      if (next_gap < 2.3f) score -= 20.0f;
      score += 1.5f * std::min(next_gap - 2.3f, 0.7f);
      const glm::vec3 nmid = 0.5f * (na + nb);
      const float behind = glm::length(Flat(nmid - nr));
      if (behind < 1.3f) score -= 10.0f;
      score -= 0.4f * std::abs(behind - 2.6f);
      if (have_goal) {
        const glm::vec3 stop = Flat(goal) + glm::normalize(Flat(goal - nr) + glm::vec3(1e-5f, 0, 0)) * 0.35f;
        const float dg = glm::length(Flat(stop - nr));
        if (dg <= max_reach() && Crosses(na, nb, nr, stop) && SegmentDistance(na, nr, stop) >= 1.0f &&
            SegmentDistance(nb, nr, stop) >= 1.0f)
          score += 6.0f;
      }
      if (score > best_score) {
        best_score = score;
        best.found = true;
        best.target = p;
        best.speed = speed_for(d);
      }
    }
  }
  if (!best.found) {
    // Nothing clear: straight through the middle of the gap, a little past it.
    best.target = Flat(mid) + 1.5f * n;
    best.speed = speed_for(glm::length(Flat(best.target - r)));
  }
  return best;
}

}  // namespace game
