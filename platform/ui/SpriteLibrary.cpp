/*
 * Finds sprites by name and draws the built-in ones from distance formulas. Find keeps what it
 * makes in one process-wide map, while Register and Clear change that map and raise the
 * generation. Each SpriteRef remembers its last result with the name and generation it belongs to,
 * and asks Find again only when one of them differs.
 */
#include "platform/ui/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"

namespace platform::ui {
namespace {

struct State {
  // The transparent comparator lets Find search with a string_view without building a string.
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
  SpriteLibrary::Loader loader;
  // Starts above the 0 that a new SpriteRef holds, so its first Resolve with a name does a lookup.
  uint64_t generation = 1;
};
State& S() {
  static State s;
  return s;
}

// Fills a white sprite whose alpha comes from `alpha(x, y)` at pixel centres.
template <class F>
std::shared_ptr<Sprite> Draw(const char* name, int w, int h, glm::vec4 border, F alpha) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The clamp lets the shape formulas return values far outside 0..1; only a band about one
      // pixel wide at an edge ends up partly transparent.
      float a = std::clamp(alpha(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
  return Sprite::FromPixels(name, w, h, std::move(px), border);
}

// Signed distance to a rounded box centred at c with half size `half` and corner radius r.
float RoundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  // Measures to the box shrunk by r, then subtracts r to round the corners. For RoundedRect at
  // (96, 48), q is (32, -16), the length is 32 and the result 0, exactly on the edge. The min term
  // supplies the negative distance inside the shrunk box.
  glm::vec2 q = glm::abs(p - c) - (half - glm::vec2(r));
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 pa = p - a, ba = b - a;
  // Clamping the projection to the segment gives strokes round ends. The points a and b must
  // differ, or this divides by zero.
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

// Coverage of a shape edge from a signed distance in pixels (negative inside).
float Cover(float d) { return 0.5f - d; }

std::shared_ptr<Sprite> MakeBuiltIn(std::string_view name) {
  if (name == "White") return Draw("White", 4, 4, glm::vec4(0.0f), [](float, float) { return 1.0f; });
  if (name == "RoundedRect")
    return Draw("RoundedRect", 96, 96, glm::vec4(36.0f), [](float x, float y) {
      return Cover(RoundedBox({x, y}, {48, 48}, {48.0f, 48.0f}, 32.0f));
    });
  if (name == "RoundedRectOutline")
    return Draw("RoundedRectOutline", 96, 96, glm::vec4(36.0f), [](float x, float y) {
      float d = RoundedBox({x, y}, {48, 48}, {48.0f, 48.0f}, 32.0f);
      // The second term cuts away everything deeper than 6 pixels: d = -3 gives 3.5 for both and
      // is opaque, while d = -10 gives -3.5 and is clear.
      return std::min(Cover(d), Cover(-(d + 6.0f)));
    });
  if (name == "Circle")
    return Draw("Circle", 128, 128, glm::vec4(0.0f),
                [](float x, float y) { return Cover(glm::length(glm::vec2(x, y) - glm::vec2(64.0f)) - 64.0f); });
  if (name == "Ring")
    return Draw("Ring", 128, 128, glm::vec4(0.0f), [](float x, float y) {
      float r = glm::length(glm::vec2(x, y) - glm::vec2(64.0f));
      return std::min(Cover(r - 64.0f), Cover(52.0f - r));
    });
  if (name == "SoftCircle")
    return Draw("SoftCircle", 128, 128, glm::vec4(0.0f), [](float x, float y) {
      float t = std::clamp(1.0f - glm::length(glm::vec2(x, y) - glm::vec2(64.0f)) / 64.0f, 0.0f, 1.0f);
      // Smoothstep flattens the falloff at the centre and the rim, so neither shows a visible
      // ring; t = 0.25 gives about 0.16.
      return t * t * (3.0f - 2.0f * t);
    });
  if (name == "SoftShadow")
    return Draw("SoftShadow", 128, 128, glm::vec4(56.0f), [](float x, float y) {
      float d = RoundedBox({x, y}, {64, 64}, {40.0f, 40.0f}, 16.0f);
      // Full strength up to 8 pixels inside the box and zero 24 pixels outside it. The box ends at
      // 104, so the fade reaches zero at 128, the picture's edge.
      float t = std::clamp(1.0f - (d + 8.0f) / 32.0f, 0.0f, 1.0f);
      return t * t * (3.0f - 2.0f * t);
    });
  if (name == "Checkmark")
    return Draw("Checkmark", 96, 96, glm::vec4(0.0f), [](float x, float y) {
      glm::vec2 p(x, y);
      // Two strokes meet at (40, 26), the low point because rows run from the bottom up; the
      // radius of 7 below makes them 14 pixels wide.
      float d = std::min(Segment(p, {18, 50}, {40, 26}), Segment(p, {40, 26}, {80, 72}));
      return Cover(d - 7.0f);
    });
  return nullptr;
}

}  // namespace

const std::vector<std::string>& SpriteLibrary::BuiltInNames() {
  static const std::vector<std::string> names = {"White",      "RoundedRect", "RoundedRectOutline", "Circle",
                                                 "Ring",       "SoftCircle",  "SoftShadow",         "Checkmark"};
  return names;
}

std::string SpriteLibrary::RegisteredName(const Sprite& sprite) {
  return sprite.Name().empty() ? "sprite#" + std::to_string(sprite.Id()) : sprite.Name();
}

std::shared_ptr<Sprite> SpriteLibrary::Find(std::string_view name) {
  State& s = S();
  auto it = s.sprites.find(name);
  // The map comes first, so a sprite registered as "White" hides the built-in one.
  if (it != s.sprites.end()) return it->second;
  std::shared_ptr<Sprite> made = MakeBuiltIn(name);
  if (!made && s.loader) made = s.loader(name);
  if (!made) {
    std::shared_ptr<Texture> t = Textures::Find(name);
    if (!t) t = Textures::Find("Textures/" + std::string(name));
    if (t) made = Sprite::FromTexture(*t, std::string(name));
  }
  // Only successes are kept, so a name that failed is tried against every source again on the next
  // call. The generation stays as it is, because no earlier entry was replaced.
  if (made) s.sprites.emplace(std::string(name), made);
  return made;
}

void SpriteLibrary::Register(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite) return;
  State& s = S();
  s.sprites[RegisteredName(*sprite)] = sprite;
  ++s.generation;
}

void SpriteLibrary::SetLoader(Loader loader) { S().loader = std::move(loader); }
uint64_t SpriteLibrary::Generation() { return S().generation; }

void SpriteLibrary::Clear() {
  State& s = S();
  // The loader stays installed, so loaded pictures can be fetched again.
  s.sprites.clear();
  ++s.generation;
}

std::shared_ptr<Sprite> SpriteRef::Resolve(const SceneObject& owner, const char* what,
                                           const char* fallback) const {
  if (name.empty()) return nullptr;
  uint64_t gen = SpriteLibrary::Generation();
  // A null result counts as cached too: an unknown name costs no new search until the name or the
  // generation changes.
  if (resolved_generation_ == gen && resolved_name_ == name) return resolved_;
  resolved_ = SpriteLibrary::Find(name);
  resolved_name_ = name;
  resolved_generation_ = gen;
  if (!resolved_ && reported_name_ != name) {
    reported_name_ = name;
    Log::DiagError(std::string(what) + " on '" + owner.Path() + "': no sprite named '" + name + "'; " + fallback);
  }
  return resolved_;
}

void SpriteRef::Set(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite) {
    name.clear();
    resolved_.reset();
    resolved_name_.clear();
    return;
  }
  std::string n = SpriteLibrary::RegisteredName(*sprite);
  // Registering only when the name leads to another sprite avoids raising the generation, which
  // would make every SpriteRef look its name up again.
  if (SpriteLibrary::Find(n) != sprite) SpriteLibrary::Register(sprite);
  name = n;
  resolved_ = sprite;
  resolved_name_ = n;
  // Read after Register, which may have raised it; an earlier value would make the next Resolve
  // search needlessly.
  resolved_generation_ = SpriteLibrary::Generation();
}

std::shared_ptr<Sprite> SpriteLibrary::White() {
  // Held apart from the map, so Clear and a registered "White" do not affect it.
  static std::shared_ptr<Sprite> white = MakeBuiltIn("White");
  return white;
}

}  // namespace platform::ui
