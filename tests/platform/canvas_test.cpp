// The software canvas and the built-in font: what gets drawn where, and that
// nothing outside the framebuffer is touched whatever the position or scale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/font.h"

namespace murro {
namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

Image makeImage(int w, int h, uint32_t (*pixelAt)(int, int)) {
  Image image;
  image.width = w;
  image.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.pixels.push_back(pixelAt(x, y));
  finishImage(image);
  return image;
}

// Opaque, a different colour per pixel.
Image patternImage(int w, int h) {
  return makeImage(w, h, [](int x, int y) { return 0xFF000000u | uint32_t(0x10000 * (x + 1) + 0x100 * (y + 1) + 0x5A); });
}

int countNot(const Canvas& canvas, uint32_t value) {
  int n = 0;
  for (uint32_t p : canvas.snapshot()) n += p != value;
  return n;
}

std::set<std::pair<int, int>> whitePixels(const Canvas& canvas) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.pixel(x, y) == kWhite) out.insert({x, y});
  return out;
}

TEST(CanvasTest, ClearFillsOpaqueBlack) {
  Canvas canvas(37, 5);
  canvas.drawHorizontalLine(0, 37, 2, false);
  canvas.drawImage(patternImage(8, 8), 30, 0);
  canvas.clear();
  EXPECT_EQ(countNot(canvas, kBlack), 0);
}

// Alpha 0 and 127 are skipped; 128 and 255 replace the pixel, black included.
// Checked on the masked row path (with a tail past the vectorised chunks) and
// on the scaled path.
TEST(CanvasTest, AlphaThresholdDecidesWhatIsDrawn) {
  struct Case {
    uint32_t argb;
    bool drawn;
  };
  static const Case kCases[] = {
      {0x00FF8040u, false}, {0x7FFF8040u, false}, {0x8012AB34u, true}, {0xFF12AB34u, true}, {0xFF000000u, true},
  };
  const int n = int(std::size(kCases));
  const int width = 7 * n;  // 35: two 16-pixel chunks and a tail
  Image image = makeImage(width, 1, [](int x, int) { return kCases[x % 5].argb; });
  ASSERT_FALSE(image.fullyOpaque);
  Image background = makeImage(2 * width, 2, [](int, int) { return 0xFF445566u; });

  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    Canvas canvas(2 * width, 2);
    canvas.drawImage(background, 0, 0);
    canvas.setScale(scale, scale);
    canvas.drawImage(image, 0, 0);
    for (int x = 0; x < int(scale) * width; ++x) {
      const Case& c = kCases[(x / int(scale)) % n];
      const uint32_t got = canvas.pixel(x, 0);
      EXPECT_EQ(got & kRgbMask, (c.drawn ? c.argb : 0xFF445566u) & kRgbMask) << "x=" << x;
      EXPECT_EQ(got >> 24, 0xFFu) << "the framebuffer stays opaque, x=" << x;
    }
  }
}

TEST(CanvasTest, FinishImageFindsFullyOpaqueImages) {
  Image opaque = makeImage(40, 3, [](int, int) { return 0x80FFFFFFu; });
  EXPECT_TRUE(opaque.fullyOpaque);
  Image holed = makeImage(40, 3, [](int x, int y) { return x == 39 && y == 2 ? 0x7FFFFFFFu : 0xFFFFFFFFu; });
  EXPECT_FALSE(holed.fullyOpaque);

  // The opaque fast path keeps the colour of half-transparent pixels.
  Canvas canvas(50, 5);
  canvas.drawImage(opaque, 3, 1);
  EXPECT_EQ(canvas.pixel(3, 1), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.pixel(42, 3), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.pixel(43, 3), kBlack);
  EXPECT_EQ(canvas.pixel(3, 4), kBlack);

  // An image whose pixels do not match its size is not drawn.
  Image broken = opaque;
  broken.pixels.resize(10);
  finishImage(broken);
  Canvas untouched(50, 5);
  untouched.drawImage(broken, 0, 0);
  EXPECT_EQ(countNot(untouched, kBlack), 0);
}

// Partly visible images at every edge and corner: each framebuffer pixel shows
// the image pixel over it, or stays black. Positions are floored.
TEST(CanvasTest, ImagesAreClippedAtEveryEdge) {
  const Image image = patternImage(5, 4);
  const int W = 20, H = 12;
  const std::pair<float, float> kPositions[] = {
      {-3, 4}, {W - 2, 4}, {6, -3}, {6, H - 1}, {-2.5f, -1.5f}, {W - 0.5f, H - 0.5f}, {-4, 0}, {0, -3}, {7.9f, 2.2f},
  };
  for (const auto& [px, py] : kPositions) {
    SCOPED_TRACE(testing::Message() << "at " << px << "," << py);
    Canvas canvas(W, H);
    canvas.drawImage(image, px, py);
    const int ox = int(std::floor(px)), oy = int(std::floor(py));
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const bool inside = x >= ox && x < ox + image.width && y >= oy && y < oy + image.height;
        ASSERT_EQ(canvas.pixel(x, y), inside ? image.at(x - ox, y - oy) : kBlack) << x << "," << y;
      }
    }
  }
}

