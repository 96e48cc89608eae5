// A disc dressed in the skin the player wears: the picture on its face, the picture's accurate
// colour on its body, and that colour as the one tint the ring, the aim lines and the hit sparks
// take.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/CSkinCatalog.h"
#include "app/CUserPersistentData.h"
#include "disc/CDisc.h"
#include "disc/CDiscSkin.h"
#include "disc/CLineRenderer.h"
#include "disc/CNetController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/storage/SettingsStore.h"

namespace {

using platform::SceneObject;

const Rgba kGreen{0.2f, 0.6f, 0.2f, 1.0f};

class DiscSkin : public ::testing::Test {
 protected:
  DiscSkin() : store(platform::SettingsStore::InMemory()) {
    CDiscSkin::ResetTint();
    data = &world.CreateObject("App").AddComponent<CUserPersistentData>();
    catalog.Skins = {{0, "Classic", "Colours", 0, ""}, {3, "Meadow", "Colours", 300, ""}};
    // A face mostly green, a white centre and transparent corners: the accurate colour is the green.
    auto picture = std::make_shared<platform::Texture>(8, 8);
    std::vector<Rgba> pixels(64, kGreen);
    for (int i : {0, 7, 56, 63}) pixels[static_cast<size_t>(i)] = Rgba(1, 0, 0, 0);
    for (int i : {27, 28, 35, 36}) pixels[static_cast<size_t>(i)] = Rgba(1, 1, 1, 1);
    picture->SetPixels(pixels);
    catalog.SetPicture(3, picture);
  }
  ~DiscSkin() override { CDiscSkin::ResetTint(); }

  // A disc as the disc prefab has it: body, a hidden face and the selection ring.
  CDiscSkin& Disc() {
    SceneObject& disc = world.CreateObject("Disc");
    auto part = [&](const char* name) -> platform::MeshRenderer& {
      return world.CreateObject(name, &disc).AddComponent<platform::MeshRenderer>();
    };
    platform::MeshRenderer& body = part("Body");
    platform::MeshRenderer& face = part("Face");
    face.GetSceneObject().SetActive(false);
    platform::MeshRenderer& ring = part("Ring");
    auto skin = std::make_unique<CDiscSkin>();
    skin->Catalog = &catalog;
    skin->Body = &body;
    skin->Face = &face;
    skin->Ring = &ring;
    return static_cast<CDiscSkin&>(disc.AttachComponent(std::move(skin)));
  }

  std::unique_ptr<platform::SettingsStore> store;
  platform::World world;
  CUserPersistentData* data;
  CSkinCatalog catalog;
};

TEST_F(DiscSkin, TheWornSkinDressesTheDiscAndTintsWhatBelongsToIt) {
  ASSERT_TRUE(data->BuySkin(3, 0));
  data->SelectSkin(3);
  EXPECT_FALSE(CDiscSkin::Tint()) << "no tint before a disc is dressed: the authored colours stay";
  CDiscSkin& skin = Disc();
  world.Step();
  EXPECT_EQ(skin.GetSkin(), 3);
  const Rgba tint = *CDiscSkin::Tint();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(tint[i], kGreen[i], 1.0f / 255) << "the accurate colour, part " << i;
  EXPECT_EQ(skin.Body->GetMaterial().Color(), tint);
  EXPECT_EQ(skin.Ring->GetMaterial().Color(), CDiscSkin::Lighter(Rgba(tint.r, tint.g, tint.b, 1.0f), 0.45f));
  EXPECT_TRUE(skin.Face->GetSceneObject().ActiveSelf());
  EXPECT_EQ(skin.Face->GetMaterial().MainTexture(), catalog.Picture(3));

  // The aim net reads the same tint: the pull line in it, the aim line in a lighter shade.
  SceneObject& net_object = world.CreateObject("AimNet");
  auto line = [&](const char* name) {
    SceneObject& o = world.CreateObject(name, &net_object);
    auto& l = o.AddComponent<CLineRenderer>();
    l.RenderElement = &o.AddComponent<platform::LineRenderer>();
    return &l;
  };
  auto& net = net_object.AddComponent<CNetController>();
  net.AimLineRenderer = line("Aim");
  net.ForceLineRenderer = line("Force");
  net.DrawForceNet({0, 0, 0}, {0, 0, -1});
  net.DrawAimNet({0, 0, 0}, {0, 0, 2});
  const Rgba pull = net.ForceLineRenderer->RenderElement->StartColor;
  EXPECT_EQ(glm::vec3(pull), glm::vec3(tint));
  const Rgba aim = net.AimLineRenderer->RenderElement->StartColor;
  EXPECT_EQ(glm::vec3(aim), glm::vec3(CDiscSkin::Lighter(tint, 0.6f)));

  // And so do the sparks of a hit.
  SceneObject& sparks = world.CreateTemplate("Sparks");
  sparks.AddComponent<platform::ParticleSystem>();
  auto& disc = skin.GetSceneObject().AddComponent<CDisc>();
  disc.HitEffectToDisc = &sparks;
  platform::ScopedLogCapture quiet;  // no pool here: a plain copy, said on the diagnostics log
  disc.SpawnHitEffect2Disc({0, 0, 0}, 4.0f);
  auto* spawned = world.FindObjectOfType<platform::ParticleSystem>();
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(glm::vec3(spawned->StartColor), glm::vec3(CDiscSkin::Lighter(tint, 0.35f)));
}

TEST_F(DiscSkin, AChoiceThatIsNotOwnedWearsTheDefaultSkin) {
  data->SelectSkin(3);  // never bought (a hand-edited store, say)
  CDiscSkin& skin = Disc();
  world.Step();
  EXPECT_EQ(skin.GetSkin(), 0);
  EXPECT_EQ(*CDiscSkin::Tint(), Rgba(1, 1, 1, 1)) << "the default has no picture here: white";
  EXPECT_FALSE(skin.Face->GetSceneObject().ActiveSelf()) << "no picture, no face";
}

}  // namespace
