// Colours of a picture: average, dominant and accurate, whole or per grid cell, and rescaling,
// on small pictures made pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/render/Texture.h"
#include "util/CColorGroup.h"
#include "util/CTextureUtil.h"

namespace {

using Method = CTextureUtil::EColorAveragingMethod;

const Rgba kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kClear{0, 0, 0, 0}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

void ExpectColor(Rgba got, Rgba want, const char* what, float tolerance = 1e-5f) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " part " << i;
}

std::unique_ptr<platform::Texture> Picture(int w, int h, const std::vector<Rgba>& pixels) {
  auto t = std::make_unique<platform::Texture>(w, h);
  t->SetPixels(pixels);
  return t;
}

TEST(TextureColors, AverageAndDominantOfASmallPicture) {
  const std::vector<Rgba> pixels = {kRed, kRed, kBlue, kClear};
  const auto picture = Picture(2, 2, pixels);
  const platform::Texture& t = *picture;
  ExpectColor(CTextureUtil::GetAverageColor(t), {0.5f, 0, 0.25f, 0.75f}, "average");
  ExpectColor(CTextureUtil::GetDominantColor(t, 0.1f), kRed, "dominant");
  // Ties go to the colour met first; nothing above the alpha threshold gives opaque black.
  ExpectColor(CTextureUtil::GetDominantColor(std::vector<Rgba>{kBlue, kRed, kRed, kBlue}, 0.1f), kBlue, "tie");
  ExpectColor(CTextureUtil::GetDominantColor(std::vector<Rgba>{kClear, kClear}, 0.1f), kBlack, "none");
}

// The pixel count asked for may differ from the pixels given: every pixel read is weighted by one
// over the pixels given, and no more pixels are read than there are.
TEST(TextureColors, AverageReadsAtMostThePixelsGiven) {
  const std::vector<Rgba> pixels = {kRed, kRed, kBlue, kClear};
  struct Case {
    int w, h;
    Rgba want;
  };
  const Case cases[] = {
      {2, 2, {0.5f, 0, 0.25f, 0.75f}},
      {3, 3, {0.5f, 0, 0.25f, 0.75f}},  // more than there are
      {2, 1, {0.5f, 0, 0, 0.5f}},       // the first two, still weighted by a quarter
      {0, 5, {0, 0, 0, 0}},
      {-2, 2, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) ExpectColor(CTextureUtil::GetAverageColor(pixels, c.w, c.h), c.want, "average");
  ExpectColor(CTextureUtil::GetAverageColor(std::vector<Rgba>{}, 4, 4), {0, 0, 0, 0}, "no pixels");
}

TEST(TextureColors, AccurateColorIsTheMeanOfTheLargestClusterOfSimilarColours) {
  const std::vector<Rgba> reds_and_blue = {{1, 0, 0, 1}, {0.95f, 0, 0, 1}, {0, 0, 1, 1}};
  ExpectColor(CTextureUtil::GetAccurateColor(reds_and_blue, 0.1f, 0.1f), {0.975f, 0, 0, 1}, "two reds and a blue");
  // A pixel is compared with the cluster's mean as it stands: 0.18 is 0.135 from the mean of 0 and
  // 0.09, so it opens a cluster of its own, and the first cluster, opened first, wins the tie.
  ExpectColor(CTextureUtil::GetAccurateColor(std::vector<Rgba>{{0, 0, 0, 1}, {0.09f, 0, 0, 1}, {0.18f, 0, 0, 1},
                                                                {0.22f, 0, 0, 1}},
                                             0.1f, 0.1f),
              {0.045f, 0, 0, 1}, "running mean");
  // Transparent pixels do not count, whatever their number.
  ExpectColor(CTextureUtil::GetAccurateColor(std::vector<Rgba>{kClear, kClear, kClear, kBlue}, 0.1f, 0.1f), kBlue,
              "transparent");
  ExpectColor(CTextureUtil::GetAccurateColor(std::vector<Rgba>{kClear}, 0.1f, 0.1f), kBlack, "none");

  CColorGroup group(kRed);
  group.AddColor(kBlue);
  group.AddColor(kBlue);
  EXPECT_EQ(group.Count, 3);
  EXPECT_EQ(group.GetColors().size(), 3u);
  ExpectColor(group.AverageColor, {1.0f / 3, 0, 2.0f / 3, 1}, "group mean");
}

// A 10 x 10 picture under a 3 x 3 grid: 3 x 3-pixel cells, the last column and row (white) unused.
TEST(TextureColors, GridColorsUseWholeCellsFromTheBottomLeft) {
  std::vector<Rgba> pixels(100, kWhite);
  auto cell_color = [](int j, int i) {
    return Rgba(0.1f * static_cast<float>(j + 1), 0.1f * static_cast<float>(i + 1), 0.5f, 1);
  };
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) pixels[static_cast<size_t>(y * 10 + x)] = cell_color(x / 3, y / 3);
  pixels[0] = kBlue;  // one odd pixel in the bottom-left cell
  const auto picture = Picture(10, 10, pixels);
  const platform::Texture& t = *picture;

  for (Method m : {Method::Average, Method::Dominant, Method::Accurate}) {
    const std::vector<Rgba> colors = CTextureUtil::GetGridColors(t, {3, 3}, m);
    ASSERT_EQ(colors.size(), 9u);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        Rgba want = t.GetPixel(j * 3 + 1, i * 3 + 1);  // the cell's colour as stored
        if (i == 0 && j == 0 && m == Method::Average) want = (want * 8.0f + kBlue) / 9.0f;
        ExpectColor(colors[static_cast<size_t>(j + i * 3)], want, "cell");
      }
  }
  EXPECT_TRUE(CTextureUtil::GetGridColors(t, {0, 3}, Method::Average).empty());
  EXPECT_TRUE(CTextureUtil::GetGridColors(t, {3, -1}, Method::Dominant).empty());
  // A grid finer than the picture has cells of no pixels: transparent or opaque black, no crash.
  const std::vector<Rgba> fine = CTextureUtil::GetGridColors(t, {20, 20}, Method::Average);
  ASSERT_EQ(fine.size(), 400u);
  ExpectColor(fine[0], {0, 0, 0, 0}, "empty cell");
}

