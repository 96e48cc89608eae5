// Readable textures: pixel order, bilinear sampling, PNG files, and what a bad file gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <stb/stb_image.h>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace {
using namespace platform;

// The default tolerance is one step of an 8-bit channel, the most that rounding to a byte should
// cost.
void ExpectColor(glm::vec4 got, glm::vec4 want, float tol = 1.0f / 255.0f) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tol) << "channel " << i;
}

TEST(Texture, PixelsRunRowByRowFromTheBottomLeftAndSurviveAPngFile) {
  Texture t(3, 2);
  t.SetPixel(0, 0, {1, 0, 0, 1});  // bottom-left
  t.SetPixel(2, 1, {0, 0, 1, 1});  // top-right
  std::vector<glm::vec4> all = t.GetPixels();
  ASSERT_EQ(all.size(), 6u);
  // Pixel (x, y) sits at y * width + x, so (2, 1) in a texture 3 wide is 1 * 3 + 2 = 5, the last
  // entry.
  ExpectColor(all[0], {1, 0, 0, 1});
  ExpectColor(all[5], {0, 0, 1, 1});

  std::string path = testing::TempDir() + "/dp_texture_roundtrip.png";
  ASSERT_TRUE(t.SavePng(path));
  int w = 0, h = 0, n = 0;
  // Checks the file with stb directly, so an error shared by SavePng and Load cannot hide a wrong
  // size.
  ASSERT_EQ(stbi_info(path.c_str(), &w, &h, &n), 1);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  auto back = Texture::Load(path, false);
  // PNG stores its top row first while the texture starts at the bottom. If only one of saving and
  // loading turned the rows round, these two corners would come back in the wrong row.
  ExpectColor(back->GetPixel(0, 0), {1, 0, 0, 1});
  ExpectColor(back->GetPixel(2, 1), {0, 0, 1, 1});
  // The name is the file name without folder and extension.
  EXPECT_EQ(back->Name(), "dp_texture_roundtrip");
  std::remove(path.c_str());
}

TEST(Texture, BilinearSamplesBlendTheNearestPixelCentres) {
  Texture t(2, 1);
  t.SetPixel(0, 0, {1, 0, 0, 1});
  t.SetPixel(1, 0, {0, 0, 1, 1});
  // Pixel centres lie at (x + 0.5) / width, here 0.25 and 0.75. The blend position is u * 2 - 0.5,
  // so 0.5 gives 0.5, an even mix, and 0.625 gives 0.75, a quarter red and three quarters blue.
  ExpectColor(t.GetPixelBilinear(0.5f, 0.5f), {0.5f, 0, 0.5f, 1}, 0.01f);
  ExpectColor(t.GetPixelBilinear(0.25f, 0.5f), {1, 0, 0, 1}, 0.01f);   // on the first centre
  ExpectColor(t.GetPixelBilinear(0.0f, 0.0f), {1, 0, 0, 1}, 0.01f);    // clamped at the edge
  ExpectColor(t.GetPixelBilinear(2.0f, -1.0f), {0, 0, 1, 1}, 0.01f);   // far outside: the edge
  ExpectColor(t.GetPixelBilinear(0.625f, 0.5f), {0.25f, 0, 0.75f, 1}, 0.01f);  // three quarters of the way
}

TEST(Texture, WritesAreClampedAndOutOfRangeWritesIgnored) {
  Texture t(2, 2);
  t.SetPixel(1, 1, {2.0f, -1.0f, 0.5f, 1.0f});
  // 2 is cut to 1 and -1 to 0. Half of 255 is 127.5, which is stored as 128.
  ExpectColor(t.GetPixel(1, 1), {1, 0, 128.0f / 255.0f, 1});
  t.SetPixel(5, 0, {1, 1, 1, 1});
  t.SetPixel(-1, 0, {1, 1, 1, 1});
  // A new texture starts transparent black, and neither stray write may wrap round into this row.
  ExpectColor(t.GetPixel(0, 0), {0, 0, 0, 0});
  try {
    // A list of the wrong length throws. The message carries the texture's name, which is
    // "Texture" unless one was given.
    t.SetPixels(std::vector<glm::vec4>(3));
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Texture 'Texture'.SetPixels: 3 colours for 4 pixels");
  }
  // Apply hands the writes on: the version a GPU copy follows moves.
  uint32_t v = t.Version();
  t.Apply();
  EXPECT_GT(t.Version(), v);
}

TEST(Texture, RgbTexturesReadOpaque) {
  Texture t(1, 1, TextureFormat::RGB24);
  // There is no alpha channel to read, so alpha comes back as 1 even on an untouched pixel, and
  // the 0.2 written next is dropped.
  ExpectColor(t.GetPixel(0, 0), {0, 0, 0, 1});
  t.SetPixel(0, 0, {1, 1, 1, 0.2f});
  EXPECT_FLOAT_EQ(t.GetPixel(0, 0).a, 1.0f);
}

TEST(Texture, AMissingOrBrokenFileIsReportedAndShowsMagenta) {
  ScopedLogCapture log;
  auto missing = Texture::Load("/nonexistent/dir/ball.png");
  // A failed load still returns a texture, so callers can draw with it and the magenta shows where
  // the file is missing.
  ASSERT_TRUE(missing);
  ExpectColor(missing->GetPixel(0, 0), {1, 0, 1, 1});
  ASSERT_EQ(log.Sink().Messages(LogChannel::Diagnostics).size(), 1u);
  EXPECT_EQ(log.Sink().Messages(LogChannel::Diagnostics)[0],
            "texture '/nonexistent/dir/ball.png': cannot load (No such file or directory); using a 2 x 2 magenta texture");

  const uint8_t junk[] = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  auto broken = Texture::LoadFromMemory(junk, sizeof junk, "junk");
  ExpectColor(broken->GetPixel(1, 1), {1, 0, 1, 1});
  // The capture covers both loads, so 2 means one message for each.
  EXPECT_EQ(log.Sink().Messages(LogChannel::Diagnostics).size(), 2u);
}

TEST(Texture, WritingToAFolderThatDoesNotExistFailsWithTheReason) {
  ScopedLogCapture log;
  Texture t(1, 1);
  // Saving does not create missing folders; the caller learns of it from the return value and the
  // log.
  EXPECT_FALSE(t.SavePng("/nonexistent/dir/shot.png"));
  EXPECT_TRUE(log.Sink().Contains("screenshot '/nonexistent/dir/shot.png': cannot write (No such file or directory)"));
}

}  // namespace
