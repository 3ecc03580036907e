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


// Rows of whole blocks, each drawn by one unscaled image alone (`opaque`:
// every pixel drawn; else over black that is not read).
struct BlockSpan {
  uint32_t* dst;
  const uint32_t* src;
  size_t srcStride;
  int n;
  bool opaque;
};

// Eight pixels in the compiler's vector type: two SSE2 registers in the
// baseline build, one in the AVX2 build.
typedef uint32_t Pixels8 __attribute__((vector_size(32)));
typedef int32_t SignedPixels8 __attribute__((vector_size(32)));

// One row of a whole block over black that is not read, with its width
// fixed: a sweep across a row of blocks spends its time moving pixels.
__attribute__((always_inline)) inline void blitBlockRow(uint32_t* d, const uint32_t* s) {
  for (int i = 0; i < PictureReuse::kBlock; i += 8) {
    Pixels8 v;
    std::memcpy(&v, s + i, sizeof v);
    const Pixels8 drawn = (Pixels8)((SignedPixels8)v >> 31);  // all ones where drawn
    v = ((v | kAlphaBits) & drawn) | (kBlack & ~drawn);
    std::memcpy(d + i, &v, sizeof v);
  }
}

// Lands `rows` rows of every span, row of pixels by row of pixels across the
// spans: each framebuffer row is written in one sweep.
MURRO_ROW_CLONES void blitSpans(const BlockSpan* spans, size_t count, size_t dstStride, int rows) {
  for (int row = 0; row < rows; ++row) {
    for (size_t i = 0; i < count; ++i) {
      const BlockSpan& s = spans[i];
      uint32_t* d = s.dst + size_t(row) * dstStride;
      const uint32_t* src = s.src + size_t(row) * s.srcStride;
      if (s.opaque) {
        blitRow<Landing::Opaque>(d, src, s.n);
      } else {
        blitRow<Landing::OverBlack>(d, src, s.n);
      }
    }
  }
}

// The common case: whole blocks, each drawn by an image one block wide.
struct TileSpan {
  uint32_t* dst;
  const uint32_t* src;
};

// As blitSpans, with the widths fixed and one way for opaque images and the
// others (which lands an opaque pixel as it is): the sweep spends its time
// moving pixels, not counting them or waiting on a branch.
MURRO_ROW_CLONES void blitTileSpans(const TileSpan* spans, size_t count, size_t dstStride, int rows) {
  for (int row = 0; row < rows; ++row)
    for (size_t i = 0; i < count; ++i)
      blitBlockRow(spans[i].dst + size_t(row) * dstStride, spans[i].src + size_t(row) * PictureReuse::kBlock);
}

// Calls f(first, end) for each run [first, end) of set flags among
// flags[0, count), clearing them.
template <class F>
void takeRuns(uint8_t* flags, int count, F&& f) {
  for (int first = 0; first < count;) {
    if (!flags[first]) {
      ++first;
      continue;
    }
    int end = first;
    while (end < count && flags[end]) flags[end++] = 0;
    f(first, end);
    first = end;
  }
}

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool covers(const PixelRect& outer, const PixelRect& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

}  // namespace

Canvas::Canvas(int width, int height) : Canvas(width, height, nullptr) {}

Canvas::Canvas(int width, int height, uint32_t* pixels)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      own_(pixels ? 0 : size_t(width_) * size_t(height_), kBlack),
      px_(pixels ? pixels : own_.data()),
      blocksX_((width_ + kBlock - 1) >> kBlockShift),
      blocksY_((height_ + kBlock - 1) >> kBlockShift),
      pending_(size_t(blocksX_) * size_t(blocksY_), pixels ? 1 : 0),
      pendingBlocks_(pixels ? pending_.size() : 0),
      changed_(pending_.size(), 1),
      picture_(width_, height_) {}

void Canvas::clear() {
  recording_ = false;
  std::fill(pending_.begin(), pending_.end(), uint8_t(1));
  pendingBlocks_ = pending_.size();
  std::fill(changed_.begin(), changed_.end(), uint8_t(1));
  picture_.forgetAll();
}

void Canvas::beginPicture() {
  if (!reusePictures_) {
    clear();
    return;
  }
  recording_ = true;
  picture_.begin();
}

void Canvas::markChanged(const PixelRect& r) const { PictureReuse::setBlockFlags(changed_, blocksX_, r, 1); }

void Canvas::touch(const PixelRect& r) {
  markChanged(r);
  picture_.forget(r);
}

void Canvas::fillBlock(int bx, int by) const {
  const PixelRect r = picture_.blockRect(bx, by);
  fillBlack(px_ + size_t(r.y0) * size_t(width_), size_t(width_), r.x0, r.x1, r.y1 - r.y0);
}

