// An RGBA picture held in memory: what a PNG file decodes to and what the canvas draws.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace murro {

// Pixels are 0xAARRGGBB, row by row from the top-left corner.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  // Whether the decoded file carried alpha of its own (an alpha channel or a
  // transparency chunk). Images without it were given alpha by masking.
  bool hadAlpha = false;
  // Set by finishImage(): every pixel is drawn (alpha >= 128 everywhere).
  bool fullyOpaque = false;
  // Set by finishImage(): a number no other finished pixels have (copies of an
  // image share it). 0: not finished; such an image is never taken for another.
  uint64_t identity = 0;

  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Works out the facts the canvas uses to draw `image` fast (fullyOpaque) and
// gives it a new identity; call it once the pixels are filled in, and again
// after changing them.
void finishImage(Image& image);

inline uint8_t alphaOf(uint32_t argb) { return uint8_t(argb >> 24); }
inline uint32_t makeArgb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

}  // namespace murro
