#include "platform/render/Texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/core/Log.h"

namespace platform {
namespace {

// Clamps first, then rounds to the nearest step: 0.5 becomes 127.5 and so 128, and 1.7 becomes
// 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

std::shared_ptr<Texture> Fallback(const std::string& name) {
  auto t = std::make_shared<Texture>(2, 2, TextureFormat::RGBA32, false, name);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) t->SetPixel(x, y, {1.0f, 0.0f, 1.0f, 1.0f});
  t->SetFilter(TextureFilter::Point);
  return t;
}

// Gives the file name without folder and last extension: art/ball.v2.png becomes ball.v2. A name
// that starts with its only dot, such as .png, is kept whole.
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// The caller still owns `pixels` and frees it. The buffer has four bytes per pixel whatever the
// file held; `channels` is the file's own count and picks the format. Two channels are grey with
// alpha, hence RGBA32.
std::shared_ptr<Texture> FromStb(uint8_t* pixels, int w, int h, int channels, const std::string& name,
                                 bool mipmaps) {
  TextureFormat format = channels == 4 || channels == 2 ? TextureFormat::RGBA32
                         : channels == 1               ? TextureFormat::Alpha8
                                                       : TextureFormat::RGB24;
  auto t = std::make_shared<Texture>(w, h, format, mipmaps, name);
  std::vector<uint8_t> bytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Files store the top row first; textures keep the bottom row first.
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = pixels + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
    std::memcpy(bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4, src, static_cast<size_t>(w) * 4);
  }
  if (format == TextureFormat::Alpha8)
    // A one-channel picture is a mask: white, with the grey level as alpha.
    for (size_t i = 0; i < bytes.size(); i += 4) {
      // Alpha must be copied before the next line overwrites the grey level in the red byte.
      bytes[i + 3] = bytes[i];
      bytes[i] = bytes[i + 1] = bytes[i + 2] = 255;
    }
  t->SetBytes(std::move(bytes));
  return t;
}

}  // namespace

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps, std::string name)
    : Asset(std::move(name)),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      mipmaps_(mipmaps),
      bytes_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {
  // The buffer starts as zeros; RGB24 has no alpha, so its fourth byte is set to make new pixels
  // opaque black.
  if (format_ == TextureFormat::RGB24)
    for (size_t i = 3; i < bytes_.size(); i += 4) bytes_[i] = 255;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, bool mipmaps) {
  int w = 0, h = 0, channels = 0;
  uint8_t* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    // Opening the file again tells a missing or unreadable file, explained by errno, from one that
    // stb could not decode.
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    std::string reason = probe ? stbi_failure_reason() : std::strerror(errno);
    if (probe) std::fclose(probe);
    Log::DiagError("texture '" + path + "': cannot load (" + reason + "); using a 2 x 2 magenta texture");
    return Fallback(BaseName(path));
  }
  auto t = FromStb(pixels, w, h, channels, BaseName(path), mipmaps);
  stbi_image_free(pixels);
  return t;
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const uint8_t* data, size_t size, const std::string& name,
                                                 bool mipmaps) {
  int w = 0, h = 0, channels = 0;
  // stb takes the size as an int, so larger buffers are turned away before the cast.
  uint8_t* pixels = data && size > 0 && size < static_cast<size_t>(INT32_MAX)
                        ? stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4)
                        : nullptr;
  if (!pixels) {
    Log::DiagError("texture '" + name + "': cannot decode (" +
                   std::string(data && size ? stbi_failure_reason() : "no data") + "); using a 2 x 2 magenta texture");
    return Fallback(name);
  }
  auto t = FromStb(pixels, w, h, channels, name, mipmaps);
  stbi_image_free(pixels);
  return t;
}

std::shared_ptr<Texture> Texture::Solid(glm::vec4 color, std::string name) {
  auto t = std::make_shared<Texture>(1, 1, TextureFormat::RGBA32, false, std::move(name));
  t->SetPixel(0, 0, color);
  return t;
}

// Touch does what Apply does, so pixels written earlier go to the GPU copy along with the new
// filter.
void Texture::SetFilter(TextureFilter f) {
  filter_ = f;
  Touch();
}

void Texture::SetWrap(TextureWrap w) {
  wrap_ = w;
  Touch();
}

glm::vec4 Texture::GetPixel(int x, int y) const {
  // The constructor keeps both sizes at 1 or more, so the clamp range is valid and the index stays
  // inside bytes_.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &bytes_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

std::vector<glm::vec4> Texture::GetPixels() const {
  std::vector<glm::vec4> out;
  out.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  for (size_t i = 0; i < bytes_.size(); i += 4)
    out.emplace_back(glm::vec4(bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]) / 255.0f);
  return out;
}

