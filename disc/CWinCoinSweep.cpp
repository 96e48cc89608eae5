#include "disc/CWinCoinSweep.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "app/CItemTags.h"
#include "disc/CCoin.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

void CWinCoinSweep::Collect(platform::SceneObject& root, std::vector<platform::SceneObject*>& coins) {
  for (size_t i = 0; i < root.ChildCount(); ++i) {
    platform::SceneObject& c = root.Child(i);
    if (!c.ActiveSelf()) continue;
    if (c.CompareTag(CItemTags::Coin)) coins.push_back(&c);
    Collect(c, coins);
  }
}

int CWinCoinSweep::Begin(platform::SceneObject& level_root, platform::SceneObject& target) {
  std::vector<platform::SceneObject*> coins;
  Collect(level_root, coins);
  Flying.reserve(Flying.size() + coins.size());
  LaunchedCount = 0;
  MissedCount = 0;
  for (platform::SceneObject* c : coins) Launch(*c, target);
  Timer = CTickTock();
  platform::Log::Info("Coin sweep: " + std::to_string(LaunchedCount) + " coins home on " + target.GetName());
  return LaunchedCount;
}

void CWinCoinSweep::Launch(platform::SceneObject& coin, platform::SceneObject& target) {
  if (CCoin* spin = coin.GetComponent<CCoin>()) spin->SetEnabled(false);  // the body spins it now
  platform::RigidBody* rb = coin.GetComponent<platform::RigidBody>();
  if (!rb) rb = &coin.AddComponent<platform::RigidBody>();
  rb->SetKinematic(false);
  rb->SetUseGravity(false);
  rb->SetMass(0.05f);
  rb->SetDrag(0.0f);
  rb->SetSleepThreshold(0.0f);

  Vec3 to = target.GetTransform().Position() - coin.GetTransform().Position();
  to.y = 0.0f;
  const float flat = glm::length(to);
  const Vec3 ahead = flat > 1e-4f ? to / flat : Vec3(0.0f, 0.0f, 1.0f);
  // Near coins lift less, so they do not loop over the disc.
  const float elevation = glm::radians(LaunchElevationDeg * std::clamp(flat / 6.0f, 0.3f, 1.0f));
  CHommingGuidance* g = coin.GetComponent<CHommingGuidance>();
  if (!g) g = &coin.AddComponent<CHommingGuidance>();
  g->Target = &target;
  g->MaxSpeed = MaxSpeed;
  g->LaunchDirection = ahead * std::cos(elevation) + Vec3(0.0f, std::sin(elevation), 0.0f);
  g->RotationRateDegPerSec = RotationRateDegPerSec;
  g->RotationRateWhenCloseToTargetDegPerSec = CloseRotationRateDegPerSec;
  g->ShouldUseUserAngularVel = true;
  g->AngularVelOfObjectDegPerSec = Vec3(0.0f, SpinDegPerSec, 0.0f);
  g->GuidanceEnabled = true;
  g->IsMissed = false;
  g->SumOfErrorDeg = 0.0f;
  g->Init();
  Flying.push_back({&coin, g});
  ++LaunchedCount;
}

void CWinCoinSweep::Update() {
  if (Flying.empty()) return;
  const bool overdue = Timer.Tock() > MaxDurationSec;
  auto gone = [&](Flight& f) {
    platform::SceneObject* coin = f.coin.Get();
    if (!coin || !coin->ActiveSelf()) return true;  // collected by a disc (or taken away)
    CHommingGuidance* g = f.guidance.Get();
    if (g && overdue && g->GuidanceEnabled) {
      // Still circling: it missed. It falls like any other miss.
      g->GuidanceEnabled = false;
      g->IsMissed = true;
      if (platform::RigidBody* rb = coin->GetComponent<platform::RigidBody>()) rb->SetUseGravity(true);
    }
    if ((!g || g->GetIsMissed()) && coin->GetTransform().Position().y < FallOffBelowY) {
      coin->SetActive(false);
      ++MissedCount;
      return true;
    }
    return false;
  };
  Flying.erase(std::remove_if(Flying.begin(), Flying.end(), gone), Flying.end());
}
