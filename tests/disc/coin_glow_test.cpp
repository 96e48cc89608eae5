// Coins near the predicted stop glow while a disc is aimed: found through the grid object map
// over the ground, following the aim, fading when it moves on or the disc is thrown, and finding
// a coin that moved into reach.
#include "disc/CCoinStopGlow.h"
#include "disc/CDiscSlidePredictor.h"
#include "motion/CGenericGridMap.h"
#include "motion/CGenericObjectMap.h"
#include "platform/render/MeshRenderer.h"
#include "tests/disc/DiscTestWorld.h"

using namespace disctest;

namespace {

const Rgba kBaseEmission{0.2f, 0.1f, 0.0f, 0.0f};

class CoinGlow : public ::testing::Test {
 protected:
  CoinGlow() {
    LevelPlan plan;
    plan.spawn_points = {{0.0f, kDiscY, 0.0f}, {-5.0f, kDiscY, 0.0f}, {5.0f, kDiscY, 0.0f}};
    plan.extra = [this](platform::World& w, platform::SceneObject& root) {
      platform::SceneObject& ground = *root.FindChild("Ground");
      auto& grid = ground.AddComponent<CGenericGridMap>();
      grid.ForceInitParametersFromAttachedColliderBound = true;
      grid.RowCount = 20;
      grid.ColCount = 6;
      ground.AddComponent<CGenericObjectMap>();
      glow = &ground.AddComponent<CCoinStopGlow>();
      auto coin = [&](const char* name, glm::vec3 at) {
        platform::SceneObject& c = DiscWorld::AddPickup(w, &root, "Coin", at);
        c.SetName(name);
        platform::SceneObject& face = w.CreateObject("Face", &c);
        auto& r = face.AddComponent<platform::MeshRenderer>();
        auto m = std::make_shared<platform::Material>("Coin", platform::ShaderKind::Lit);
        m->SetColor("_EmissionColor", kBaseEmission);
        r.SetSharedMaterial(m);
        return &c;
      };
      const float stop = CDiscSlidePredictor().SlideDistance(10.0f);  // a full pull straight ahead
      near_coin = coin("Near", {0.4f, 0.38f, stop - 0.2f});
      far_coin = coin("Far", {0.0f, 0.38f, stop + 3.5f});
      wide_coin = coin("Wide", {3.0f, 0.38f, stop});
    };
    level = &w.AddLevel(plan);
    w.ShowAndStart(*level);
  }
  float Glow(platform::SceneObject* coin) const { return glow->GlowOf(*coin); }
  platform::MeshRenderer& Face(platform::SceneObject* coin) {
    return *coin->FindChild("Face")->GetComponent<platform::MeshRenderer>();
  }

  DiscWorld w;
  CProductSpecificLevelObject* level = nullptr;
  CCoinStopGlow* glow = nullptr;
  platform::SceneObject *near_coin = nullptr, *far_coin = nullptr, *wide_coin = nullptr;
};

TEST_F(CoinGlow, CoinsNearThePredictedStopGlowWhileAiming) {
  platform::SceneObject& disc = w.Disc(*level, 0);
  const glm::vec3 p = disc.GetTransform().Position();
  w.Step(3);
  EXPECT_EQ(glow->FiledCoinCount(), 0);  // nothing is filed before anyone aims
  w.Press(p + glm::vec3(0.0f, 0.1f, 0.0f));
  w.Drag({p.x, kDiscY, p.z - 1.0f});
  w.Step(10);
  EXPECT_EQ(glow->FiledCoinCount(), 3);
  EXPECT_FLOAT_EQ(Glow(near_coin), 1.0f);
  EXPECT_EQ(Glow(far_coin), 0.0f);
  EXPECT_EQ(Glow(wide_coin), 0.0f);  // in the scanned rows, but out of reach
  EXPECT_GT(Face(near_coin).GetMaterial().GetColor("_EmissionColor").r, kBaseEmission.r + 0.5f);
  EXPECT_GT(Face(near_coin).GetTransform().LocalScale().x, 1.2f);
  EXPECT_FALSE(Face(far_coin).HasMaterialInstance());  // the others keep the shared material
  // A shorter pull moves the stop away: the glow fades.
  w.Drag({p.x, kDiscY, p.z - 0.5f});
  w.Step(12);
  EXPECT_EQ(Glow(near_coin), 0.0f);
  EXPECT_NEAR(Face(near_coin).GetMaterial().GetColor("_EmissionColor").r, kBaseEmission.r, 1e-5f);
  EXPECT_NEAR(Face(near_coin).GetTransform().LocalScale().x, 1.0f, 1e-5f);
  // A coin that moves into reach is found in its new cell.
  w.Drag({p.x, kDiscY, p.z - 1.0f});
  far_coin->GetTransform().SetPosition({-0.3f, 0.38f, CDiscSlidePredictor().SlideDistance(10.0f) + 0.5f});
  w.Step(10);
  EXPECT_FLOAT_EQ(Glow(far_coin), 1.0f);
  // The throw ends the aim: every glow fades out.
  w.Release();
  w.Step(12);
  EXPECT_EQ(Glow(near_coin), 0.0f);
  EXPECT_EQ(Glow(far_coin), 0.0f);
}

}  // namespace
