// project.json, and the resource folder: text, pictures, sounds and typed files by path.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include "tests/platform/assets/AssetsFixture.h"

using namespace platform;
using namespace assettest;

TEST(ProjectSettings, ReadsTagsLayersCollisionsScenesAndTheStep) {
  auto p = ProjectSettings::Parse("project.json", R"({
    "version": 1,
    "tags": ["Level", "Coin", "MainCamera"],
    "layers": {"0": "Default", "13": "PutBack", "14": "AimPlane", "17": "Disc", "20": "WallLayer"},
    "ignoredLayerCollisions": [["Disc", "AimPlane"], [13, 13]],
    "scenes": ["scenes/Startup.json", "scenes/Game1.json"],
    "fixedStep": 0.01
  })");
  EXPECT_TRUE(p.HasTag("Coin"));
  // Untagged is not in the file's list but still counts as a tag.
  EXPECT_TRUE(p.HasTag("Untagged"));
  EXPECT_FALSE(p.HasTag("coin"));
  EXPECT_EQ(p.LayerNumber("WallLayer"), 20);
  // -1 is the answer for an unknown name, since 0 is a real layer.
  EXPECT_EQ(p.LayerNumber("Nope"), -1);
  // The file lists the pair once, as Disc (17) and AimPlane (14). Both orders must come back
  // false, so an entry has to apply symmetrically.
  EXPECT_FALSE(p.LayersCollide(17, 14));
  EXPECT_FALSE(p.LayersCollide(14, 17));
  // The entry [13, 13] shows that layers may be given by number and that a layer can ignore
  // itself. Layer 17 appears in an ignored pair too, yet still collides with itself.
  EXPECT_FALSE(p.LayersCollide(13, 13));
  EXPECT_TRUE(p.LayersCollide(17, 17));
  // Layer 31 has no name here; pairs that are not listed collide, named or not.
  EXPECT_TRUE(p.LayersCollide(0, 31));
  // A scene's name is its file name without folder and extension, which is why two files with the
  // same stem are refused in the next test.
  EXPECT_EQ(p.scene_names, (std::vector<std::string>{"Startup", "Game1"}));
  EXPECT_FLOAT_EQ(p.fixed_step, 0.01f);

  // Layers may also be a plain list, where the position is the number: Default is 0 and
  // TransparentFX is 1.
  auto list = ProjectSettings::Parse("p", R"({"layers": ["Default", "TransparentFX"]})");
  EXPECT_EQ(list.LayerNumber("TransparentFX"), 1);
}

TEST(ProjectSettings, FaultsNameTheFieldAndBadJsonItsOffset) {
  struct Case {
    const char* text;
    const char* field;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"tags": ["A", "A"]})", "tags[1]", "listed twice"},
      {R"({"layers": {"32": "X"}})", "layers.32", "0 to 31"},
      {R"({"layers": {"3": "X", "4": "X"}})", "layers", "names layers 3 and 4"},
      {R"({"ignoredLayerCollisions": [["Disc", 1]]})", "ignoredLayerCollisions[0]", "not a layer"},
      {R"({"scenes": ["scenes/A.json", "other/A.json"]})", "scenes[1]", "two scenes are named 'A'"},
      {R"({"scenes": ["../A.json"]})", "scenes[0]", "leave the folder"},
      {R"({"fixedStep": 0})", "fixedStep", "from 0.0001 to 1"},
      {R"({"fixedStep": 1e-300})", "fixedStep", "from 0.0001 to 1, found 1e-300"},
      {R"({"fixedStep": 0.02, "fixedStep": 0.04})", "fixedStep", "given twice"},
      {R"({"fixedstep": 0.02})", "fixedstep", "no such setting"},
  };
  for (const Case& c : cases) {
    try {
      ProjectSettings::Parse("assets/project.json", c.text);
      ADD_FAILURE() << c.text;
    } catch (const AssetError& e) {
      EXPECT_EQ(e.File(), "assets/project.json");
      EXPECT_EQ(e.FieldName(), c.field) << e.what();
      EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
    }
  }
  try {
    ProjectSettings::Parse("p", "{\"tags\": [}");
    ADD_FAILURE();
  } catch (const AssetError& e) {
    EXPECT_EQ(e.ByteOffset(), 10u);
  }
}

class ResourcesTest : public AssetsTest {};

