/*
 * Packs rectangles into a square one-byte-per-pixel image, in rows of similar height. A caller
 * gets a slot from Allocate and then passes it to Write, which copies the pixels and widens the
 * range of dirty rows. When nothing fits, Allocate doubles the image and tries again.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace platform::ui {

GlyphAtlas::GlyphAtlas() { Reset(); }

void GlyphAtlas::Reset() {
  size_ = kInitialSize;
  pixels_.assign(static_cast<size_t>(size_) * size_, 0);
  shelves_.clear();
  ++version_;
  ++size_version_;
  dirty_begin_ = 0;
  dirty_end_ = size_;
}

void GlyphAtlas::ClearDirty() { dirty_begin_ = dirty_end_ = 0; }

// Rows are copied one by one because the stride changes: row 1 moves from byte 512 to byte 1024 on
// the first growth. Slots keep their pixel positions, and existing shelves gain room on the right.
void GlyphAtlas::Grow() {
  int old = size_;
  size_ = old * 2;
  std::vector<uint8_t> next(static_cast<size_t>(size_) * size_, 0);
  for (int y = 0; y < old; ++y)
    std::memcpy(&next[static_cast<size_t>(y) * size_], &pixels_[static_cast<size_t>(y) * old],
                static_cast<size_t>(old));
  pixels_.swap(next);
  ++version_;
  ++size_version_;
  dirty_begin_ = 0;
  dirty_end_ = size_;
}

bool GlyphAtlas::Allocate(int w, int h, Slot& out) {
  const int gw = w + 2, gh = h + 2;  // gutter against bleeding under linear filtering
  for (;;) {
    if (gw > size_ || gh > size_) {
      if (size_ >= kMaxSize) return false;
      Grow();
      continue;
    }
    // The lowest shelf that fits: tall enough and not much taller, with room to its right.
    Shelf* best = nullptr;
    // The height limit keeps small glyphs from wasting tall shelves: a gh of 40 accepts heights
    // from 40 to 62.
    for (Shelf& s : shelves_)
      if (s.height >= gh && s.height <= gh + gh / 2 + 2 && s.x + gw <= size_ && (!best || s.height < best->height))
        best = &s;
    if (!best) {
      // Shelves are stacked without gaps in order of creation, so the last one marks where free
      // rows begin.
      int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
      if (top + gh <= size_) {
        shelves_.push_back({top, gh, 0});
        best = &shelves_.back();
      }
    }
    if (best) {
      out = {best->x + 1, best->y + 1, w, h};
      best->x += gw;
      return true;
    }
    if (size_ >= kMaxSize) return false;
    Grow();
  }
}

void GlyphAtlas::Write(const Slot& slot, const uint8_t* src, int stride) {
  for (int row = 0; row < slot.h; ++row)
    std::memcpy(&pixels_[static_cast<size_t>(slot.y + row) * size_ + slot.x], src + static_cast<size_t>(row) * stride,
                static_cast<size_t>(slot.w));
  ++version_;
  // An empty range is replaced, not merged, since its 0 would stretch the dirty rows up to the
  // top.
  if (dirty_begin_ == dirty_end_) {
    dirty_begin_ = slot.y;
    dirty_end_ = slot.y + slot.h;
  } else {
    dirty_begin_ = std::min(dirty_begin_, slot.y);
    dirty_end_ = std::max(dirty_end_, slot.y + slot.h);
  }
}

}  // namespace platform::ui
