#include "platform/picture_reuse.h"

#include <algorithm>

namespace murro {

PictureReuse::PictureReuse(int width, int height)
    : blocksX_((std::max(width, 0) + kBlock - 1) >> kBlockShift),
      blocksY_((std::max(height, 0) + kBlock - 1) >> kBlockShift),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      known_(size_t(blocksX_) * size_t(blocksY_), 0) {
  recorded_.reset(known_.size());
  shown_.reset(known_.size());
}

void PictureReuse::Record::reset(size_t blocks) {
  draws.clear();
  entries.clear();
  head.assign(blocks, kNone);
  tail.assign(blocks, kNone);
}

void PictureReuse::begin() { recorded_.reset(known_.size()); }

void PictureReuse::add(const Image* image, double ox, double oy, double dw, double dh, int x0, int y0, int x1,
                       int y1) {
  const uint32_t index = uint32_t(recorded_.draws.size());
  recorded_.draws.push_back({image, image ? image->identity : 0, ox, oy, dw, dh, {x0, y0, x1, y1}});
  const bool opaque = image && image->fullyOpaque;
  const int bx0 = x0 >> kBlockShift, bx1 = (x1 - 1) >> kBlockShift;
  const int by0 = y0 >> kBlockShift, by1 = (y1 - 1) >> kBlockShift;
  for (int by = by0; by <= by1; ++by)
    for (int bx = bx0; bx <= bx1; ++bx) {
      // An opaque image over the whole block hides every earlier draw there:
      // they are dropped, so that a picture differing only under it reuses the block.
      const PixelRect block = blockRect(bx, by);
      const bool hides = opaque && x0 <= block.x0 && y0 <= block.y0 && x1 >= block.x1 && y1 >= block.y1;
      addToBlock(uint32_t(by) * uint32_t(blocksX_) + uint32_t(bx), index, hides);
    }
}

void PictureReuse::addToBlock(uint32_t block, uint32_t draw, bool hidesEarlierDraws) {
  const uint32_t entry = uint32_t(recorded_.entries.size());
  recorded_.entries.push_back({draw, kNone});
  if (hidesEarlierDraws || recorded_.tail[block] == kNone) {
    recorded_.head[block] = entry;
  } else {
    recorded_.entries[recorded_.tail[block]].next = entry;
  }
  recorded_.tail[block] = entry;
}

bool PictureReuse::sameBlock(uint32_t block) const {
  uint32_t a = recorded_.head[block], b = shown_.head[block];
  for (; a != kNone && b != kNone; a = recorded_.entries[a].next, b = shown_.entries[b].next)
    if (!recorded_.draws[recorded_.entries[a].draw].sameAs(shown_.draws[shown_.entries[b].draw])) return false;
  return a == kNone && b == kNone;
}

size_t PictureReuse::finish(std::vector<uint8_t>& redraw) {
  redraw.assign(known_.size(), 0);
  size_t count = 0;
  for (uint32_t block = 0; block < uint32_t(known_.size()); ++block)
    if (!known_[block] || !sameBlock(block)) {
      redraw[block] = 1;
      ++count;
    }
  std::swap(recorded_, shown_);
  return count;
}

void PictureReuse::drawn(const std::vector<uint8_t>& redraw) {
  for (size_t block = 0; block < known_.size(); ++block) known_[block] |= redraw[block];
}

void PictureReuse::forget(const PixelRect& r) {
  const int bx0 = r.x0 >> kBlockShift, bx1 = (r.x1 - 1) >> kBlockShift;
  for (int by = r.y0 >> kBlockShift; by <= (r.y1 - 1) >> kBlockShift; ++by)
    std::fill_n(known_.begin() + by * blocksX_ + bx0, bx1 - bx0 + 1, uint8_t(0));
}

void PictureReuse::forgetAll() { std::fill(known_.begin(), known_.end(), uint8_t(0)); }

}  // namespace murro
