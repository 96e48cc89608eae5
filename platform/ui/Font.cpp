#include "platform/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

// The stroke font that stands in when no font file can be read. Its functions are static in the
// header; we use two of them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace platform::ui {
namespace {

// The stroke font's units: 10 to the em, baseline 7 units below the top of a capital.
constexpr float kStrokeUnit = 0.1f;
constexpr float kStrokeBaseline = 7.0f;

struct Box {
  glm::vec2 lo, hi;
};

// Signed distance (negative inside) to a box.
float BoxDistance(glm::vec2 p, const Box& b) {
  glm::vec2 c = 0.5f * (b.lo + b.hi), half = 0.5f * (b.hi - b.lo);
  glm::vec2 q = glm::abs(p - c) - half;
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}

// The stroke font's segments of one character, as boxes in em units, y up from the baseline.
int StrokeBoxes(uint32_t codepoint, Box* out, int max_boxes) {
  if (codepoint < 33 || codepoint > 126) return 0;
  char text[2] = {static_cast<char>(codepoint), 0};
  float verts[4 * 4 * 64];  // 64 quads of 4 vertices of (x, y, z, colour)
  int quads = stb_easy_font_print(0.0f, 0.0f, text, nullptr, verts, sizeof(verts));
  int n = std::min(quads, max_boxes);
  for (int i = 0; i < n; ++i) {
    const float* q = &verts[i * 16];
    float x0 = q[0], y0 = q[1], x1 = q[8], y1 = q[9];  // vertices 0 and 2 are opposite corners
    out[i].lo = {std::min(x0, x1) * kStrokeUnit, (kStrokeBaseline - std::max(y0, y1)) * kStrokeUnit};
    out[i].hi = {std::max(x0, x1) * kStrokeUnit, (kStrokeBaseline - std::min(y0, y1)) * kStrokeUnit};
  }
  return n;
}

// The missing-glyph box: a hollow rectangle, em units.
constexpr float kBoxAdvance = 0.66f;
const Box kBoxOuter{{0.08f, 0.0f}, {0.58f, 0.72f}};
constexpr float kBoxStroke = 0.07f;

float MissingBoxDistance(glm::vec2 p) {
  Box inner{kBoxOuter.lo + glm::vec2(kBoxStroke), kBoxOuter.hi - glm::vec2(kBoxStroke)};
  return std::max(BoxDistance(p, kBoxOuter), -BoxDistance(p, inner));
}

// Sets a glyph's quad from the box of its shape (em), with the distance-field padding, aligned
// to whole pixels of the distance field.
void QuadFromShape(GlyphInfo& g, glm::vec2 lo, glm::vec2 hi) {
  const float pad = static_cast<float>(Font::kSdfPadding) / Font::kSdfEm;
  glm::vec2 plo = glm::floor((lo - pad) * Font::kSdfEm) / Font::kSdfEm;
  glm::vec2 phi = glm::ceil((hi + pad) * Font::kSdfEm) / Font::kSdfEm;
  g.lo = plo;
  g.hi = phi;
  g.has_shape = true;
}

uint8_t DistanceByte(float distance_px) {
  float v = 128.0f - distance_px * (128.0f / static_cast<float>(Font::kSdfPadding));
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

std::string FamilyName(const stbtt_fontinfo& info, const std::string& fallback) {
  int len = 0;
  const char* s = stbtt_GetFontNameString(&info, &len, STBTT_PLATFORM_ID_MICROSOFT, STBTT_MS_EID_UNICODE_BMP,
                                          STBTT_MS_LANG_ENGLISH, 1);
  std::string out;
  if (s != nullptr)
    for (int i = 0; i + 1 < len; i += 2) {  // UTF-16 big-endian; keep the ASCII
      unsigned c = (static_cast<unsigned char>(s[i]) << 8) | static_cast<unsigned char>(s[i + 1]);
      if (c >= 32 && c < 127) out.push_back(static_cast<char>(c));
    }
  return out.empty() ? fallback : out;
}

}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& path, int face_index, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open '" + path + "'";
    return nullptr;
  }
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 12) {
    error = "'" + path + "' is not a font file (" + std::to_string(data.size()) + " bytes)";
    return nullptr;
  }
  int offset = stbtt_GetFontOffsetForIndex(data.data(), face_index);
  auto info = std::make_unique<stbtt_fontinfo>();
  if (offset < 0 || !stbtt_InitFont(info.get(), data.data(), offset)) {
    error = "'" + path + "' is not a TrueType or OpenType font stb_truetype can read";
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  f->file_ = path;
  f->data_ = std::move(data);
  // stbtt_fontinfo points into the data; the vector's buffer did not move with the move above.
  f->info_ = std::move(info);
  f->em_scale_ = stbtt_ScaleForMappingEmToPixels(f->info_.get(), 1.0f);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(f->info_.get(), &asc, &desc, &gap);
  f->ascent_ = static_cast<float>(asc) * f->em_scale_;
  f->descent_ = static_cast<float>(desc) * f->em_scale_;
  f->line_gap_ = static_cast<float>(gap) * f->em_scale_;
  std::string stem = path.substr(path.find_last_of('/') + 1);
  f->name_ = FamilyName(*f->info_, stem);
  return f;
}

