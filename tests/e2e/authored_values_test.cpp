// Authored numbers that name no value of their kind are refused with the file, object and field,
// instead of being carried into the game as a mode or shader that does not exist.
#include <gtest/gtest.h>

#include "app/GameMain.h"
#include "game/DiscPassGame.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/platform/storage/TempDir.h"

TEST(AuthoredValues, AFogModeOrShaderNumberOfNoKindIsRefusedWhereItStands) {
  game::RegisterFrameworkTypes();
  game::RegisterDiscPassTypes();
  testutil::TempDir dir;
  platform::World world;
  platform::SceneLoader loader(dir.Path());
  try {
    loader.LoadSceneText(world, "scenes/Fog.json", R"({"objects": [{"name": "Level01",
        "components": [{"type": "CLevelObject", "fields": {"FogSettings": {"mFogMode": 12345}}}]}]})");
    ADD_FAILURE() << "a fog mode of 12345 was taken";
  } catch (const platform::AssetError& e) {
    EXPECT_EQ(e.File(), "scenes/Fog.json");
    EXPECT_EQ(e.ObjectPath(), "Level01");
    EXPECT_EQ(e.FieldName(), "CLevelObject.FogSettings.mFogMode");
    EXPECT_NE(e.Problem().find("12345 is not a value of this enumeration (Linear, Exponential, ExponentialSquared)"),
              std::string::npos)
        << e.what();
  }
  // The names read as well as the numbers.
  EXPECT_NO_THROW(loader.LoadSceneText(world, "scenes/Fog.json", R"({"objects": [{"name": "L",
      "components": [{"type": "CLevelObject", "fields": {"FogSettings": {"mFogMode": "Exponential"}}}]}]})"));

  testutil::WriteFile(dir / "Resources" / "Pack" / "Materials" / "Odd.json",
                      R"({"type": "Material", "fields": {"Shader": 999}})");
  platform::Resources resources(dir / "Resources");
  platform::ScopedLogCapture log;
  EXPECT_EQ(resources.Load("Pack/Materials/Odd"), nullptr);
  const auto diag = log.Sink().Messages(platform::LogChannel::Diagnostics);
  ASSERT_EQ(diag.size(), 1u);
  EXPECT_NE(diag[0].find("Odd.json': field 'Shader': 999 is not a value of this enumeration (Lit, Unlit"),
            std::string::npos)
      << diag[0];
}
