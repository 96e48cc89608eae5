#pragma once
// A picture for images: RGBA pixels (8 bits a channel, rows from the bottom up), a border for
// nine-slice drawing, and a name by which scene data and copies of widgets find it again. The
// drawing side makes its texture on first use and again whenever Version() changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace platform {
class Texture;
}

namespace platform::ui {

class Sprite {
 public:
  // `rgba` holds width x height x 4 bytes; anything else is refused (nullptr, reported).
  // `border` is left, bottom, right, top in pixels.
  static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba,
                                            glm::vec4 border = glm::vec4(0.0f));

  // A copy of a renderer texture's pixels (the asset layer's pictures), named `name`.
  static std::shared_ptr<Sprite> FromTexture(const Texture& texture, std::string name);

  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  glm::vec4 Border() const { return border_; }
  void SetBorder(glm::vec4 border) { border_ = border; }
  // Replaces the pixels (same rules as FromPixels); false when refused.
  bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // A process-unique id and a counter of pixel changes, for texture caches.
  uint64_t Id() const { return id_; }
  uint64_t Version() const { return version_; }

  Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba, glm::vec4 border);

 private:
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  glm::vec4 border_{0.0f};
  uint64_t id_ = 0;
  uint64_t version_ = 1;
};

}  // namespace platform::ui