TEST(TextureColors, RescalingSamplesBilinearlyAndKeepsTheFormat) {
  platform::Texture source(2, 1, platform::TextureFormat::RGB24, true);
  source.SetPixels({kBlack, kWhite});
  const auto scaled = CTextureUtil::ScaleTexture(source, {4, 1});
  ASSERT_EQ(scaled->Width(), 4);
  EXPECT_EQ(scaled->Format(), platform::TextureFormat::RGB24);
  EXPECT_FALSE(scaled->HasMipmaps());
  const float want[] = {0.0f, 0.0f, 0.5f, 1.0f};  // sampled at x / 4
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(scaled->GetPixel(x, 0).r, want[x], 1.0f / 255) << x;

  platform::Texture big(300, 260);
  big.SetPixels(std::vector<Rgba>(300 * 260, Rgba(0.2f, 0.6f, 0.4f, 1)));
  // (Float sums over thousands of pixels: a little rounding.)
  ExpectColor(CTextureUtil::GetAccurateColor(big, 0.1f, 0.1f), big.GetPixel(0, 0), "rescaled first", 1e-3f);
  ExpectColor(CTextureUtil::GetResizedColor(big), big.GetPixel(0, 0), "resized", 1e-3f);
}

TEST(TextureColors, DistanceIgnoresAlpha) {
  EXPECT_EQ(CTextureUtil::GetDistanceRGB({0.3f, 0.2f, 0.1f, 1}, {0.3f, 0.2f, 0.1f, 0}), 0.0f);
  EXPECT_NEAR(CTextureUtil::GetDistanceRGB(kRed, kBlue), std::sqrt(2.0f), 1e-6f);
  EXPECT_TRUE(CTextureUtil::IsSimilar({0.5f, 0.5f, 0.5f, 1}, {0.55f, 0.5f, 0.5f, 0}));
  EXPECT_FALSE(CTextureUtil::IsSimilar({0.5f, 0.5f, 0.5f, 1}, {0.6f, 0.5f, 0.5f, 1}));
}

}  // namespace