void Canvas::fillAllPending() const {
  // Row of blocks by row of blocks, each run of pending blocks as one span per pixel row.
  for (int by = 0; by < blocksY_; ++by) {
    uint8_t* flags = pending_.data() + size_t(by) * size_t(blocksX_);
    const int y0 = by << kBlockShift;
    const int rows = std::min(y0 + kBlock, height_) - y0;
    takeRuns(flags, blocksX_, [&](int first, int end) {
      fillBlack(px_ + size_t(y0) * size_t(width_), size_t(width_), first << kBlockShift,
                std::min(end << kBlockShift, width_), rows);
    });
  }
  pendingBlocks_ = 0;
}

bool Canvas::prepareBlocks(int x0, int y0, int x1, int y1, bool opaqueCover, bool mayLeaveBlack) const {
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

void Canvas::drawRecordedPicture() const {
  recording_ = false;
  if (picture_.finish(redraw_) == 0) return;
  std::vector<TileSpan> tiles;
  std::vector<BlockSpan> spans;
  // Row of blocks by row of blocks. A block that one unscaled image covers
  // alone joins the sweep across the row; the others are drawn one by one.
  for (int by = 0; by < blocksY_; ++by) {
    tiles.clear();
    spans.clear();
    int rows = 0;
    for (int bx = 0; bx < blocksX_; ++bx) {
      const uint32_t block = uint32_t(by) * uint32_t(blocksX_) + uint32_t(bx);
      if (!redraw_[block]) continue;
      changed_[block] = 1;
      const PixelRect r = picture_.blockRect(bx, by);
      const RecordedDraw* d = picture_.onlyDraw(block);
      if (!d || !d->image || d->dw != double(d->image->width) || d->dh != double(d->image->height) ||
          !covers(d->covers, r)) {
        drawBlockAlone(bx, by);
        continue;
      }
      const Image& image = *d->image;
      // d->ox, d->oy lie within (-image size, framebuffer size) here: safe as ints.
      uint32_t* dst = px_ + size_t(r.y0) * size_t(width_) + size_t(r.x0);
      const uint32_t* src =
          image.pixels.data() + size_t(r.y0 - int(d->oy)) * size_t(image.width) + size_t(r.x0 - int(d->ox));
      if (image.width == kBlock && r.x1 - r.x0 == kBlock) {
        tiles.push_back({dst, src});
      } else {
        spans.push_back({dst, src, size_t(image.width), r.x1 - r.x0, image.fullyOpaque});
      }
      rows = r.y1 - r.y0;
      if (pending_[block]) {
        pending_[block] = 0;
        --pendingBlocks_;
      }
    }
    if (!tiles.empty()) blitTileSpans(tiles.data(), tiles.size(), size_t(width_), rows);
    if (!spans.empty()) blitSpans(spans.data(), spans.size(), size_t(width_), rows);
  }
  picture_.drawn(redraw_);
}

void Canvas::drawBlockAlone(int bx, int by) const {
  const uint32_t block = uint32_t(by) * uint32_t(blocksX_) + uint32_t(bx);
  const PixelRect r = picture_.blockRect(bx, by);
  if (!pending_[block]) {
    pending_[block] = 1;
    ++pendingBlocks_;
  }
  picture_.forEachDraw(block, [&](const RecordedDraw& d) {
    const PixelRect part = intersection(d.covers, r);
    if (d.image) {
      drawPlaced(*d.image, Placement{d.ox, d.oy, d.dw, d.dh, part});
    } else {
      fillWhite(part);
    }
  });
  if (pending_[block]) {
    pending_[block] = 0;
    --pendingBlocks_;
    fillBlock(bx, by);
  }
}

void Canvas::takeChangedRects(std::vector<PixelRect>& out) {
  settle();
  out.clear();
  // Runs of changed blocks along each row of blocks; a run under a rectangle
  // of the same columns that reaches down to it makes that rectangle taller.
  std::vector<size_t> above, here;
  for (int by = 0; by < blocksY_; ++by) {
    uint8_t* flags = changed_.data() + size_t(by) * size_t(blocksX_);
    const int y0 = by << kBlockShift, y1 = std::min(y0 + kBlock, height_);
    here.clear();
    size_t next = 0;
    takeRuns(flags, blocksX_, [&](int first, int end) {
      const int x0 = first << kBlockShift, x1 = std::min(end << kBlockShift, width_);
      while (next < above.size() && out[above[next]].x0 < x0) ++next;
      if (next < above.size() && out[above[next]].x0 == x0 && out[above[next]].x1 == x1) {
        out[above[next]].y1 = y1;
        here.push_back(above[next]);
      } else {
        here.push_back(out.size());
        out.push_back({x0, y0, x1, y1});
      }
    });
    std::swap(above, here);
  }
}

void Canvas::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
}

bool Canvas::place(const Image& image, float x, float y, double dw, double dh, Placement& p) const {
  if (image.pixels.size() < size_t(image.width) * size_t(image.height)) return false;
  p.ox = std::floor(double(x));
  p.oy = std::floor(double(y));
  p.dw = dw;
  p.dh = dh;
  return clipRun(p.ox, dw, width_, p.at.x0, p.at.x1) && clipRun(p.oy, dh, height_, p.at.y0, p.at.y1);
}

