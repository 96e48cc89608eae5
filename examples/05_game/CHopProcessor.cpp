#include "CHopProcessor.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CGameManagerBase.h"
#include "app/CLevelManagerBase.h"
#include "foundation/CTime.h"
#include "platform/core/Transform.h"

namespace {

// The game's own line on stdout: the object pool of the rig switches the system log off in a game
// scene (--keep-log keeps it).
void Say(const std::string& what) {
  std::printf("hop: %s\n", what.c_str());
  std::fflush(stdout);
}

}  // namespace

void CHopProcessor::Awake() {
  if (platform::SceneObject* ball = Ball.Get()) start_ = ball->GetTransform().Position();
}

void CHopProcessor::StartLevel() {
  if (hop_) StopRoutine(hop_);
  hopping_ = false;
  hops_ = 0;
  if (platform::SceneObject* ball = Ball.Get()) ball->GetTransform().SetPosition(start_);
  timer_.Tick();
}

void CHopProcessor::OnMouseDownStart() {
  CGameManagerBase* gm = CGameManagerBase::Instance.Get();
  if (hopping_ || !Ball || (gm && gm->GetIsGameEnded())) return;
  hopping_ = true;
  ++hops_;
  hop_ = StartRoutine(CrHop(Ball->GetTransform().Position()));
}

platform::Routine CHopProcessor::CrHop(Vec3 from) {
  float t = 0.0f;
  while (t < 1.0f) {
    co_await platform::NextFrame{};
    t = std::min(1.0f, t + CTime::GetInstance().GetDeltaTime() / HopSec);
    if (platform::SceneObject* ball = Ball.Get())
      ball->GetTransform().SetPosition(from + Vec3(0.0f, 4.0f * HopHeightMeter * t * (1.0f - t), HopMeter * t));
  }
  hopping_ = false;
}

void CHopProcessor::RunLevel() {
  CGameManagerBase* gm = CGameManagerBase::Instance.Get();
  if (!gm || gm->GetIsGameEnded() || !Ball || !Goal) return;
  const float ball_z = Ball->GetTransform().Position().z;
  const float goal_z = Goal->GetTransform().Position().z;
  const float course = std::max(goal_z - start_.z, 0.01f);
  gm->SetProgressPercent(std::clamp((ball_z - start_.z) / course, 0.0f, 1.0f) * 100.0f);
  if (!hopping_ && ball_z >= goal_z - 0.01f) {
    gm->SetEndGameState(EEndGameState::Win);
    Say("level " + std::to_string(LevelNumber()) + " won in " + std::to_string(hops_) + " hops");
  } else if (timer_.Tock() > TimeLimitSec) {
    gm->SetEndGameState(EEndGameState::Fail);
    Say("level " + std::to_string(LevelNumber()) + " failed, time is up");
  }
}

int CHopProcessor::LevelNumber() {
  const CLevelManagerBase* lm = CLevelManagerBase::Instance.Get();
  return lm ? lm->GetLevelInScene() + 1 : 1;
}