std::shared_ptr<Font> Font::BuiltIn() {
  std::shared_ptr<Font> f(new Font());
  f->builtin_ = true;
  f->name_ = "built-in stroke font";
  f->ascent_ = 0.9f;
  f->descent_ = -0.3f;
  f->line_gap_ = 0.0f;
  return f;
}

int Font::FindGlyph(uint32_t codepoint) const {
  int g = kMissingGlyph;
  if (builtin_) {
    if (codepoint >= 32 && codepoint <= 126) g = static_cast<int>(codepoint);
  } else if (int found = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint)); found != 0) {
    g = found;
  }
  if (g == kMissingGlyph && fallback_) {
    int f = fallback_->FindGlyph(codepoint);
    if (f != kMissingGlyph && f < kFallbackGlyphBase) return kFallbackGlyphBase + f;
  }
  return g;
}

bool Font::HasPostScriptOutlines() const { return info_ && info_->cff.size > 0; }

void Font::SetFallback(std::shared_ptr<Font> fallback) {
  if (fallback.get() == this) fallback.reset();
  fallback_ = std::move(fallback);
}

void Font::MeasureBox(GlyphInfo& g) const {
  g.advance = kBoxAdvance;
  QuadFromShape(g, kBoxOuter.lo, kBoxOuter.hi);
}

void Font::MeasureBuiltIn(uint32_t codepoint, GlyphInfo& g) const {
  g.advance = static_cast<float>(stb_easy_font_charinfo[codepoint - 32].advance & 15) * kStrokeUnit;
  Box boxes[64];
  int n = StrokeBoxes(codepoint, boxes, 64);
  if (n == 0) return;
  glm::vec2 lo = boxes[0].lo, hi = boxes[0].hi;
  for (int i = 1; i < n; ++i) {
    lo = glm::min(lo, boxes[i].lo);
    hi = glm::max(hi, boxes[i].hi);
  }
  QuadFromShape(g, lo, hi);
}

GlyphInfo& Font::Glyph(int glyph) {
  auto it = glyphs_.find(glyph);
  if (it != glyphs_.end()) return it->second;
  GlyphInfo g;
  g.glyph = glyph;
  if (glyph >= kFallbackGlyphBase && fallback_) {
    // The fallback's measures (em units, so they fit any font); drawn by the fallback.
    g = fallback_->Glyph(glyph - kFallbackGlyphBase);
    g.glyph = glyph;
    g.rastered = false;
    g.slot = {};
  } else if (glyph == kMissingGlyph) {
    MeasureBox(g);
  } else if (builtin_) {
    MeasureBuiltIn(static_cast<uint32_t>(glyph), g);
  } else {
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &adv, &lsb);
    g.advance = static_cast<float>(adv) * em_scale_;
    float scale = em_scale_ * kSdfEm;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info_.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
    if (x0 != x1 && y0 != y1 && !stbtt_IsGlyphEmpty(info_.get(), glyph)) {
      // The box the distance field will have: stb_truetype pads the bitmap box on every side.
      const int p = kSdfPadding;
      int w = x1 - x0 + 2 * p, h = y1 - y0 + 2 * p;
      g.lo = {static_cast<float>(x0 - p) / kSdfEm, -static_cast<float>(y0 - p + h) / kSdfEm};
      g.hi = {static_cast<float>(x0 - p + w) / kSdfEm, -static_cast<float>(y0 - p) / kSdfEm};
      g.has_shape = true;
    }
  }
  return glyphs_.emplace(glyph, g).first->second;
}