TEST_F(ResourcesTest, TextByNameWithoutExtensionAndMissingOnesReported) {
  Write("Resources/Languages/Main.xml", "<items><item key=\"K\"/></items>");
  const TextAsset* t = resources->LoadText("Languages/Main");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Text(), "<items><item key=\"K\"/></items>");
  // The same pointer means the second call returned the stored object and did not build a new one.
  EXPECT_EQ(resources->LoadText("Languages/Main"), t);  // loaded once

  // Both failures return null and write one diagnostic each. The second path is refused for
  // climbing out of the folder, so its message differs from that of a file that is absent.
  ScopedLogCapture capture;
  EXPECT_EQ(resources->LoadText("Languages/Missing"), nullptr);
  EXPECT_EQ(resources->LoadText("../../etc/passwd"), nullptr);
  auto diag = capture.Sink().Messages(LogChannel::Diagnostics);
  ASSERT_EQ(diag.size(), 2u);
  EXPECT_NE(diag[0].find("Languages/Missing"), std::string::npos);
  EXPECT_NE(diag[1].find("leave the folder"), std::string::npos);
}

TEST_F(ResourcesTest, PicturesAreReadableWithRowsFromTheBottom) {
  // 2 x 2, top row red and green, bottom row blue and white, as a PNG stores them (top first).
  const unsigned char px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  // The picture writer does not create folders, so the path has to exist before the call.
  std::filesystem::create_directories(Assets() / "Resources/Textures");
  // The last argument is the row stride in bytes: 2 pixels of 4 channels make 8.
  ASSERT_TRUE(stbi_write_png((Assets() / "Resources/Textures/quad.png").c_str(), 2, 2, 4, px, 8));
  std::shared_ptr<Texture> t = resources->LoadTexture("Textures/quad");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(resources->LoadTexture("Textures/quad"), t);
  EXPECT_EQ(Textures::Find("Textures/quad"), t);  // components naming the texture by key find it
  EXPECT_EQ(t->Width(), 2);
  EXPECT_EQ(t->GetPixel(0, 0), glm::vec4(0, 0, 1, 1));  // bottom-left: blue
  EXPECT_EQ(t->GetPixel(1, 1), glm::vec4(0, 1, 0, 1));  // top-right: green
  // Pixels are stored row by row from the bottom, so index 2 is y * width + x = 1 * 2 + 0, the
  // first pixel of the upper row.
  EXPECT_EQ(t->GetPixels()[2], glm::vec4(1, 0, 0, 1));  // second row starts top-left: red
  std::string why;
  EXPECT_EQ(resources->FindResource("Textures/quad", why), nullptr);  // not an engine object

  // The extension is right but the content cannot be decoded: the result is null with exactly one
  // diagnostic, not an exception.
  Write("Resources/Textures/fake.png", "not a png");
  ScopedLogCapture capture;
  EXPECT_EQ(resources->LoadTexture("Textures/fake"), nullptr);
  EXPECT_EQ(capture.Sink().Messages(LogChannel::Diagnostics).size(), 1u);
}

TEST_F(ResourcesTest, TypedFilesAndSynthesisedSoundsAreFoundByPath) {
  Write("Resources/Anim/Pop.json",
        R"({"type": "TestClip", "fields": {"Duration": 0.4, "Keys": [{"Time": 0, "Value": 1}], "Sound": {"resource": "Sounds/Reward"}}})");
  std::string why;
  // The cast gives null both when nothing was found and when the object has another type, so the
  // assertion below covers both cases and prints the reason.
  auto* clip = dynamic_cast<TestClipData*>(resources->FindResource("Anim/Pop", why));
  ASSERT_NE(clip, nullptr) << why;
  EXPECT_FLOAT_EQ(clip->Duration, 0.4f);
  ASSERT_EQ(clip->Keys.size(), 1u);
  ASSERT_TRUE(clip->Sound);
  EXPECT_EQ(clip->Sound->Name(), "Reward");
  // No sound file is written by this test; the Coin and Reward sounds come from the synthesised
  // set that the fixture adds.
  EXPECT_NE(dynamic_cast<AudioClip*>(resources->FindResource("Sounds/Coin", why)), nullptr);

  Write("Resources/Anim/Bad.json", R"({"type": "TestClip", "fields": {"Duration": "long"}})");
  // FindResource reports a fault by returning null and filling why, which must name the file as
  // well as the field.
  EXPECT_EQ(resources->FindResource("Anim/Bad", why), nullptr);
  EXPECT_NE(why.find("Anim/Bad.json"), std::string::npos) << why;
  EXPECT_NE(why.find("field 'Duration'"), std::string::npos) << why;
  // Filling Sound would need Anim/Self while it is still being loaded. The loader has to notice
  // this and report it, or it would recurse without end.
  Write("Resources/Anim/Self.json", R"({"type": "TestClip", "fields": {"Sound": {"resource": "Anim/Self"}}})");
  EXPECT_EQ(resources->FindResource("Anim/Self", why), nullptr);
  EXPECT_NE(why.find("refers to itself"), std::string::npos) << why;
}
