// The drawing layer: a software framebuffer of the window's size.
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
#include <new>
#include <string>
#include <vector>

#include "platform/image.h"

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
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const uint32_t* pixels() const { return pixels_.data(); }
  uint32_t pixel(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
  // A copy of the whole framebuffer, row by row.
  std::vector<uint32_t> snapshot() const { return std::vector<uint32_t>(pixels_.begin(), pixels_.end()); }

  // Fills the framebuffer with opaque black.
  void clear();
  void setScale(float sx, float sy);

  // Top-left corner at (x, y). A pixel with alpha >= 128 replaces what is under
  // it; any other pixel is skipped. No blending, no smoothing (nearest pixel).
  // The framebuffer stays opaque: a drawn pixel keeps its colour, alpha 0xFF.
  void drawImage(const Image& image, float x, float y);

  // White line from (x1, y1) to (x2, y2); the pixel of the second end point is
  // drawn only when `drawEndPixel` is set.
  void drawLine(float x1, float y1, float x2, float y2, bool drawEndPixel);

  // White text in the built-in font, top-left corner at (x, y). Characters
  // outside printable ASCII are drawn as '?'.
  void drawText(float x, float y, const std::string& text);

 private:
  void plot(long x, long y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[size_t(y) * size_t(width_) + size_t(x)] = kWhite;
  }

  int width_;
  int height_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  // Aligned to cache lines: a 32-pixel tile row then spans two lines, not three.
  std::vector<uint32_t, CacheLineAllocator<uint32_t>> pixels_;
};

}  // namespace murro