float Font::Kerning(int left, int right) const {
  if (builtin_ || left == kMissingGlyph || right == kMissingGlyph) return 0.0f;
  if (left >= kFallbackGlyphBase || right >= kFallbackGlyphBase) return 0.0f;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left, right)) * em_scale_;
}

bool Font::Rasterize(GlyphInfo& g, GlyphAtlas& atlas) {
  if (!g.has_shape) return false;
  if (g.rastered) return g.slot.w > 0;
  g.rastered = true;
  if (g.glyph >= kFallbackGlyphBase) {
    if (!fallback_) return false;
    GlyphInfo& f = fallback_->Glyph(g.glyph - kFallbackGlyphBase);
    if (!fallback_->Rasterize(f, atlas)) return false;
    g.lo = f.lo;
    g.hi = f.hi;
    g.slot = f.slot;
    return g.slot.w > 0;
  }
  int w = static_cast<int>(std::lround((g.hi.x - g.lo.x) * kSdfEm));
  int h = static_cast<int>(std::lround((g.hi.y - g.lo.y) * kSdfEm));
  const uint8_t* pixels = nullptr;
  unsigned char* sdf = nullptr;
  if (!builtin_ && g.glyph != kMissingGlyph) {
    int xoff = 0, yoff = 0;
    sdf = stbtt_GetGlyphSDF(info_.get(), em_scale_ * kSdfEm, g.glyph, kSdfPadding, 128,
                            128.0f / static_cast<float>(kSdfPadding), &w, &h, &xoff, &yoff);
    if (sdf == nullptr) return false;
    pixels = sdf;
    // The field's own box (it should be the measured one; take it to be exact).
    g.lo = {static_cast<float>(xoff) / kSdfEm, -static_cast<float>(yoff + h) / kSdfEm};
    g.hi = {static_cast<float>(xoff + w) / kSdfEm, -static_cast<float>(yoff) / kSdfEm};
  } else {
    // Distance fields of the box or of the stroke font's segments, computed directly.
    Box boxes[64];
    int n = g.glyph == kMissingGlyph ? 0 : StrokeBoxes(static_cast<uint32_t>(g.glyph), boxes, 64);
    scratch_.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Row 0 is the top of the quad.
        glm::vec2 p(g.lo.x + (static_cast<float>(x) + 0.5f) / kSdfEm, g.hi.y - (static_cast<float>(y) + 0.5f) / kSdfEm);
        float d;
        if (g.glyph == kMissingGlyph) {
          d = MissingBoxDistance(p);
        } else {
          d = 1e9f;
          for (int i = 0; i < n; ++i) d = std::min(d, BoxDistance(p, boxes[i]));
        }
        scratch_[static_cast<size_t>(y) * w + x] = DistanceByte(d * kSdfEm);
      }
    pixels = scratch_.data();
  }
  GlyphAtlas::Slot slot;
  bool ok = atlas.Allocate(w, h, slot);
  if (ok) {
    atlas.Write(slot, pixels, w);
    g.slot = slot;
  }
  if (sdf != nullptr) stbtt_FreeSDF(sdf, nullptr);
  return ok;
}

void Font::ForgetRasters() {
  for (auto& [index, g] : glyphs_) {
    g.rastered = false;
    g.slot = {};
  }
}

}  // namespace platform::ui