__attribute__((noinline)) void Canvas::drawAt(const Image& image, float x, float y, double dw, double dh) {
  Placement p;
  if (!place(image, x, y, dw, dh, p)) return;
  if (recording_) {
    picture_.add(&image, p.ox, p.oy, p.dw, p.dh, p.at.x0, p.at.y0, p.at.x1, p.at.y1);
    return;
  }
  touch(p.at);
  drawPlaced(image, p);
}

void Canvas::drawPlaced(const Image& image, const Placement& p) const {
  if (p.dw == double(image.width) && p.dh == double(image.height)) {
    drawUnscaled(image, p);
  } else {
    drawScaled(image, p);
  }
}

void Canvas::drawUnscaled(const Image& image, const Placement& p) const {
  const PixelRect& at = p.at;
  const bool overBlack = prepareImageRect(at.x0, at.y0, at.x1, at.y1, image.fullyOpaque);
  // Here ox lies in (-image width, framebuffer width) and oy in (-image height,
  // framebuffer height): safe as ints.
  const size_t w = size_t(image.width);
  const uint32_t* s = image.pixels.data() + size_t(at.y0 - int(p.oy)) * w + size_t(at.x0 - int(p.ox));
  uint32_t* d = px_ + size_t(at.y0) * size_t(width_) + size_t(at.x0);
  const Landing landing = image.fullyOpaque ? Landing::Opaque : overBlack ? Landing::OverBlack : Landing::Masked;
  blitRows(landing, d, size_t(width_), s, w, at.x1 - at.x0, at.y1 - at.y0);
}

void Canvas::drawScaledImage(const Image& image, float x, float y) {
  const int w = image.width;
  const int h = image.height;
  const double dw = scaledSize(w, scaleX_);
  const double dh = scaledSize(h, scaleY_);
  if (!runMeets(x, dw, width_) || !runMeets(y, dh, height_) || w <= 0 || h <= 0) return;
  drawAt(image, x, y, dw, dh);
}

// Nearest neighbour.
void Canvas::drawScaled(const Image& image, const Placement& p) const {
  const int w = image.width;
  const int h = image.height;
  const double ox = p.ox, oy = p.oy;
  const int x0 = p.at.x0, x1 = p.at.x1, y0 = p.at.y0, y1 = p.at.y1;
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
    SourceStepper rowSource(double(sliceY) - oy, h, p.dh);
    for (int r = 0; r < rowCount; ++r) rows[r] = rowSource.next();
    for (int sliceX = x0; sliceX < x1; sliceX += kSlice) {
      const int n = std::min(x1 - sliceX, kSlice);
      SourceStepper columnSource(double(sliceX) - ox, w, p.dw);
      for (int i = 0; i < n; ++i) columns[i] = columnSource.next();
      blitPicked(px_ + size_t(sliceY) * size_t(width_) + size_t(sliceX), size_t(width_), image.pixels.data(),
                 size_t(w), columns, n, rows, rowCount, image.fullyOpaque);
    }
  }
}

void Canvas::drawHorizontalLine(float x1, float x2, float y, bool drawEndPixel) {
  const double row = std::floor(double(y));
  if (!(row >= 0 && row < height_)) return;
  int lo, hi;
  if (!lineSpan(std::floor(double(x1)), std::floor(scaledEnd(x1, x2, scaleX_)), drawEndPixel, width_, lo, hi)) return;
  drawLine({lo, int(row), hi + 1, int(row) + 1});
}

void Canvas::drawVerticalLine(float x, float y1, float y2, bool drawEndPixel) {
  const double column = std::floor(double(x));
  if (!(column >= 0 && column < width_)) return;
  int lo, hi;
  if (!lineSpan(std::floor(double(y1)), std::floor(scaledEnd(y1, y2, scaleY_)), drawEndPixel, height_, lo, hi)) return;
  drawLine({int(column), lo, int(column) + 1, hi + 1});
}

void Canvas::drawLine(const PixelRect& r) {
  if (recording_) {
    picture_.add(nullptr, 0, 0, 0, 0, r.x0, r.y0, r.x1, r.y1);
    return;
  }
  touch(r);
  fillWhite(r);
}

void Canvas::fillWhite(const PixelRect& r) const {
  settleRect(r.x0, r.y0, r.x1, r.y1);
  uint32_t* row = px_ + size_t(r.y0) * size_t(width_);
  for (int y = r.y0; y < r.y1; ++y, row += width_) std::fill(row + r.x0, row + r.x1, kWhite);
}

void Canvas::drawText(float x, float y, const std::string& text) {
  // Text is not recorded: a picture being recorded is drawn first.
  if (recording_) drawRecordedPicture();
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
    touch({x0, y0, x1, y1});
    settleRect(x0, y0, x1, y1);
    SourceStepper rowSource(double(y0) - oy, kGlyphHeight, ch);
    uint32_t* d = px_ + size_t(y0) * size_t(width_);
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
