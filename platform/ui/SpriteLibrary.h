#pragma once
// Sprites by name. Images store the name of their sprite (so scene files can name one and a copy
// of a widget shows the same picture), and look it up here: first the registered sprites, then
// the toolkit's own drawn ones, then the loader the asset layer installs (pictures under
// "Textures/"), then the renderer's texture library under the name and under "Textures/" + the
// name. A sprite made from a texture is a copy of its pixels at that moment.
//
// Built-in sprites, drawn in code with smooth edges (white, to be tinted by the image colour):
//   "White"               a plain square
//   "RoundedRect"         96 x 96, corner radius 32, border 36 on every side: nine-slice panels
//                         and buttons (scale the corners with Image::SliceScale)
//   "RoundedRectOutline"  the same shape as a 6-pixel outline
//   "Circle"              128 x 128 disc (knobs, dots)
//   "Ring"                128 x 128 ring, 12 pixels thick
//   "SoftCircle"          128 x 128 radial falloff (particles, glows)
//   "SoftShadow"          128 x 128 blurred rounded rectangle, border 56: drop shadows
//   "Checkmark"           96 x 96 tick
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Sprite.h"

namespace platform {
class SceneObject;
}

namespace platform::ui {

class SpriteLibrary {
 public:
  using Loader = std::function<std::shared_ptr<Sprite>(std::string_view name)>;

  // nullptr when no source knows the name (callers report it).
  static std::shared_ptr<Sprite> Find(std::string_view name);
  // Under the sprite's name, replacing any sprite of that name. A sprite without a name gets
  // "sprite#<id>".
  static void Register(const std::shared_ptr<Sprite>& sprite);
  static void SetLoader(Loader loader);
  // Counts registrations, so images notice a replaced sprite.
  static uint64_t Generation();
  // Forgets registered and loaded sprites (the built-ins are drawn again on demand).
  static void Clear();

  static std::shared_ptr<Sprite> White();
  static const std::vector<std::string>& BuiltInNames();
  // The name a sprite is registered under (its own, or the generated one).
  static std::string RegisteredName(const Sprite& sprite);
};

// A component's sprite field: the name that scene data and copies carry, and the sprite it names,
// looked up again only when the name or the library changes.
class SpriteRef {
 public:
  // The named sprite, nullptr for an empty or unknown name. An unknown name is reported once, as
  // "`what` on 'Path': no sprite named 'X'; `fallback`".
  std::shared_ptr<Sprite> Resolve(const SceneObject& owner, const char* what, const char* fallback) const;
  void Set(const std::shared_ptr<Sprite>& sprite);
  const std::string& Name() const { return name; }
  void SetName(std::string n) { name = std::move(n); }

  std::string name;  // the reflected value

 private:
  mutable std::shared_ptr<Sprite> resolved_;
  mutable std::string resolved_name_;
  mutable uint64_t resolved_generation_ = 0;
  mutable std::string reported_name_;
};

}  // namespace platform::ui
