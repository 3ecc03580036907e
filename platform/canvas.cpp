// The software framebuffer.
//
// Every framebuffer pixel stays opaque: a drawn image pixel is stored with its
// colour kept and its alpha forced to 0xFF, so whatever shows or saves the
// framebuffer never sees partial transparency.
//
// Positions and sizes are worked out in double before anything becomes an int:
// floats can be far beyond int range (or inf, or NaN), and each draw first
// clips its extent to the framebuffer with plain comparisons, which NaN fails.
// Only values already clipped to [0, width] or [0, height] are converted.
//
// Off-framebuffer draws are rejected by a few comparisons on the raw position,
// before any rounding. Image drawing runs through row loops written in
// fixed-size chunks with no branches inside, so that the compiler vectorises
// them at -O2 too; where it can, it also builds an AVX2 copy picked at run time.
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/font.h"

namespace murro {
namespace {

constexpr uint32_t kAlphaBits = 0xFF000000u;
constexpr int kChunk = 16;  // pixels per branch-free inner loop

// Clips the run of whole pixels [origin, origin + size) to [0, limit).
// False when nothing is left, including for NaN or infinite input.
bool clipRun(double origin, double size, int limit, int& from, int& to) {
  const double end = origin + size;
  if (!(origin < limit) || !(end > 0)) return false;
  from = origin > 0 ? int(origin) : 0;
  to = end < limit ? int(end) : limit;
  return from < to;
}

// The drawn size of `length` source pixels at `scale`: length * scale rounded
// half up (what std::round gives for these values), or 0 when that is not a
// positive size (zero, negative or NaN scale). Truncation is floor for the
// non-negative values converted; from 2^52 on every double is whole already.
double scaledSize(int length, float scale) {
  const double t = double(length) * double(scale) + 0.5;
  if (!(t >= 1)) return 0;
  return t < 4503599627370496.0 ? double((long long)t) : t;
}

// Nearest source index for destination offset `offset` (pixels from the drawn
// origin) when `length` source pixels are drawn over `size` pixels: the source
// pixel under the centre of the destination pixel, floor((2*offset + 1) *
// length / (2 * size)). Clamped to the source.
int sourceIndex(double offset, int length, double size) {
  const double s = std::floor((offset + 0.5) * double(length) / size);
  if (!(s > 0)) return 0;
  if (s >= double(length - 1)) return length - 1;
  return int(s);
}

// The same source indices for consecutive destination offsets first, first+1,
// ..., stepped in exact integer arithmetic (no division per pixel). Sizes up to
// kStepLimit keep every product within int64; larger ones use sourceIndex.
constexpr double kStepLimit = double(1 << 30);

class SourceStepper {
 public:
  SourceStepper(double first, int length, double size) : length_(length), size_(size), offset_(first) {
    exact_ = size < kStepLimit && first >= 0 && first < size && length > 0;
    if (!exact_) return;
    den_ = 2 * (long long)size;
    const long long num = (2 * (long long)first + 1) * length;
    if (num <= INT32_MAX && den_ <= INT32_MAX) {  // 32-bit division is cheaper
      q_ = int32_t(num) / int32_t(den_);
      r_ = int32_t(num) % int32_t(den_);
      stepQ_ = (2 * length) / int32_t(den_);
      stepR_ = (2 * length) % int32_t(den_);
    } else {
      q_ = num / den_;
      r_ = num % den_;
      stepQ_ = (2LL * length) / den_;
      stepR_ = (2LL * length) % den_;
    }
  }

  int next() {
    if (!exact_) {
      const int s = sourceIndex(offset_, length_, size_);
      offset_ += 1;
      return s;
    }
    const long long s = q_;
    q_ += stepQ_;
    r_ += stepR_;
    if (r_ >= den_) {
      r_ -= den_;
      ++q_;
    }
    return s < length_ ? int(s) : length_ - 1;
  }

