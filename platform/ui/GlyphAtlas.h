#pragma once
// One texture of glyph distance fields shared by every font, so text draws in few batches. Glyphs
// are packed on shelves; a full atlas doubles (keeping every glyph where it was, so cached
// layouts stay valid) up to kMaxSize. The pixels live here, on the CPU; the drawing side uploads
// the rows that changed. Rows are stored top-down, as the rasteriser writes them.
#include <cstdint>
#include <vector>

namespace platform::ui {

class GlyphAtlas {
 public:
  static constexpr int kInitialSize = 512;
  static constexpr int kMaxSize = 4096;

  struct Slot {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
  };

  GlyphAtlas();
  // A free w x h area (with a one-pixel gutter around it); false when even the largest atlas is
  // full.
  bool Allocate(int w, int h, Slot& out);
  // Copies `src` (w x h bytes, `stride` bytes a row) into the slot.
  void Write(const Slot& slot, const uint8_t* src, int stride);

  int Size() const { return size_; }
  const uint8_t* Pixels() const { return pixels_.data(); }
  // Bumps on every change; the drawing side compares it with what it uploaded.
  uint64_t Version() const { return version_; }
  // Bumps when the atlas grew (the whole texture must be made again).
  uint64_t SizeVersion() const { return size_version_; }
  // Rows changed since the last ClearDirty (an empty range when none).
  int DirtyBegin() const { return dirty_begin_; }
  int DirtyEnd() const { return dirty_end_; }
  void ClearDirty();
  // Forgets every glyph (tests; fonts must forget their slots too).
  void Reset();

 private:
  void Grow();
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;
  };
  int size_ = kInitialSize;
  std::vector<uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  uint64_t version_ = 1;
  uint64_t size_version_ = 1;
  int dirty_begin_ = 0;
  int dirty_end_ = 0;
};

}  // namespace platform::ui
