#include "util/CTextureUtil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "util/CColorGroup.h"

namespace {

const Rgba kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};

// An exact colour as a key; +0.0f folds -0 into 0 so colours that compare equal share a key.
std::array<uint32_t, 4> ExactKey(Rgba c) {
  std::array<uint32_t, 4> key{};
  const float parts[4] = {c.r + 0.0f, c.g + 0.0f, c.b + 0.0f, c.a + 0.0f};
  std::memcpy(key.data(), parts, sizeof parts);
  return key;
}

// The block of pixels of one grid cell, rows from the bottom.
std::vector<Rgba> Block(const std::vector<Rgba>& pixels, int width, int x0, int y0, int w, int h) {
  std::vector<Rgba> out;
  out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = y0; y < y0 + h; ++y) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
    out.insert(out.end(), pixels.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(x0)),
               pixels.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(x0 + w)));
  }
  return out;
}

}  // namespace

Rgba CTextureUtil::GetAverageColor(std::span<const Rgba> pixels, int width, int height) {
  if (pixels.empty()) return Rgba(0.0f);
  const int64_t asked = static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0);
  const size_t n = static_cast<size_t>(std::min<int64_t>(asked, static_cast<int64_t>(pixels.size())));
  const float weight = 1.0f / static_cast<float>(pixels.size());
  Rgba sum(0.0f);
  for (size_t i = 0; i < n; ++i) sum += pixels[i] * weight;
  return sum;
}

Rgba CTextureUtil::GetAverageColor(const platform::Texture& texture) {
  const std::vector<Rgba> pixels = texture.GetPixels();
  return GetAverageColor(pixels, texture.Width(), texture.Height());
}

Rgba CTextureUtil::GetDominantColor(std::span<const Rgba> pixels, float alpha_treshold) {
  // Counts in the order the colours were first met, so ties go to the first.
  std::map<std::array<uint32_t, 4>, size_t> index;
  std::vector<std::pair<Rgba, int>> counts;
  for (const Rgba& p : pixels) {
    if (!(p.a > alpha_treshold)) continue;
    auto [it, fresh] = index.try_emplace(ExactKey(p), counts.size());
    if (fresh) counts.push_back({p, 0});
    ++counts[it->second].second;
  }
  Rgba best = kOpaqueBlack;
  int best_count = 0;
  for (const auto& [color, count] : counts)
    if (count > best_count) {
      best = color;
      best_count = count;
    }
  return best;
}

Rgba CTextureUtil::GetDominantColor(const platform::Texture& texture, float alpha_treshold) {
  const std::vector<Rgba> pixels = texture.GetPixels();
  return GetDominantColor(pixels, alpha_treshold);
}

Rgba CTextureUtil::GetAccurateColor(std::span<const Rgba> pixels, float alpha_treshold, float tolerance) {
  std::vector<CColorGroup> groups;
  for (const Rgba& p : pixels) {
    if (!(p.a > alpha_treshold)) continue;
    CColorGroup* nearest = nullptr;
    float nearest_distance = tolerance;
    for (CColorGroup& g : groups) {
      const float d = GetDistanceRGB(g.AverageColor, p);
      if (d < nearest_distance) {
        nearest = &g;
        nearest_distance = d;
      }
    }
    if (nearest) {
      nearest->AddColor(p);
    } else {
      groups.emplace_back(p);
    }
  }
  const CColorGroup* largest = nullptr;
  for (const CColorGroup& g : groups)
    if (largest == nullptr || g.Count > largest->Count) largest = &g;
  return largest ? largest->AverageColor : kOpaqueBlack;
}

Rgba CTextureUtil::GetAccurateColor(const platform::Texture& texture, float alpha_treshold, float tolerance) {
  // Clustering compares every pixel with every cluster: big pictures are sampled down first.
  if (texture.Width() > 256 || texture.Height() > 256) {
    const std::shared_ptr<platform::Texture> small = ScaleTexture(texture, {256, 256});
    return GetAccurateColor(small->GetPixels(), alpha_treshold, tolerance);
  }
  return GetAccurateColor(texture.GetPixels(), alpha_treshold, tolerance);
}

std::vector<Rgba> CTextureUtil::GetGridColors(const platform::Texture& texture, glm::ivec2 grid_size,
                                              EColorAveragingMethod averaging) {
  std::vector<Rgba> out;
  if (grid_size.x <= 0 || grid_size.y <= 0) return out;
  const int cell_w = texture.Width() / grid_size.x;
  const int cell_h = texture.Height() / grid_size.y;
  const std::vector<Rgba> pixels = texture.GetPixels();
  out.resize(static_cast<size_t>(grid_size.x) * static_cast<size_t>(grid_size.y));
  for (int i = 0; i < grid_size.y; ++i)
    for (int j = 0; j < grid_size.x; ++j) {
      const std::vector<Rgba> block = Block(pixels, texture.Width(), j * cell_w, i * cell_h, cell_w, cell_h);
      Rgba color(0.0f);
      switch (averaging) {
        case EColorAveragingMethod::Average:
          color = GetAverageColor(block, cell_w, cell_h);
          break;
        case EColorAveragingMethod::Dominant:
          color = GetDominantColor(block, 0.1f);
          break;
        case EColorAveragingMethod::Accurate:
          color = GetAccurateColor(block, 0.1f, 0.1f);
          break;
      }
      out[static_cast<size_t>(j) + static_cast<size_t>(i) * static_cast<size_t>(grid_size.x)] = color;
    }
  return out;
}

std::shared_ptr<platform::Texture> CTextureUtil::ScaleTexture(const platform::Texture& source, glm::ivec2 new_size) {
  auto out = std::make_shared<platform::Texture>(new_size.x, new_size.y, source.Format(), false,
                                                 source.Name() + " (scaled)");
  const float w = static_cast<float>(out->Width()), h = static_cast<float>(out->Height());
  for (int y = 0; y < out->Height(); ++y)
    for (int x = 0; x < out->Width(); ++x)
      out->SetPixel(x, y, source.GetPixelBilinear(static_cast<float>(x) / w, static_cast<float>(y) / h));
  out->Apply();
  return out;
}

Rgba CTextureUtil::GetResizedColor(const platform::Texture& texture) {
  return GetAverageColor(*ScaleTexture(texture, {16, 16}));
}

float CTextureUtil::GetDistanceRGB(Rgba a, Rgba b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}
