// What a picture is drawn from, 32 x 32 block by block: the draws that meet
// each block, in the order they were made.
//
// Every picture starts black, and what a draw writes into a block depends only
// on the draw (which image pixels, where, at which size; or which line), so two
// pictures whose draws meeting a block are the same have the same pixels there.
// A canvas drawing a new picture therefore redraws only the blocks whose draws
// differ from those of the picture it shows, and sends the window only those.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace murro {

// The pixels [x0, x1) x [y0, y1).
struct PixelRect {
  int x0, y0, x1, y1;
  bool operator==(const PixelRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

// One draw of a picture.
struct RecordedDraw {
  const Image* image;  // nullptr: a white line, every pixel of `covers`
  uint64_t identity;   // the image's, taken when drawn (the image may be gone when compared)
  double ox, oy;       // where the image's top-left corner lands, in whole pixels
  double dw, dh;       // the size it is drawn at
  PixelRect covers;    // the pixels it may write (within the canvas)

  // Whether the two write the same pixels: the same line, or the same image
  // pixels (by identity; an image without one is never the same) at the same
  // place and size.
  bool sameAs(const RecordedDraw& o) const {
    if ((image == nullptr) != (o.image == nullptr) || !(covers == o.covers)) return false;
    return image == nullptr ||
           (identity != 0 && identity == o.identity && ox == o.ox && oy == o.oy && dw == o.dw && dh == o.dh);
  }
};

class PictureReuse {
 public:
  static constexpr int kBlockShift = 5;
  static constexpr int kBlock = 1 << kBlockShift;

  PictureReuse(int width, int height);

  // Sets to `value` the flags (one per block, row by row, `blocksX` to a row)
  // of every block that `r` (not empty) meets.
  static void setBlockFlags(std::vector<uint8_t>& flags, int blocksX, const PixelRect& r, uint8_t value) {
    const int bx0 = r.x0 >> kBlockShift, bx1 = (r.x1 - 1) >> kBlockShift;
    const int by0 = r.y0 >> kBlockShift, by1 = (r.y1 - 1) >> kBlockShift;
    uint8_t* row = flags.data() + size_t(by0) * size_t(blocksX);
    if (bx0 == bx1 && by0 == by1) {  // most draws
      row[bx0] = value;
      return;
    }
    for (int by = by0; by <= by1; ++by, row += blocksX)
      for (int bx = bx0; bx <= bx1; ++bx) row[bx] = value;
  }

  PixelRect blockRect(int bx, int by) const {
    const int x0 = bx << kBlockShift, y0 = by << kBlockShift;
    return {x0, y0, x0 + kBlock < width_ ? x0 + kBlock : width_, y0 + kBlock < height_ ? y0 + kBlock : height_};
  }

  // A new picture: nothing recorded yet.
  void begin();
  // Records a draw of `image` (nullptr: a white line); `covers` must lie within
  // the canvas and hold a pixel.
  void add(const Image* image, double ox, double oy, double dw, double dh, int x0, int y0, int x1, int y1) {
    std::vector<RecordedDraw>& draws = recorded_.draws;
    if (__builtin_expect(draws.size() == draws.capacity(), 0)) draws.reserve(2 * draws.size() + 1024);
    draws.push_back({image, image ? image->identity : 0, ox, oy, dw, dh, {x0, y0, x1, y1}});
  }
  // Ends the recording: flags the blocks to draw again, one flag per block row
  // by row (those whose draws differ from the shown picture's, or whose pixels
  // do not show it), gives their number, and makes the recorded picture the
  // shown one. The draws of the flagged blocks are then walked with
  // forEachDraw / onlyDraw until the next begin().
  size_t finish(std::vector<uint8_t>& redraw);
  // The blocks flagged by finish() have been drawn from the shown picture.
  void drawn(const std::vector<uint8_t>& redraw);
  // The pixels of the blocks that `r` meets were written by something else.
  void forget(const PixelRect& r);
  void forgetAll();

  template <class F>
  void forEachDraw(uint32_t block, F&& f) const {
    for (uint32_t e = shown_.head[block]; e != kNone; e = shown_.entries[e].next) f(shown_.draws[shown_.entries[e].draw]);
  }
  // The one draw that meets the block, or nullptr when it has none or several.
  const RecordedDraw* onlyDraw(uint32_t block) const {
    const uint32_t e = shown_.head[block];
    return e != kNone && shown_.entries[e].next == kNone ? &shown_.draws[shown_.entries[e].draw] : nullptr;
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Entry {
    uint32_t draw;
    uint32_t next;  // the block's next entry, or kNone
  };
  // One picture's draws, in order, and per block the list of those that meet
  // it: listed only for the blocks that finish() had to look at, as most
  // pictures share most blocks with the one before.
  struct Record {
    std::vector<RecordedDraw> draws;
    std::vector<Entry> entries;
    std::vector<uint32_t> head, tail;  // per listed block: first and last entry
    std::vector<uint8_t> listed;       // per block
    explicit Record(size_t blocks) : head(blocks, kNone), tail(blocks, kNone), listed(blocks, 0) {}
  };
  bool sameBlock(uint32_t block) const;
  // Lists, in `record`, the draws of every flagged block not listed yet.
  void listBlocks(Record& record, const std::vector<uint8_t>& flags);
  static void addToBlock(Record& record, uint32_t block, uint32_t draw, bool hidesEarlierDraws);

  int blocksX_, blocksY_, width_, height_;
  Record recorded_, shown_;
  // Per block: its pixels are those that the shown picture's draws give.
  std::vector<uint8_t> known_;
  std::vector<uint8_t> mayDiffer_;  // per block, while finishing: its draws may differ
  std::vector<uint8_t> toList_;     // per block, while listing
};

}  // namespace murro