// Draws wholly off the framebuffer, at any float, touch nothing (and UBSan
// would flag a float-to-int conversion out of range). Each far value is tried
// for one coordinate with the other on the framebuffer, and for both.
TEST(CanvasTest, FarOffDrawsTouchNothing) {
  const int W = 16, H = 10;
  const float kFar[] = {1e30f, -1e30f, kNaN, kInf, -kInf, 2147483648.0f, -2147483904.0f, float(W), -240.0f};
  const Image image = patternImage(8, 8);  // text 240 wide at scale 3
  for (float scale : {1.0f, 3.0f}) {
    for (float a : kFar) {
      for (float b : {a, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << " at " << a << "," << b);
        Canvas canvas(W, H);
        canvas.setScale(scale, scale);
        canvas.drawImage(image, a, b);
        canvas.drawImage(image, b, a);
        canvas.drawText(a, b, "Patch save");
        canvas.drawText(b, a, "Patch save");
        canvas.drawVerticalLine(a, b, b + 3, true);
        canvas.drawHorizontalLine(b, b + 3, a, true);
        canvas.drawHorizontalLine(a, -a, a, true);
        canvas.drawVerticalLine(a, a, -a, true);
        EXPECT_EQ(countNot(canvas, kBlack), 0);
      }
    }
  }
}

TEST(CanvasTest, ZeroNegativeOrNaNScaleDrawsNothing) {
  for (float scale : {0.0f, -1.0f, 0.01f, kNaN}) {
    Canvas canvas(16, 16);
    canvas.setScale(scale, 1.0f);
    canvas.drawImage(patternImage(8, 8), 2, 2);
    canvas.drawText(2, 2, "Patch save");
    EXPECT_EQ(countNot(canvas, kBlack), 0) << scale;
  }
}

TEST(CanvasTest, HugeScaleFillsFromTheCornerPixel) {
  Canvas canvas(16, 16);
  canvas.setScale(1e30f, 1e30f);
  const Image image = patternImage(8, 8);
  canvas.drawImage(image, -3, -1e20f);
  EXPECT_EQ(countNot(canvas, image.at(0, 0)), 0);
}

// Scale 2: a 2x2 image at (10,10) covers 10..13 on both axes, each source pixel a 2x2 block.
TEST(CanvasTest, ScaleMultipliesSizeNotPosition) {
  const Image image = patternImage(2, 2);
  Canvas canvas(20, 20);
  canvas.setScale(2.0f, 2.0f);
  canvas.drawImage(image, 10.5f, 10.0f);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 10 && x <= 13 && y >= 10 && y <= 13;
      ASSERT_EQ(canvas.pixel(x, y), inside ? image.at((x - 10) / 2, (y - 10) / 2) : kBlack) << x << "," << y;
    }
  }
  // Independent axes, sizes rounded: 2x2 at (3, 1) scale (1.5, 3) -> 3x6.
  Canvas other(20, 20);
  other.setScale(1.5f, 3.0f);
  other.drawImage(image, 3, 1);
  EXPECT_EQ(countNot(other, kBlack), 18);
  EXPECT_NE(other.pixel(5, 6), kBlack);
  EXPECT_EQ(other.pixel(6, 6), kBlack);
  EXPECT_EQ(other.pixel(5, 7), kBlack);
}

std::set<std::pair<int, int>> runX(int from, int to, int y) {
  std::set<std::pair<int, int>> out;
  for (int x = std::min(from, to); x <= std::max(from, to); ++x) out.insert({x, y});
  return out;
}
std::set<std::pair<int, int>> runY(int x, int from, int to) {
  std::set<std::pair<int, int>> out;
  for (int y = std::min(from, to); y <= std::max(from, to); ++y) out.insert({x, y});
  return out;
}

