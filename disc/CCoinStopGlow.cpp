#include "disc/CCoinStopGlow.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "app/CProductSpecificItemTags.h"
#include "disc/CDiscLevelProcessor.h"
#include "disc/CDiscLogicController.h"
#include "disc/CDiscSlidePredictor.h"
#include "motion/IGenericMap.h"
#include "platform/core/Time.h"

namespace {

float FlatDistance(Vec3 a, Vec3 b) { return glm::length(Vec3(a.x - b.x, 0.0f, a.z - b.z)); }

void CollectCoins(platform::SceneObject& o, std::vector<platform::SceneObject*>& out) {
  for (platform::SceneObject* c : o.Children()) {
    if (c->CompareTag(CProductSpecificItemTags::Coin)) out.push_back(c);
    CollectCoins(*c, out);
  }
}

}  // namespace

CGenericObjectMap* CCoinStopGlow::Map() {
  if (!CoinMap) CoinMap = GetSceneObject().GetComponent<CGenericObjectMap>();
  return CoinMap.Get();
}

bool CCoinStopGlow::AimedStop(CDiscLevelProcessor& processor, const platform::SceneObject* ground, Vec3& stop) {
  platform::SceneObject* disc = processor.SelectedDiscGameObject.Get();
  const CDiscLogicController* referee = processor.DiscLogicController.Get();
  if (!disc || processor.MouseState != EMouseState::Down || processor.ForceVectorPixelCount == 0.0f) return false;
  if (referee && referee->SelectedDiscState != EDiscState::Idle) return false;
  const Vec3 launch = processor.ThrowSpeedFactor() * processor.ForceVectorDirection;
  stop = CDiscSlidePredictor::ForDisc(*disc, ground).PredictStopPoint(disc->GetTransform().Position(), launch);
  return true;
}

void CCoinStopGlow::LoadCoins(platform::SceneObject& level) {
  loaded_ = true;
  std::vector<platform::SceneObject*> found;
  CollectCoins(level, found);
  coins_.reserve(found.size());
  for (platform::SceneObject* o : found) {
    Coin c;
    c.object = o;
    std::vector<platform::MeshRenderer*> renderers;
    o->GetComponentsInChildren(renderers);
    for (platform::MeshRenderer* r : renderers)
      c.faces.push_back({r, r->SharedMaterial() ? r->SharedMaterial()->GetColor("_EmissionColor") : Rgba(0.0f),
                         r->GetTransform().LocalScale()});
    coins_.push_back(std::move(c));
  }
}

void CCoinStopGlow::Refile(CGenericObjectMap& map, Coin& c) {
  platform::SceneObject* o = c.object.Get();
  const bool live = o && o->ActiveInHierarchy();
  const Vec3 at = live ? o->GetTransform().Position() : Vec3(0.0f);
  CGenericMapIndex cell;
  const bool inside = live && map.Map && map.Map->PosToIndex(at, cell);
  if (c.filed && (!inside || !(cell == c.cell))) {
    map.RemoveObject(CoinKey, o, c.filed_at);
    c.filed = false;
  }
  if (inside && !c.filed) {
    c.filed = map.AddObject(CoinKey, o, at);
    c.cell = cell;
    c.filed_at = at;
  }
}

void CCoinStopGlow::Show(Coin& c, float pulse) {
  const float g = c.glow * pulse;
  for (Face& f : c.faces) {
    platform::MeshRenderer* r = f.renderer.Get();
    if (!r) continue;
    // The renderer's own copy of its material, so the other coins keep theirs.
    if (c.glow > 0.0f || r->HasMaterialInstance())
      r->GetMaterial().SetColor("_EmissionColor", f.base_emission + GlowEmission * g);
    r->GetTransform().SetLocalScale(f.base_scale * (1.0f + (GlowScale - 1.0f) * c.glow));
  }
}

void CCoinStopGlow::Update() {
  CDiscLevelProcessor* processor = GetSceneObject().GetComponentInParent<CDiscLevelProcessor>();
  CGenericObjectMap* map = Map();
  if (!processor || !map) return;
  Vec3 stop(0.0f);
  const bool aiming = processor == CDiscLevelProcessor::DiscLevelProcessorInstance.Get() &&
                      AimedStop(*processor, &GetSceneObject(), stop);
  if (!aiming && !any_glow_) return;
  if (aiming) {
    if (!loaded_) LoadCoins(processor->GetSceneObject());
    for (Coin& c : coins_) {
      Refile(*map, c);
      c.wanted = false;
    }
    // The rows from a radius before the stop to a radius past it, kept on the grid.
    const IGenericMap* grid = map->Map.Get();
    const float r = std::max(GlowRadiusMeter, 0.0f);
    if (grid && grid->GetRowCount() > 0 && grid->GetColumnCount() > 0) {
      const Vec3 lo = grid->IndexToPos({0, 0});
      const float w = grid->GetColStepSizeMeter() * static_cast<float>(grid->GetColumnCount());
      const float h = grid->GetRowStepSizeMeter() * static_cast<float>(grid->GetRowCount());
      const float eps = 1e-3f;
      const float z0 = std::clamp(stop.z - r, lo.z, lo.z + h - eps);
      const float z1 = std::clamp(stop.z + r, lo.z, lo.z + h - eps);
      const Vec3 from(std::clamp(stop.x, lo.x, lo.x + w - eps), lo.y, z0);
      if (map->ScanObject(CoinKey, from, z1 - z0, found_)) {
        for (const auto& o : found_)
          for (Coin& c : coins_)
            if (c.object.Get() == o.Get() && FlatDistance(c.object->GetTransform().Position(), stop) <= r)
              c.wanted = true;
      }
    }
  } else {
    for (Coin& c : coins_) c.wanted = false;
  }
  const float dt = platform::Time::DeltaTime();
  const float pulse = 0.8f + 0.2f * std::sin(glm::two_pi<float>() * PulsePerSec * static_cast<float>(platform::Time::Now()));
  any_glow_ = false;
  for (Coin& c : coins_) {
    const float target = c.wanted ? 1.0f : 0.0f;
    if (c.glow == target && target == 0.0f) continue;
    c.glow = c.wanted ? std::min(1.0f, c.glow + FadePerSec * dt) : std::max(0.0f, c.glow - FadePerSec * dt);
    Show(c, pulse);
    any_glow_ = any_glow_ || c.glow > 0.0f;
  }
}

float CCoinStopGlow::GlowOf(const platform::SceneObject& coin) const {
  for (const Coin& c : coins_)
    if (c.object.Get() == &coin) return c.glow;
  return 0.0f;
}

int CCoinStopGlow::FiledCoinCount() const {
  return static_cast<int>(std::count_if(coins_.begin(), coins_.end(), [](const Coin& c) { return c.filed; }));
}
