// Finding sprites by name: the drawn built-ins, registered ones, the renderer's textures; what an
// image does with a name nobody knows; the nine-slice and fill geometry images make of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/render/Texture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteLibrary.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Fixture for tests that change the shared sprite and texture registries. Both outlive a single
// test, so the teardown empties what was registered here before the base class takes down its
// world; otherwise a later test could find a sprite by a name it never registered.
class SpriteTest : public UiWorld {
 protected:
  void TearDown() override {
    SpriteLibrary::Clear();
    Textures::Remove("Textures/icon");
    UiWorld::TearDown();
  }
};

TEST_F(SpriteTest, BuiltInSpritesAreDrawnWithSoftEdgesAndBorders) {
  for (const std::string& name : SpriteLibrary::BuiltInNames()) {
    std::shared_ptr<Sprite> s = SpriteLibrary::Find(name);
    // Stops at a missing sprite, since the next line reads through the pointer.
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->Pixels().size(), static_cast<size_t>(s->Width() * s->Height() * 4)) << name;
  }
  std::shared_ptr<Sprite> r = SpriteLibrary::Find("RoundedRect");
  EXPECT_EQ(r->Border(), glm::vec4(36.0f));
  // Reads the alpha byte, the fourth of the four bytes of pixel (x, y).
  auto alpha = [&](int x, int y) { return r->Pixels()[(y * r->Width() + x) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0) << "corner cut";
  EXPECT_EQ(alpha(48, 48), 255);
  // The picture is 96 wide with 36-pixel borders, so x = 48 lies on the straight part of the edge,
  // between the corners.
  EXPECT_EQ(alpha(48, 0), 255) << "straight edge";
  bool soft = false;
  // Walks the diagonal from the cut corner inwards. It must meet at least one partly transparent
  // pixel between outside and inside, which a hard edge would not have.
  for (int i = 0; i < 32; ++i) soft = soft || (alpha(i, i) > 0 && alpha(i, i) < 255);
  EXPECT_TRUE(soft) << "an anti-aliased rounding";
  // Compares pointers: a second lookup returns the same object, not an equal one.
  EXPECT_EQ(SpriteLibrary::Find("RoundedRect"), r) << "made once";
}

TEST_F(SpriteTest, ImagesFindRegisteredSpritesAndTexturesAndCopiesKeepThem) {
  std::vector<uint8_t> px(2 * 2 * 4, 200);
  std::shared_ptr<Sprite> mine = Sprite::FromPixels("", 2, 2, px);
  Image& img = ColorBox(*canvas_object, "Icon", {50, 50}, {0, 0}, {1, 1, 1, 1});
  img.SetSprite(mine);
  // A sprite without a name is given one when it is set on an image. The copied image can then
  // still reach it, and the check below expects the very same object.
  EXPECT_THAT(img.SpriteName(), HasSubstr("sprite#"));
  SceneObject& copy = world->Instantiate(img.GetSceneObject());
  EXPECT_EQ(copy.GetComponent<Image>()->GetSprite(), mine);

  auto tex = std::make_shared<Texture>(3, 2);
  tex->SetPixel(2, 1, {1, 0, 0, 1});
  Textures::Add("Textures/icon", tex);
  // The texture was added as "Textures/icon" but is found by the short name.
  img.SetSpriteName("icon");
  std::shared_ptr<Sprite> from_texture = img.GetSprite();
  ASSERT_NE(from_texture, nullptr);
  EXPECT_EQ(from_texture->Width(), 3);
  // Pixel (2, 1) of a 3-wide picture starts at byte (1 * 3 + 2) * 4 = 20, and the red set above
  // must be there.
  EXPECT_EQ(from_texture->Pixels()[(1 * 3 + 2) * 4 + 0], 255) << "rows from the bottom, as the texture's";
  RawImage& raw = copy.AddComponent<RawImage>();
  raw.SetTextureName("Textures/icon");
  EXPECT_EQ(raw.GetTexture()->Height(), 2);

  // The loader supplies sprites by name and answers null for names it does not know.
  SpriteLibrary::SetLoader([](std::string_view name) -> std::shared_ptr<Sprite> {
    if (name != "loaded") return nullptr;
    return Sprite::FromPixels("loaded", 1, 1, {1, 2, 3, 4});
  });
  img.SetSpriteName("loaded");
  EXPECT_EQ(img.GetSprite()->Pixels()[3], 4);
  // The loader is shared too, so it is removed again for the tests that follow.
  SpriteLibrary::SetLoader(nullptr);
}

