// The drawing layer: a software framebuffer of the window's size.
//
// Pictures: after beginPicture() the draws are recorded, not drawn, until the
// pixels are read or taken for the window; then only the 32 x 32 blocks whose
// draws differ from those of the picture drawn before are drawn again, each
// on black with its draws in order, which gives the very pixels of drawing the
// whole picture on a cleared framebuffer. Every block whose pixels changed is
// noted for the window (takeChangedRects), whichever way it was drawn.
//
// Promises: everything is clipped to the framebuffer, and a draw that lies wholly
// outside it returns after a few comparisons, whatever its position (also far
// beyond the range of int). Positions are window pixels as 32-bit floats and are
// rounded down to whole pixels. The scale multiplies the size of what is drawn
// (an image's width and height, a line's extent from its first end point) and
// never moves the position.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/picture_reuse.h"

namespace murro {

template <class T>
struct CacheLineAllocator {
  using value_type = T;
  CacheLineAllocator() = default;
  template <class U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(64))); }
  void deallocate(T* p, size_t) { ::operator delete(p, std::align_val_t(64)); }
  template <class U>
  bool operator==(const CacheLineAllocator<U>&) const { return true; }
  template <class U>
  bool operator!=(const CacheLineAllocator<U>&) const { return false; }
};

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class Canvas {
 public:
  // A framebuffer of its own.
  Canvas(int width, int height);
  // Draws into `pixels`: width x height pixels, row by row, which must outlive
  // the canvas (a window's own surface). What they hold at first counts as
  // cleared.
  Canvas(int width, int height, uint32_t* pixels);
  Canvas(Canvas&&) = default;
  Canvas& operator=(Canvas&&) = default;

  int width() const { return width_; }
  int height() const { return height_; }
  // The framebuffer, row by row. Valid until the next draw or clear.
  const uint32_t* pixels() const {
    settle();
    return px_;
  }
  uint32_t pixel(int x, int y) const {
    settle();
    return px_[size_t(y) * size_t(width_) + size_t(x)];
  }
  // A copy of the whole framebuffer, row by row.
  std::vector<uint32_t> snapshot() const {
    settle();
    std::vector<uint32_t> copy(size_t(width_) * size_t(height_));
    if (!copy.empty()) std::memcpy(copy.data(), px_, copy.size() * sizeof(uint32_t));
    return copy;
  }

  // Makes the framebuffer opaque black. The black is written lazily, block by
  // block, only where a later draw does not cover the block with opaque pixels
  // first or where pixels are read.
  void clear();
  // Clears for a picture drawn whole before it is shown: the draws from here
  // on are recorded, and the picture is drawn (only where it differs from the
  // one shown) when the pixels are read or taken. Every image drawn must stay
  // alive and unchanged until then. Off (setReusePictures(false)), this is clear().
  void beginPicture();
  void setReusePictures(bool on) { reusePictures_ = on; }
  void setScale(float sx, float sy);

  // Top-left corner at (x, y). A pixel with alpha >= 128 replaces what is under
  // it; any other pixel is skipped. No blending, no smoothing (nearest pixel).
  // The framebuffer stays opaque: a drawn pixel keeps its colour, alpha 0xFF.
  void drawImage(const Image& image, float x, float y) {
    if (scaleX_ == 1.0f && scaleY_ == 1.0f) {
      // Off-framebuffer draws (and NaN) end here, after four comparisons.
      if (!runMeets(x, image.width, width_) || !runMeets(y, image.height, height_) || image.width <= 0 ||
          image.height <= 0)
        return;
      if (recording_) {
        recordUnscaled(image, x, y);
      } else {
        drawAt(image, x, y, image.width, image.height);
      }
    } else {
      drawScaledImage(image, x, y);
    }
  }

  // White lines along a row or a column, from the first end point's pixel
  // towards the second's, which is drawn only when `drawEndPixel` is set. The
  // scale stretches the extent from the first end point.
  void drawHorizontalLine(float x1, float x2, float y, bool drawEndPixel);
  void drawVerticalLine(float x, float y1, float y2, bool drawEndPixel);

  // White text in the built-in font, top-left corner at (x, y). Characters
  // outside printable ASCII are drawn as '?'.
  void drawText(float x, float y, const std::string& text);

  // The pixels that changed since the last call, as rectangles on the block
  // grid (the picture drawn first); `out` is replaced.
  void takeChangedRects(std::vector<PixelRect>& out);

 private:
  static constexpr int kBlockShift = PictureReuse::kBlockShift;  // pending-black blocks of 32 x 32 pixels
  static constexpr int kBlock = PictureReuse::kBlock;

  // Whether a run of `size` whole pixels starting at floor(p) meets [0, limit),
  // decided without rounding p: floor(p) < limit iff p < limit, and
  // floor(p) + size > 0 iff p >= 1 - size, as limit and size are whole numbers.
  static bool runMeets(double p, double size, int limit) { return p < limit && p >= 1 - size; }

  // Where an image drawn over dw x dh pixels with its top-left corner at
  // (ox, oy) = (floor(x), floor(y)) lands: the framebuffer pixels it meets.
  struct Placement {
    double ox, oy, dw, dh;
    PixelRect at;
  };
  // False when the image meets no pixel, or its pixels do not fill its size.
  bool place(const Image& image, float x, float y, double dw, double dh, Placement& p) const;

  // Records an unscaled image that meets the framebuffer, as drawAt would: here
  // x lies in [1 - width, framebuffer width), so its floor is an int.
  void recordUnscaled(const Image& image, float x, float y) {
    if (image.pixels.size() < size_t(image.width) * size_t(image.height)) return;
    const int ox = int(x) - (float(int(x)) > x), oy = int(y) - (float(int(y)) > y);
    const int64_t ex = int64_t(ox) + image.width, ey = int64_t(oy) + image.height;
    picture_.add(&image, ox, oy, image.width, image.height, ox > 0 ? ox : 0, oy > 0 ? oy : 0,
                 ex < width_ ? int(ex) : width_, ey < height_ ? int(ey) : height_);
  }
  // The caller has checked that the image meets the framebuffer.
  void drawAt(const Image& image, float x, float y, double dw, double dh);
  void drawScaledImage(const Image& image, float x, float y);
  // Writes the pixels of `p.at` (within the framebuffer) of an image placed by `p`.
  void drawPlaced(const Image& image, const Placement& p) const;
  void drawUnscaled(const Image& image, const Placement& p) const;
  void drawScaled(const Image& image, const Placement& p) const;
  void drawLine(const PixelRect& r);
  void fillWhite(const PixelRect& r) const;

  // Immediate draws: the blocks `r` meets change, and no longer show a recorded picture.
  void touch(const PixelRect& r);
  void markChanged(const PixelRect& r) const;
  // Draws the recorded picture where it differs from the pixels, and ends the recording.
  void drawRecordedPicture() const;
  void drawBlockAlone(int bx, int by) const;

  // Writes the black still owed to every block, and any recorded picture, before pixels are read.
  void settle() const {
    if (recording_) drawRecordedPicture();
    if (pendingBlocks_ != 0) fillAllPending();
  }
  void fillAllPending() const;
  // Before an image draw that writes into pixels [x0, x1) x [y0, y1) (clipped,
  // not empty): the pending blocks it meets are filled black, except those it
  // overwrites in full (`opaque`: every pixel of the rectangle is written).
  // True when every block met was pending and lies inside the rectangle: the
  // draw then writes the whole rectangle itself, black where it skips a pixel.
  bool prepareImageRect(int x0, int y0, int x1, int y1, bool opaque) const {
    return pendingBlocks_ != 0 && prepareBlocks(x0, y0, x1, y1, opaque, true);
  }
  // Before any other draw into [x0, x1) x [y0, y1): the pending blocks it meets are filled black.
  void settleRect(int x0, int y0, int x1, int y1) const {
    if (pendingBlocks_ != 0) prepareBlocks(x0, y0, x1, y1, false, false);
  }
  // `mayLeaveBlack`: the caller can take a true answer as above; otherwise
  // every block met ends up filled or, for `opaque`, overwritten in full.
  bool prepareBlocks(int x0, int y0, int x1, int y1, bool opaque, bool mayLeaveBlack) const;
  void fillBlock(int bx, int by) const;

  int width_;
  int height_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  // The framebuffer: `own_` or memory given. Aligned to cache lines: a row of
  // 32 pixels on the block grid then spans two lines, not three.
  std::vector<uint32_t, CacheLineAllocator<uint32_t>> own_;
  uint32_t* px_;
  int blocksX_ = 0;
  int blocksY_ = 0;
  // Mutable: reading pixels writes the black a clear left pending and draws a recorded picture.
  // One flag per block, row by row: the block is black, not yet written.
  mutable std::vector<uint8_t> pending_;
  mutable size_t pendingBlocks_ = 0;
  // One flag per block: its pixels changed since the last takeChangedRects().
  mutable std::vector<uint8_t> changed_;
  mutable PictureReuse picture_;
  mutable bool recording_ = false;
  bool reusePictures_ = true;
  mutable std::vector<uint8_t> redraw_;  // per block: to draw from the recorded picture
};

}  // namespace murro
