#pragma once
// A picture whose pixels code can read and write: RGBA, 8 bits a channel, rows from the
// bottom-left corner. Apply() marks the pixels changed, so whatever draws the picture uploads
// them again (Version() tells it).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Object.h"

namespace platform {

enum class TextureFormat { RGBA32 };

class ReadableTexture final : public Object {
 public:
  // Transparent black. Sizes are 1..16384; anything else throws std::invalid_argument.
  ReadableTexture(std::string name, int width, int height, TextureFormat format = TextureFormat::RGBA32);
  // PNG, JPEG, BMP or TGA bytes; nothing (and `error` says why) when they are not a picture.
  static std::unique_ptr<ReadableTexture> FromImageBytes(std::string name, std::string_view bytes, std::string* error);

  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }

  // Coordinates outside the picture are clamped to its edge.
  glm::vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, glm::vec4 colour);
  // Every pixel, row by row from the bottom-left corner.
  std::vector<glm::vec4> GetPixels() const;
  // `pixels` holds width × height colours; a list of another size throws std::invalid_argument.
  void SetPixels(const std::vector<glm::vec4>& pixels);
  // The colour at (u, v) in 0..1 (0, 0 bottom-left), blended between the four nearest pixel
  // centres, clamped at the edges.
  glm::vec4 GetPixelBilinear(float u, float v) const;

  void Apply() { ++version_; }
  uint64_t Version() const { return version_; }
  // RGBA bytes, rows from the bottom.
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::string name_;
  int width_;
  int height_;
  TextureFormat format_;
  std::vector<uint8_t> bytes_;
  uint64_t version_ = 1;
};

}  // namespace platform
