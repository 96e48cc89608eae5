/*
 * Holds a picture as one block of RGBA bytes and converts between those bytes and colours in 0 to
 * 1. Pictures come from the constructor, or from encoded bytes that are decoded and turned upside
 * down to suit the bottom-up row order. Bulk reads and writes go through the single-pixel methods,
 * so they share the same rounding. Writing pixels does not change the version; Apply has to be
 * called afterwards for that.
 */
#include "platform/assets/ReadableTexture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace platform {
namespace {
// NaN, the only value unequal to itself, becomes 0 because clamp would let it through. Other
// values are clamped and rounded to nearest: 0.5 * 255 = 127.5 gives 128.
uint8_t ToByte(float f) {
  if (!(f == f)) return 0;
  return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

ReadableTexture::ReadableTexture(std::string name, int width, int height, TextureFormat format)
    : name_(std::move(name)), width_(width), height_(height), format_(format) {
  if (width < 1 || height < 1 || width > 16384 || height > 16384)
    throw std::invalid_argument("a texture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels cannot be made");
  // Four bytes for each pixel, so the largest size takes 1 GiB.
  bytes_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

std::unique_ptr<ReadableTexture> ReadableTexture::FromImageBytes(std::string name, std::string_view bytes, std::string* error) {
  // The decoder takes the length as an int, so a larger size could not be passed on.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    if (error) *error = "the file is too large";
    return nullptr;
  }
  int w = 0, h = 0, n = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  // Reads only the header, so an oversized picture is refused before memory for its pixels is
  // allocated.
  if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &n) || w < 1 || h < 1 || w > 16384 || h > 16384) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
    return nullptr;
  }
  // The final 4 asks for RGBA whatever the file holds; pictures without alpha come out opaque. n
  // receives the file's own channel count.
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (pixels == nullptr) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
    return nullptr;
  }
  auto t = std::make_unique<ReadableTexture>(std::move(name), w, h);
  // Bytes in one row. With h = 3, row 0 here is copied from file row 2, and row 2 from file row 0.
  const size_t row = static_cast<size_t>(w) * 4;
  // Files store the top row first; our rows start at the bottom.
  for (int y = 0; y < h; ++y)
    std::memcpy(&t->bytes_[static_cast<size_t>(y) * row], pixels + static_cast<size_t>(h - 1 - y) * row, row);
  stbi_image_free(pixels);
  return t;
}

glm::vec4 ReadableTexture::GetPixel(int x, int y) const {
  // Clamping keeps the index valid and lets GetPixelBilinear ask for neighbours beyond the edge.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Rows lie one after another: in a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 =
  // 36.
  const uint8_t* p = &bytes_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void ReadableTexture::SetPixel(int x, int y, glm::vec4 c) {
  // A write outside the picture is dropped, so it cannot alter an edge pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &bytes_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

std::vector<glm::vec4> ReadableTexture::GetPixels() const {
  std::vector<glm::vec4> out;
  out.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.push_back(GetPixel(x, y));
  return out;
}

void ReadableTexture::SetPixels(const std::vector<glm::vec4>& pixels) {
  // Checked before anything is written, so a list of the wrong size leaves the picture as it was.
  if (pixels.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_))
    throw std::invalid_argument(std::to_string(pixels.size()) + " colours for a texture of " + std::to_string(width_) +
                                " x " + std::to_string(height_));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, pixels[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]);
}

// NaN and infinities are replaced by 0 first, since converting NaN to int is undefined. An
// infinite coordinate thus samples the low edge on either side.
glm::vec4 ReadableTexture::GetPixelBilinear(float u, float v) const {
  if (!std::isfinite(u)) u = 0.0f;
  if (!std::isfinite(v)) v = 0.0f;
  // Pixel centres sit at (i + 0.5) / size.
  float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(width_) - 0.5f;
  float fy = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(height_) - 0.5f;
  // With a width of 4, u = 0.5 gives fx = 1.5, so pixels 1 and 2 weigh half each. At u = 0, fx is
  // -0.5 and x0 is -1; floor is needed because a plain cast would give 0. GetPixel clamps both
  // neighbours to pixel 0, which yields the pure edge colour.
  int x0 = static_cast<int>(std::floor(fx));
  int y0 = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(x0);
  float ty = fy - static_cast<float>(y0);
  glm::vec4 bottom = GetPixel(x0, y0) * (1.0f - tx) + GetPixel(x0 + 1, y0) * tx;
  glm::vec4 top = GetPixel(x0, y0 + 1) * (1.0f - tx) + GetPixel(x0 + 1, y0 + 1) * tx;
  return bottom * (1.0f - ty) + top * ty;
}

}  // namespace platform