TEST_F(SpriteTest, UnknownNamesAndBadPixelsAreReportedAndDrawPlainColour) {
  ScopedLogCapture log;
  // A 2x2 picture needs 2 * 2 * 4 = 16 bytes. Bad input gives null and a message, not an
  // exception.
  EXPECT_EQ(Sprite::FromPixels("bad", 2, 2, std::vector<uint8_t>(3)), nullptr);
  EXPECT_EQ(Sprite::FromPixels("huge", 0, 5, {}), nullptr);
  Image& img = ColorBox(*canvas_object, "Missing", {50, 50}, {0, 0}, {0, 1, 0, 1});
  img.SetSpriteName("NoSuchPicture");
  const DrawList& list = ui->BuildDrawList(*world);
  // The second build must add no message: the exact list below has the missing sprite once.
  ui->BuildDrawList(*world);
  ASSERT_EQ(list.Batches().size(), 1u);
  EXPECT_EQ(list.Batches()[0].texture, TextureKind::White);
  EXPECT_EQ(list.Vertices()[0].g, 255);
  EXPECT_THAT(log.Sink().Messages(LogChannel::Diagnostics),
              ElementsAre(HasSubstr("sprite 'bad': 3 bytes given for 2x2 RGBA pixels (16 expected)"),
                          HasSubstr("sprite 'huge': size 0x5 is not a picture size"),
                          "Image on 'Canvas/Missing': no sprite named 'NoSuchPicture'; it is drawn as a plain "
                          "rectangle of its colour"));
}

// Calls the image's mesh building directly, without a canvas or a UI system, so the numbers are in
// the widget's own units around its centre.
TEST(ImageGeometry, NineSlicesKeepCornersAndShrinkWhenTooSmall) {
  RegisterUiTypes();
  World world(std::make_unique<FixedClock>(1.0 / 60.0));
  SceneObject& o = world.CreateObject("Panel");
  RectTransform& rt = o.AddComponent<RectTransform>();
  Image& img = o.AddComponent<Image>();
  img.SetSpriteName("RoundedRect");
  img.SetType(ImageType::Sliced);
  rt.SetSizeDelta({300, 200});
  GraphicMesh mesh;
  img.Populate(mesh);
  // Three by three cells with four vertices each; neighbouring cells share none.
  ASSERT_EQ(mesh.vertices.size(), 9u * 4u);
  EXPECT_EQ(mesh.vertices[0].position, glm::vec2(-150, -100));
  EXPECT_EQ(mesh.vertices[2].position, glm::vec2(-150 + 36, -100 + 36)) << "a 36-unit corner";
  // The 36-unit corner takes 36 of the picture's 96 pixels, so it is drawn at its natural size.
  EXPECT_NEAR(mesh.vertices[2].uv.x, 36.0f / 96.0f, 1e-6f);

  rt.SetSizeDelta({40, 200});  // narrower than two borders
  mesh.Clear();
  img.Populate(mesh);
  // Two 36-unit borders do not fit into 40, so each gets 20. The left one runs from -20 to 0.
  EXPECT_EQ(mesh.vertices[2].position.x, 0.0f) << "corners shrink to half the width each";

  img.SetFillCenter(false);
  rt.SetSizeDelta({300, 200});
  mesh.Clear();
  img.Populate(mesh);
  // Without the middle cell eight remain, and the frame is still complete.
  EXPECT_EQ(mesh.vertices.size(), 8u * 4u);
}

}  // namespace
}  // namespace uitest