// Lines light the pixels from the first end point towards the second; the
// second's pixel only on request. Positions are floored; the scale stretches
// the extent from the first end point.
TEST(CanvasTest, LinesAndTheEndPixel) {
  enum Axis { Row, Column };
  struct Case {
    Axis axis;
    float from, to, at;  // a row: x from .. to at y = at; a column: y from .. to at x = at
    bool end;
    float sx, sy;
    std::set<std::pair<int, int>> expected;
  };
  const Case kCases[] = {
      {Row, 2, 6, 5, false, 1, 1, runX(2, 5, 5)},
      {Row, 2, 6, 5, true, 1, 1, runX(2, 6, 5)},
      {Row, 6, 2, 5, false, 1, 1, runX(6, 3, 5)},
      {Row, 6, 2, 5, true, 1, 1, runX(6, 2, 5)},
      {Column, 1, 7, 3, false, 1, 1, runY(3, 1, 6)},
      {Column, 1, 7, 3, true, 1, 1, runY(3, 1, 7)},
      {Column, 7, 1, 3, false, 1, 1, runY(3, 7, 2)},
      {Column, 7, 1, 3, true, 1, 1, runY(3, 7, 1)},
      {Row, 2.9f, 6.2f, 5.7f, true, 1, 1, runX(2, 6, 5)},
      {Row, 4, 4, 4, true, 1, 1, runX(4, 4, 4)},
      {Row, 4, 4, 4, false, 1, 1, {}},
      {Column, 4, 4, 4, true, 1, 1, runX(4, 4, 4)},
      {Column, 4, 4, 4, false, 1, 1, {}},
      {Row, 2, 6, 5, false, 2, 1, runX(2, 9, 5)},
      {Column, 1, 4, 3, true, 1, 3, runY(3, 1, 10)},
      {Row, -5, 30, 3, true, 1, 1, runX(0, 15, 3)},
      {Row, -1e30f, 1e30f, 3, false, 1, 1, runX(0, 15, 3)},
      {Row, -kInf, kInf, 3, false, 1, 1, runX(0, 15, 3)},
      {Column, 1e30f, -1e30f, 7, true, 1, 1, runY(7, 0, 15)},
      {Column, 20, 14, 7, false, 1, 1, runY(7, 15, 15)},
      {Row, 0, 15, -1, true, 1, 1, {}},
      {Column, 0, 15, 16, true, 1, 1, {}},
      {Row, kNaN, 5, 3, true, 1, 1, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << (c.axis == Row ? "row " : "column ") << c.from << ".." << c.to << " at "
                                    << c.at << " end " << c.end << " scale " << c.sx << "," << c.sy);
    Canvas canvas(16, 16);
    canvas.setScale(c.sx, c.sy);
    if (c.axis == Row) {
      canvas.drawHorizontalLine(c.from, c.to, c.at, c.end);
    } else {
      canvas.drawVerticalLine(c.at, c.from, c.to, c.end);
    }
    EXPECT_EQ(whitePixels(canvas), c.expected);
  }
}

TEST(CanvasTest, TextSitsInItsBoxAndMovesAndScalesAsAWhole) {
  const std::string text = "Patch save";
  Canvas plain(100, 24);
  plain.drawText(0, 0, text);
  int inside = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool white = plain.pixel(x, y) == kWhite;
      if (x < 80 && y < 8) {
        inside += white;
      } else {
        ASSERT_FALSE(white) << x << "," << y;
      }
      if (!white) {
        ASSERT_EQ(plain.pixel(x, y), kBlack);
      }
    }
  }
  EXPECT_GT(inside, 40);
  for (size_t i = 0; i < text.size(); ++i) {  // each cell but the space has ink
    int ink = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ink += plain.pixel(int(i) * 8 + x, y) == kWhite;
    EXPECT_EQ(ink > 0, text[i] != ' ') << i;
  }

  Canvas moved(100, 24);
  moved.drawText(3.7f, 2.2f, text);
  Canvas scaled(100, 24);
  scaled.setScale(1.0f, 2.0f);
  scaled.drawText(0, 0, text);
  Canvas clipped(100, 24);
  clipped.drawText(-12, -3, text);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool at = x >= 3 && y >= 2 && plain.pixel(x - 3, y - 2) == kWhite;
      ASSERT_EQ(moved.pixel(x, y) == kWhite, at) << x << "," << y;
      ASSERT_EQ(scaled.pixel(x, y) == kWhite, y < 16 && plain.pixel(x, y / 2) == kWhite) << x << "," << y;
      const bool shifted = x < 88 && y < 5 && plain.pixel(x + 12, y + 3) == kWhite;
      ASSERT_EQ(clipped.pixel(x, y) == kWhite, shifted) << x << "," << y;
    }
  }
}

TEST(FontTest, PrintableGlyphsHaveInkAndDifferFromEachOther) {
  std::set<std::vector<uint8_t>> seen;
  for (int c = 32; c <= 126; ++c) {
    std::vector<uint8_t> rows;
    int ink = 0;
    for (int r = 0; r < kGlyphHeight; ++r) {
      rows.push_back(glyphRow(char(c), r));
      ink += rows.back() != 0;
    }
    EXPECT_EQ(ink > 0, c != ' ') << "glyph " << c;
    EXPECT_TRUE(seen.insert(rows).second) << "glyph " << char(c) << " repeats another";
  }
}

TEST(FontTest, OtherCharactersLookLikeAQuestionMark) {
  for (int c : {0, 9, 10, 31, 127, 128, 200, 255}) {
    for (int r = 0; r < kGlyphHeight; ++r) EXPECT_EQ(glyphRow(char(c), r), glyphRow('?', r)) << c;
  }
}

}  // namespace
}  // namespace murro
