// Expected window pictures for tests that check presented frames pixel by pixel.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

#include "editor/geometry.h"
#include "platform/canvas.h"
#include "platform/image.h"

namespace murro::testing {

// One window's worth of pixels, row by row, as the headless backend keeps them.
using Picture = std::vector<uint32_t>;

inline Picture blackPicture() { return Picture(size_t(kWindowWidth) * kWindowHeight, kBlack); }

// Puts `image` with its top-left corner at (x, y) the way the canvas shows it:
// pixels with alpha >= 128 replace what is there, in their own colour, opaque;
// the others leave it; everything is clipped to the window.
inline void paint(Picture& picture, const Image& image, int x, int y) {
  for (int iy = 0; iy < image.height; ++iy)
    for (int ix = 0; ix < image.width; ++ix) {
      const int px = x + ix, py = y + iy;
      const uint32_t argb = image.at(ix, iy);
      if (px < 0 || py < 0 || px >= kWindowWidth || py >= kWindowHeight || alphaOf(argb) < 128) continue;
      picture[size_t(py) * kWindowWidth + size_t(px)] = argb | 0xFF000000u;
    }
}

// A white horizontal or vertical run from (x0, y0) to (x1, y1), both ends included.
inline void paintWhite(Picture& picture, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (x >= 0 && y >= 0 && x < kWindowWidth && y < kWindowHeight)
        picture[size_t(y) * kWindowWidth + size_t(x)] = kWhite;
}

// Equal pixel for pixel; otherwise says how many differ and shows the first few.
inline ::testing::AssertionResult samePicture(const Picture& actual, const Picture& expected) {
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << "picture has " << actual.size() << " pixels, expected " << expected.size();
  size_t wrong = 0;
  std::ostringstream first;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    if (wrong++ < 5)
      first << " (" << i % kWindowWidth << ", " << i / kWindowWidth << "): 0x" << std::hex << actual[i]
            << " not 0x" << expected[i] << std::dec << ";";
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ, first:" << first.str();
}

}  // namespace murro::testing