glm::vec4 Texture::GetPixelBilinear(float u, float v) const {
  if (!std::isfinite(u) || !std::isfinite(v)) return GetPixel(0, 0);
  // Pixel centres lie at half positions. With width 4, u = 0.5 gives fx = 1.5, an even mix of
  // pixels 1 and 2.
  float fx = u * static_cast<float>(width_) - 0.5f;
  float fy = v * static_cast<float>(height_) - 0.5f;
  float x0f = std::floor(fx), y0f = std::floor(fy);
  float tx = fx - x0f, ty = fy - y0f;
  // Limited before the cast, since converting a float beyond int's range is undefined. At -1 or
  // the full width both neighbours clamp to the same edge pixel, so the blend gives the edge
  // colour.
  int x0 = static_cast<int>(std::clamp(x0f, -1.0f, static_cast<float>(width_)));
  int y0 = static_cast<int>(std::clamp(y0f, -1.0f, static_cast<float>(height_)));
  glm::vec4 a = GetPixel(x0, y0), b = GetPixel(x0 + 1, y0);
  glm::vec4 c = GetPixel(x0, y0 + 1), d = GetPixel(x0 + 1, y0 + 1);
  return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

void Texture::SetPixel(int x, int y, glm::vec4 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &bytes_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = format_ == TextureFormat::RGB24 ? 255 : ToByte(color.a);
}

void Texture::SetPixels(const std::vector<glm::vec4>& colors) {
  size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  if (colors.size() != n)
    throw std::invalid_argument("Texture '" + Name() + "'.SetPixels: " + std::to_string(colors.size()) +
                                " colours for " + std::to_string(n) + " pixels");
  // Index 6 in a texture 4 wide is pixel (2, 1).
  for (size_t i = 0; i < n; ++i)
    SetPixel(static_cast<int>(i % static_cast<size_t>(width_)), static_cast<int>(i / static_cast<size_t>(width_)),
             colors[i]);
}

// Unlike SetPixels this also touches the texture, so no Apply is needed. Bytes are taken as given,
// RGB24 alpha included.
void Texture::SetBytes(std::vector<uint8_t> rgba) {
  size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
  if (rgba.size() != n)
    throw std::invalid_argument("Texture '" + Name() + "'.SetBytes: " + std::to_string(rgba.size()) + " bytes for " +
                                std::to_string(n));
  bytes_ = std::move(rgba);
  Touch();
}

bool Texture::SavePng(const std::string& path) const {
  std::vector<uint8_t> flipped(bytes_.size());
  size_t row = static_cast<size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y)
    std::memcpy(flipped.data() + static_cast<size_t>(height_ - 1 - y) * row, bytes_.data() + static_cast<size_t>(y) * row,
                row);
  return WritePng(path, width_, height_, flipped.data());
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba_top_first) {
  if (width <= 0 || height <= 0 || !rgba_top_first) {
    Log::DiagError("screenshot '" + path + "': nothing to write (" + std::to_string(width) + " x " +
                   std::to_string(height) + ")");
    return false;
  }
  // stb reports no reason; probe the file so the message can say why.
  std::FILE* probe = std::fopen(path.c_str(), "wb");
  if (!probe) {
    Log::DiagError("screenshot '" + path + "': cannot write (" + std::strerror(errno) + ")");
    return false;
  }
  std::fclose(probe);
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba_top_first, width * 4)) {
    Log::DiagError("screenshot '" + path + "': PNG encoding failed");
    return false;
  }
  return true;
}

std::shared_ptr<Texture> WhiteTexture() {
  // Looks the name up first, so callers share one texture while Textures still has it.
  if (auto t = Textures::Find("White")) return t;
  auto t = Texture::Solid({1, 1, 1, 1}, "White");
  Textures::Add("White", t);
  return t;
}

namespace {
// A white round spot of `size` pixels whose alpha at each radius (0 middle, 1 rim) is alpha(r).
template <class Alpha>
std::shared_ptr<Texture> RoundSpot(const char* name, int size, Alpha alpha) {
  if (auto t = Textures::Find(name)) return t;
  auto t = std::make_shared<Texture>(size, size, TextureFormat::RGBA32, true, name);
  const float n = static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
      float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
      t->SetPixel(x, y, {1, 1, 1, alpha(std::sqrt(dx * dx + dy * dy))});
    }
  t->SetWrap(TextureWrap::Clamp);
  Textures::Add(name, t);
  return t;
}
float Smooth(float a) { return a * a * (3 - 2 * a); }
}  // namespace

// Full in the middle, falling smoothly to nothing at the rim.
std::shared_ptr<Texture> SoftSpotTexture() {
  return RoundSpot("Default-Particle", 64, [](float r) { return Smooth(std::clamp(1.0f - r, 0.0f, 1.0f)); });
}
// A contact shadow: full under the object's middle, then a long Gaussian fall to nothing, drawn
// at 128 pixels so its 8-bit steps never show as rings.
std::shared_ptr<Texture> BlobShadowTexture() {
  return RoundSpot("Default-BlobShadow", 128, [](float r) {
    float k = std::max(r - 0.45f, 0.0f) / 0.25f;
    return std::exp(-k * k) * Smooth(std::clamp((1.0f - r) / 0.15f, 0.0f, 1.0f));
  });
}

}  // namespace platform