 private:
  int length_;
  double size_;
  double offset_;
  bool exact_ = false;
  long long den_ = 1, q_ = 0, r_ = 0, stepQ_ = 0, stepR_ = 0;
};

// How an image pixel lands on the framebuffer pixel under it. Drawn pixels
// (alpha >= 128, the top bit set) replace it, opaque; the others leave it.
enum class Landing {
  Opaque,     // every image pixel is drawn
  Masked,     // the image has pixels that are skipped
  OverBlack,  // as Masked, over black that was never written: dst is not read
};

template <Landing landing>
inline uint32_t landPixel(uint32_t src, uint32_t dst) {
  if constexpr (landing == Landing::Opaque) return src | kAlphaBits;
  if constexpr (landing == Landing::OverBlack) dst = kBlack;
  const uint32_t drawn = 0u - (src >> 31);  // all ones when drawn
  return ((src | kAlphaBits) & drawn) | (dst & ~drawn);
}

// One row of `n` pixels, in fixed-size chunks with no branch inside so that
// the compiler vectorises it.
template <Landing landing>
__attribute__((always_inline)) inline void blitRow(uint32_t* __restrict dst, const uint32_t* __restrict src, int n) {
  int i = 0;
  for (; i + kChunk <= n; i += kChunk) {
    for (int k = 0; k < kChunk; ++k) dst[i + k] = landPixel<landing>(src[i + k], dst[i + k]);
  }
  for (; i < n; ++i) dst[i] = landPixel<landing>(src[i], dst[i]);
}

// The row loops below are built twice on x86-64 Linux with GCC: for the
// baseline (SSE2) and for AVX2, picked once at load time by the CPU. Each call
// draws a whole image (or a slice of a scaled one), so the dispatch costs one
// indirect call per draw.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__)
#define MURRO_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MURRO_ROW_CLONES
#endif

// Lands `rows` rows of `n` pixels.
MURRO_ROW_CLONES void blitRows(Landing landing, uint32_t* __restrict dst, size_t dstStride,
                               const uint32_t* __restrict src, size_t srcStride, int n, int rows) {
  for (int row = 0; row < rows; ++row, dst += dstStride, src += srcStride) {
    switch (landing) {
      case Landing::Opaque: blitRow<Landing::Opaque>(dst, src, n); break;
      case Landing::Masked: blitRow<Landing::Masked>(dst, src, n); break;
      case Landing::OverBlack: blitRow<Landing::OverBlack>(dst, src, n); break;
    }
  }
}

// Scaled drawing of one slice: destination row r (r < rowCount, rows apart by
// dstStride) shows source row rows[r], destination column i (i < n <= kSlice)
// source column columns[i]. Each distinct source row is scaled once into a
// buffer, which then lands through the same row loop as unscaled images.
constexpr int kSlice = 256;

MURRO_ROW_CLONES void blitPicked(uint32_t* __restrict dst, size_t dstStride, const uint32_t* __restrict src,
                                 size_t srcStride, const int* __restrict columns, int n, const int* __restrict rows,
                                 int rowCount, bool opaque) {
  uint32_t scaled[kSlice];
  int shown = -1;
  for (int r = 0; r < rowCount; ++r, dst += dstStride) {
    if (rows[r] != shown) {
      shown = rows[r];
      const uint32_t* __restrict s = src + size_t(shown) * srcStride;
      int i = 0;
      for (; i + kChunk <= n; i += kChunk) {
        for (int k = 0; k < kChunk; ++k) scaled[i + k] = s[columns[i + k]];
      }
      for (; i < n; ++i) scaled[i] = s[columns[i]];
    }
    if (opaque) {
      blitRow<Landing::Opaque>(dst, scaled, n);
    } else {
      blitRow<Landing::Masked>(dst, scaled, n);
    }
  }
}

// Fills the pixels [x0, x1) of `rows` rows with opaque black.
void fillBlack(uint32_t* row, size_t stride, int x0, int x1, int rows) {
  for (int r = 0; r < rows; ++r, row += stride) std::fill(row + x0, row + x1, kBlack);
}

// The pixels [lo, hi] that a line from pixel a towards pixel b lights along its
// axis: a's always, b's only when `drawEndPixel` is set, clipped to [0, limit).
// False when none is left (also for NaN).
bool lineSpan(double a, double b, bool drawEndPixel, int limit, int& lo, int& hi) {
  double from, to;
  if (a <= b) {
    from = a;
    to = drawEndPixel ? b : b - 1;
  } else {
    from = drawEndPixel ? b : b + 1;
    to = a;
  }
  from = std::max(from, 0.0);
  to = std::min(to, double(limit - 1));
  if (!(from <= to)) return false;
  lo = int(from);
  hi = int(to);
  return true;
}

// The second end point of a line along an axis of the given scale. At scale 1
// it is taken as given, so that infinite end points still make a line (inf -
// inf would not).
double scaledEnd(double first, float second, float scale) {
  return scale == 1.0f ? double(second) : first + (double(second) - first) * double(scale);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(size_t(width_) * size_t(height_), kBlack),
      blocksX_((width_ + kBlock - 1) >> kBlockShift),
      blocksY_((height_ + kBlock - 1) >> kBlockShift),
      pending_(size_t(blocksX_) * size_t(blocksY_), 0) {}

void Canvas::clear() {
  std::fill(pending_.begin(), pending_.end(), uint8_t(1));
  pendingBlocks_ = pending_.size();
}

void Canvas::fillBlock(int bx, int by) const {
  const int x0 = bx << kBlockShift;
  const int y0 = by << kBlockShift;
  const int x1 = std::min(x0 + kBlock, width_);
  const int y1 = std::min(y0 + kBlock, height_);
  fillBlack(pixels_.data() + size_t(y0) * size_t(width_), size_t(width_), x0, x1, y1 - y0);
}

void Canvas::fillAllPending() const {
  // Row of blocks by row of blocks, each run of pending blocks as one span per pixel row.
  uint32_t* fb = pixels_.data();
  for (int by = 0; by < blocksY_; ++by) {
    uint8_t* flags = pending_.data() + size_t(by) * size_t(blocksX_);
    const int y0 = by << kBlockShift;
    const int rows = std::min(y0 + kBlock, height_) - y0;
    for (int bx = 0; bx < blocksX_;) {
      if (!flags[bx]) {
        ++bx;
        continue;
      }
      int end = bx;
      while (end < blocksX_ && flags[end]) flags[end++] = 0;
      fillBlack(fb + size_t(y0) * size_t(width_), size_t(width_), bx << kBlockShift,
                std::min(end << kBlockShift, width_), rows);
      bx = end;
    }
  }
  pendingBlocks_ = 0;
}

bool Canvas::prepareBlocks(int x0, int y0, int x1, int y1, bool opaqueCover, bool mayLeaveBlack) {
  const int bx0 = x0 >> kBlockShift, bx1 = (x1 - 1) >> kBlockShift;
  const int by0 = y0 >> kBlockShift, by1 = (y1 - 1) >> kBlockShift;
  // The common case of an image on the block grid: every block met is pending
  // and lies wholly inside the rectangle, so all of it is black to the draw.
  bool allPendingInside = mayLeaveBlack && y0 == (by0 << kBlockShift) && y1 >= std::min((by1 + 1) << kBlockShift, height_) &&
                          x0 == (bx0 << kBlockShift) && x1 >= std::min((bx1 + 1) << kBlockShift, width_);
  for (int by = by0; allPendingInside && by <= by1; ++by) {
    const uint8_t* flags = pending_.data() + size_t(by) * size_t(blocksX_);
    for (int bx = bx0; bx <= bx1; ++bx) allPendingInside &= flags[bx] != 0;
  }
  if (allPendingInside) {
    for (int by = by0; by <= by1; ++by)
      std::fill_n(pending_.data() + size_t(by) * size_t(blocksX_) + bx0, bx1 - bx0 + 1, uint8_t(0));
    pendingBlocks_ -= size_t(by1 - by0 + 1) * size_t(bx1 - bx0 + 1);
    return true;
  }
  for (int by = by0; by <= by1; ++by) {
    uint8_t* flags = pending_.data() + size_t(by) * size_t(blocksX_);
    const int top = by << kBlockShift;
    const bool rowsCovered = opaqueCover && y0 <= top && y1 >= std::min(top + kBlock, height_);
    for (int bx = bx0; bx <= bx1; ++bx) {
      if (!flags[bx]) continue;
      const int left = bx << kBlockShift;
      if (!(rowsCovered && x0 <= left && x1 >= std::min(left + kBlock, width_))) fillBlock(bx, by);
      flags[bx] = 0;
      --pendingBlocks_;
    }
  }
  return false;
}

void Canvas::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
}

bool Canvas::place(const Image& image, float x, float y, double dw, double dh, Placement& at) const {
  if (image.pixels.size() < size_t(image.width) * size_t(image.height)) return false;
  at.ox = std::floor(double(x));
  at.oy = std::floor(double(y));
  return clipRun(at.ox, dw, width_, at.x0, at.x1) && clipRun(at.oy, dh, height_, at.y0, at.y1);
}

// The caller has checked that the image meets the framebuffer.
__attribute__((noinline)) void Canvas::drawUnscaled(const Image& image, float x, float y) {
  Placement at;
  if (place(image, x, y, image.width, image.height, at)) blitUnscaled(image, at);
}

void Canvas::blitUnscaled(const Image& image, const Placement& at) {
  const bool overBlack = prepareImageRect(at.x0, at.y0, at.x1, at.y1, image.fullyOpaque);
  // Here ox lies in (-image width, framebuffer width) and oy in (-image height,
  // framebuffer height): safe as ints.
  const size_t w = size_t(image.width);
  const uint32_t* s = image.pixels.data() + size_t(at.y0 - int(at.oy)) * w + size_t(at.x0 - int(at.ox));
  uint32_t* d = pixels_.data() + size_t(at.y0) * size_t(width_) + size_t(at.x0);
  const Landing landing = image.fullyOpaque ? Landing::Opaque : overBlack ? Landing::OverBlack : Landing::Masked;
  blitRows(landing, d, size_t(width_), s, w, at.x1 - at.x0, at.y1 - at.y0);
}

void Canvas::drawScaledImage(const Image& image, float x, float y) {
  const int w = image.width;
  const int h = image.height;
  const double dw = scaledSize(w, scaleX_);
  const double dh = scaledSize(h, scaleY_);
  if (!runMeets(x, dw, width_) || !runMeets(y, dh, height_) || w <= 0 || h <= 0) return;
  drawScaled(image, x, y, dw, dh);
}

// Nearest neighbour; the caller has checked that the image meets the framebuffer.
__attribute__((noinline)) void Canvas::drawScaled(const Image& image, float x, float y, double dw, double dh) {
  const int w = image.width;
  const int h = image.height;
  Placement at;
  if (!place(image, x, y, dw, dh, at)) return;
  if (dw == double(w) && dh == double(h)) {
    blitUnscaled(image, at);
    return;
  }
  const double ox = at.ox, oy = at.oy;
  const int x0 = at.x0, x1 = at.x1, y0 = at.y0, y1 = at.y1;
  if (image.fullyOpaque) {
    prepareImageRect(x0, y0, x1, y1, true);
  } else {
    settleRect(x0, y0, x1, y1);
  }
  // Slices of at most kSlice x kSlice pixels, each with its tables of source
  // columns and rows.
  int columns[kSlice];
  int rows[kSlice];
  for (int sliceY = y0; sliceY < y1; sliceY += kSlice) {
    const int rowCount = std::min(y1 - sliceY, kSlice);
    SourceStepper rowSource(double(sliceY) - oy, h, dh);
    for (int r = 0; r < rowCount; ++r) rows[r] = rowSource.next();
    for (int sliceX = x0; sliceX < x1; sliceX += kSlice) {
      const int n = std::min(x1 - sliceX, kSlice);
      SourceStepper columnSource(double(sliceX) - ox, w, dw);
      for (int i = 0; i < n; ++i) columns[i] = columnSource.next();
      blitPicked(pixels_.data() + size_t(sliceY) * size_t(width_) + size_t(sliceX), size_t(width_),
                 image.pixels.data(), size_t(w), columns, n, rows, rowCount, image.fullyOpaque);
    }
  }
}

void Canvas::drawHorizontalLine(float x1, float x2, float y, bool drawEndPixel) {
  const double row = std::floor(double(y));
  if (!(row >= 0 && row < height_)) return;
  int lo, hi;
  if (!lineSpan(std::floor(double(x1)), std::floor(scaledEnd(x1, x2, scaleX_)), drawEndPixel, width_, lo, hi)) return;
  settleRect(lo, int(row), hi + 1, int(row) + 1);
  uint32_t* p = pixels_.data() + size_t(row) * size_t(width_);
  std::fill(p + lo, p + hi + 1, kWhite);
}

void Canvas::drawVerticalLine(float x, float y1, float y2, bool drawEndPixel) {
  const double column = std::floor(double(x));
  if (!(column >= 0 && column < width_)) return;
  int lo, hi;
  if (!lineSpan(std::floor(double(y1)), std::floor(scaledEnd(y1, y2, scaleY_)), drawEndPixel, height_, lo, hi)) return;
  settleRect(int(column), lo, int(column) + 1, hi + 1);
  uint32_t* p = pixels_.data() + size_t(column);
  for (int r = lo; r <= hi; ++r) p[size_t(r) * size_t(width_)] = kWhite;
}

void Canvas::drawText(float x, float y, const std::string& text) {
  const bool unscaled = scaleX_ == 1.0f && scaleY_ == 1.0f;
  const double cw = unscaled ? double(kGlyphWidth) : scaledSize(kGlyphWidth, scaleX_);
  const double ch = unscaled ? double(kGlyphHeight) : scaledSize(kGlyphHeight, scaleY_);
  const double oy = std::floor(double(y));
  int y0, y1;
  if (!clipRun(oy, ch, height_, y0, y1)) return;
  const double ox = std::floor(double(x));
  if (!(ox < width_)) return;

  // Each character is a cell of cw x ch pixels, the next one cw further right.
  for (size_t i = 0; i < text.size(); ++i) {
    const double cellX = ox + double(i) * cw;
    if (!(cellX < width_)) break;
    int x0, x1;
    if (!clipRun(cellX, cw, width_, x0, x1)) continue;
    const char c = text[i];
    settleRect(x0, y0, x1, y1);
    SourceStepper rowSource(double(y0) - oy, kGlyphHeight, ch);
    uint32_t* d = pixels_.data() + size_t(y0) * size_t(width_);
    for (int row = y0; row < y1; ++row, d += width_) {
      const unsigned bits = glyphRow(c, rowSource.next());
      if (bits == 0) continue;
      SourceStepper columnSource(double(x0) - cellX, kGlyphWidth, cw);
      for (int col = x0; col < x1; ++col) {
        if (bits & (0x80u >> columnSource.next())) d[col] = kWhite;
      }
    }
  }
}

}  // namespace murro
