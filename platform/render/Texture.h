#pragma once
// Readable textures: a width and height in pixels, a pixel format, and the pixels kept in memory
// as 8-bit RGBA, row by row from the bottom-left corner. Writes (SetPixel, SetPixels) change the
// memory copy; Apply() hands them to the GPU copy, which follows at the next frame drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Asset.h"

namespace platform {

// The format a texture was made or loaded in. Storage is RGBA8 whatever the format; the format
// says which channels carry meaning (RGB24 reads alpha 1, Alpha8 reads white with alpha).
enum class TextureFormat { RGBA32 = 0, RGB24 = 1, Alpha8 = 2 };
enum class TextureFilter { Point = 0, Bilinear = 1 };
enum class TextureWrap { Repeat = 0, Clamp = 1 };

class Texture final : public Asset {
 public:
  // A texture of transparent black pixels. Sizes below 1 become 1.
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false,
          std::string name = "Texture");

  // Loads a PNG, JPEG, BMP or TGA file. On failure reports on the diagnostics log
  // ("texture 'FILE': cannot load (reason); using a 2 x 2 magenta texture") and returns the
  // fallback, so a missing picture shows as an obvious magenta patch rather than a crash.
  static std::shared_ptr<Texture> Load(const std::string& path, bool mipmaps = true);
  // The same from bytes in memory; `name` names it in messages.
  static std::shared_ptr<Texture> LoadFromMemory(const uint8_t* data, size_t size, const std::string& name,
                                                 bool mipmaps = true);
  // A 1 x 1 texture of one colour.
  static std::shared_ptr<Texture> Solid(glm::vec4 color, std::string name = "Solid");

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }
  bool HasMipmaps() const { return mipmaps_; }

  TextureFilter Filter() const { return filter_; }
  void SetFilter(TextureFilter f);
  TextureWrap Wrap() const { return wrap_; }
  void SetWrap(TextureWrap w);

  // Pixel (x, y), x from the left, y from the bottom; coordinates outside clamp to the edge.
  glm::vec4 GetPixel(int x, int y) const;
  // Every pixel, row by row from the bottom-left corner.
  std::vector<glm::vec4> GetPixels() const;
  // The colour at fractions (u, v) of the width and height, bilinearly filtered between the
  // centres of the four nearest pixels (clamped at the edges).
  glm::vec4 GetPixelBilinear(float u, float v) const;

  // Writes (clamped to 0..1, quantised to 8 bits); out-of-range coordinates are ignored.
  void SetPixel(int x, int y, glm::vec4 color);
  // Exactly Width() x Height() colours, row by row from the bottom-left; any other count throws
  // std::invalid_argument naming both counts.
  void SetPixels(const std::vector<glm::vec4>& colors);
  // Raw RGBA8 bytes, row by row from the bottom-left.
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  void SetBytes(std::vector<uint8_t> rgba);
  // Hands the pixels written so far to the GPU copy.
  void Apply() { Touch(); }

  // Writes the texture as a PNG (top row first, as image files are). Reports on the diagnostics
  // log and returns false when the file cannot be written.
  bool SavePng(const std::string& path) const;

 private:
  int width_;
  int height_;
  TextureFormat format_;
  bool mipmaps_;
  TextureFilter filter_ = TextureFilter::Bilinear;
  TextureWrap wrap_ = TextureWrap::Repeat;
  std::vector<uint8_t> bytes_;
};

using Textures = AssetLibrary<Texture>;

// Built-in textures, registered in Textures on first use: "White", "Default-Particle" (a soft
// round spot) and "Default-BlobShadow" (a round shadow, dark to 45 % of its radius, then a Gaussian fall).
std::shared_ptr<Texture> WhiteTexture();
std::shared_ptr<Texture> SoftSpotTexture();
std::shared_ptr<Texture> BlobShadowTexture();

// Writes RGBA8 pixels given top row first as a PNG; false with a diagnostic on failure.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba_top_first);

}  // namespace platform
