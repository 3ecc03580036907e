#include "platform/picture_reuse.h"

#include <algorithm>

namespace murro {

PictureReuse::PictureReuse(int width, int height)
    : blocksX_((std::max(width, 0) + kBlock - 1) >> kBlockShift),
      blocksY_((std::max(height, 0) + kBlock - 1) >> kBlockShift),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      recorded_(size_t(blocksX_) * size_t(blocksY_)),
      shown_(size_t(blocksX_) * size_t(blocksY_)),
      known_(size_t(blocksX_) * size_t(blocksY_), 0) {}

void PictureReuse::begin() {
  recorded_.draws.clear();
  recorded_.entries.clear();
  std::fill(recorded_.listed.begin(), recorded_.listed.end(), uint8_t(0));
}

void PictureReuse::listBlocks(Record& record, const std::vector<uint8_t>& flags) {
  toList_.assign(flags.size(), 0);
  bool any = false;
  for (size_t block = 0; block < flags.size(); ++block)
    if (flags[block] && !record.listed[block]) {
      toList_[block] = record.listed[block] = 1;
      record.head[block] = record.tail[block] = kNone;
      any = true;
    }
  if (!any) return;
  for (uint32_t d = 0; d < uint32_t(record.draws.size()); ++d) {
    const RecordedDraw& draw = record.draws[d];
    const PixelRect& r = draw.covers;
    const int bx0 = r.x0 >> kBlockShift, bx1 = (r.x1 - 1) >> kBlockShift;
    const int by0 = r.y0 >> kBlockShift, by1 = (r.y1 - 1) >> kBlockShift;
    // Most draws meet one block, most blocks are not listed: a quick look first.
    if (bx0 == bx1 && by0 == by1 && !toList_[uint32_t(by0) * uint32_t(blocksX_) + uint32_t(bx0)]) continue;
    const bool opaque = draw.image && draw.image->fullyOpaque;
    for (int by = by0; by <= by1; ++by)
      for (int bx = bx0; bx <= bx1; ++bx) {
        const uint32_t block = uint32_t(by) * uint32_t(blocksX_) + uint32_t(bx);
        if (!toList_[block]) continue;
        // An opaque image over the whole block hides every earlier draw there:
        // they are dropped, so that a picture differing only under it reuses the block.
        const PixelRect b = blockRect(bx, by);
        const bool hides = opaque && r.x0 <= b.x0 && r.y0 <= b.y0 && r.x1 >= b.x1 && r.y1 >= b.y1;
        addToBlock(record, block, d, hides);
      }
  }
}

void PictureReuse::addToBlock(Record& record, uint32_t block, uint32_t draw, bool hidesEarlierDraws) {
  const uint32_t entry = uint32_t(record.entries.size());
  record.entries.push_back({draw, kNone});
  if (hidesEarlierDraws || record.tail[block] == kNone) {
    record.head[block] = entry;
  } else {
    record.entries[record.tail[block]].next = entry;
  }
  record.tail[block] = entry;
}

bool PictureReuse::sameBlock(uint32_t block) const {
  uint32_t a = recorded_.head[block], b = shown_.head[block];
  for (; a != kNone && b != kNone; a = recorded_.entries[a].next, b = shown_.entries[b].next)
    if (!recorded_.draws[recorded_.entries[a].draw].sameAs(shown_.draws[shown_.entries[b].draw])) return false;
  return a == kNone && b == kNone;
}

size_t PictureReuse::finish(std::vector<uint8_t>& redraw) {
  // The draws that both pictures begin with, and those they end with, are the
  // same: a block that no other draw meets, in either picture, has the same
  // draws in both. Only the blocks that the draws between meet are compared.
  const std::vector<RecordedDraw>& now = recorded_.draws;
  const std::vector<RecordedDraw>& before = shown_.draws;
  const size_t shorter = std::min(now.size(), before.size());
  size_t first = 0;
  while (first < shorter && now[first].sameAs(before[first])) ++first;
  size_t last = 0;  // how many at the end
  while (last < shorter - first && now[now.size() - 1 - last].sameAs(before[before.size() - 1 - last])) ++last;
  mayDiffer_.assign(known_.size(), 0);
  for (size_t i = first; i < now.size() - last; ++i) setBlockFlags(mayDiffer_, blocksX_, now[i].covers, 1);
  for (size_t i = first; i < before.size() - last; ++i) setBlockFlags(mayDiffer_, blocksX_, before[i].covers, 1);
  // A block whose pixels do not show the picture before is drawn again anyway.
  for (size_t block = 0; block < known_.size(); ++block) mayDiffer_[block] |= uint8_t(!known_[block]);

  listBlocks(recorded_, mayDiffer_);
  listBlocks(shown_, mayDiffer_);
  redraw.assign(known_.size(), 0);
  size_t count = 0;
  for (uint32_t block = 0; block < uint32_t(known_.size()); ++block)
    if (mayDiffer_[block] && (!known_[block] || !sameBlock(block))) {
      redraw[block] = 1;
      ++count;
    }
  std::swap(recorded_, shown_);
  return count;
}

void PictureReuse::drawn(const std::vector<uint8_t>& redraw) {
  for (size_t block = 0; block < known_.size(); ++block) known_[block] |= redraw[block];
}

void PictureReuse::forget(const PixelRect& r) { setBlockFlags(known_, blocksX_, r, 0); }

void PictureReuse::forgetAll() { std::fill(known_.begin(), known_.end(), uint8_t(0)); }

}  // namespace murro
