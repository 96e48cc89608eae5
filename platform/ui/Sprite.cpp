/*
 * Checks pixel buffers and wraps them in sprites with an identity and a change counter. Creation
 * and replacement share the same check, which reports a bad size or byte count before anything is
 * stored.
 */
#include "platform/ui/Sprite.h"

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace platform::ui {
namespace {
uint64_t next_id = 1;

bool Valid(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    Log::DiagError("sprite '" + name + "': size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not a picture size");
    return false;
  }
  size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
  // The match must be exact: a 2 x 3 picture needs 24 bytes.
  if (rgba.size() != expected) {
    Log::DiagError("sprite '" + name + "': " + std::to_string(rgba.size()) + " bytes given for " +
                   std::to_string(width) + "x" + std::to_string(height) + " RGBA pixels (" +
                   std::to_string(expected) + " expected)");
    return false;
  }
  return true;
}
}  // namespace

// Checks nothing itself; FromPixels validates before it constructs.
Sprite::Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba, glm::vec4 border)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)), border_(border),
      id_(next_id++) {}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba,
                                           glm::vec4 border) {
  // Must come before the moves below, since the check reads both the name and the buffer.
  if (!Valid(name, width, height, rgba)) return nullptr;
  return std::make_shared<Sprite>(std::move(name), width, height, std::move(rgba), border);
}

std::shared_ptr<Sprite> Sprite::FromTexture(const Texture& texture, std::string name) {
  return FromPixels(std::move(name), texture.Width(), texture.Height(), texture.Bytes());
}

bool Sprite::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  // A refused replacement leaves the old size, pixels and version as they were.
  if (!Valid(name_, width, height, rgba)) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  // The id stays the same, so a cache keyed by it sees the change only through this counter.
  ++version_;
  return true;
}

}  // namespace platform::ui
