// A picture recorded after beginPicture() is drawn only where its draws differ
// from the picture shown; whatever the draws, every picture must have the
// pixels of the same draws on a fresh canvas, and the changed rectangles must
// hold every pixel that changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace murro {
namespace {

Image makeImage(int w, int h, int seed, bool holes) {
  Image image;
  image.width = w;
  image.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t rgb = uint32_t(0x10000 * (x + seed) + 0x100 * (y + 5) + 0x21 * seed) & 0xFFFFFFu;
      image.pixels.push_back((holes && (x * 3 + y + seed) % 4 == 0 ? 0x00u : 0xFFu) << 24 | rgb);
    }
  finishImage(image);
  return image;
}

// Every pixel of `now` that differs from `before` lies in one of the rectangles.
bool rectsHoldChanges(const std::vector<uint32_t>& before, const std::vector<uint32_t>& now, int w,
                      const std::vector<PixelRect>& rects) {
  for (size_t i = 0; i < now.size(); ++i) {
    if (now[i] == before[i]) continue;
    const int x = int(i % size_t(w)), y = int(i / size_t(w));
    bool held = false;
    for (const PixelRect& r : rects) held |= x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
    if (!held) return false;
  }
  return true;
}

TEST(CanvasPicture, EveryPictureHasThePixelsOfItsDrawsOnAFreshCanvas) {
  const std::vector<Image> images = {makeImage(32, 32, 1, false), makeImage(32, 32, 2, false),
                                     makeImage(32, 32, 3, true),  makeImage(70, 40, 4, false),
                                     makeImage(45, 20, 5, true),  makeImage(3, 40, 6, false)};
  std::mt19937 rng(2024);
  const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 12; ++round) {
    const int w = pick(40, 150), h = pick(30, 110);
    Canvas canvas(w, h);
    std::vector<PixelRect> rects;
    canvas.takeChangedRects(rects);
    std::vector<uint32_t> shown = canvas.snapshot();
    // A scene of draws that the pictures keep changing a little.
    using Draw = std::function<void(Canvas&)>;
    std::vector<Draw> scene;
    const auto randomDraw = [&]() -> Draw {
      const int kind = pick(0, 9);
      const float x = float(pick(-40, w + 5)), y = float(pick(-40, h + 5));
      if (kind == 0) return [x, y, x2 = float(pick(-10, w + 10))](Canvas& c) { c.drawHorizontalLine(x, x2, y, true); };
      if (kind == 1) return [x, y, y2 = float(pick(-10, h + 10))](Canvas& c) { c.drawVerticalLine(x, y, y2, false); };
      if (kind == 2) return [x, y](Canvas& c) { c.drawText(x, y, "Ab"); };
      const Image* image = &images[size_t(pick(0, int(images.size()) - 1))];
      if (kind == 3)
        return [image, x, y](Canvas& c) {
          c.setScale(1.5f, 2.0f);
          c.drawImage(*image, x + 0.5f, y);
          c.setScale(1, 1);
        };
      // Mostly on the block grid, as the editor draws.
      const float gx = float(32 * pick(-1, w / 32)), gy = float(32 * pick(-1, h / 32));
      return [image, gx, gy](Canvas& c) { c.drawImage(*image, gx, gy); };
    };
    for (int i = 0; i < 25; ++i) scene.push_back(randomDraw());
    // The scene as a picture, against the same draws on a fresh canvas.
    const auto showScene = [&](const std::string& what) {
      Canvas fresh(w, h);
      canvas.beginPicture();
      for (const Draw& draw : scene) {
        draw(canvas);
        draw(fresh);
      }
      canvas.takeChangedRects(rects);
      const std::vector<uint32_t> now = canvas.snapshot();
      ASSERT_EQ(now, fresh.snapshot()) << "round " << round << ", " << what;
      ASSERT_TRUE(rectsHoldChanges(shown, now, w, rects)) << "round " << round << ", " << what;
      shown = now;
    };
    for (int picture = 0; picture < 8; ++picture) {
      // Change a few draws, keep the rest.
      for (int k = pick(0, 3); k > 0; --k) scene[size_t(pick(0, int(scene.size()) - 1))] = randomDraw();
      showScene("picture " + std::to_string(picture));
    }
    // An immediate draw over the picture shown, then the same picture again.
    canvas.drawImage(images[0], 0, 0);
    canvas.takeChangedRects(rects);
    shown = canvas.snapshot();
    showScene("after an immediate draw");
  }
}

TEST(CanvasPicture, AnUnchangedPictureChangesNothingAndAnImageIsKnownByItsPixels) {
  Canvas canvas(96, 64);
  Image a = makeImage(32, 32, 1, false);
  std::vector<PixelRect> rects;
  for (int i = 0; i < 2; ++i) {
    canvas.beginPicture();
    canvas.drawImage(a, 32, 0);
    canvas.takeChangedRects(rects);
  }
  EXPECT_TRUE(rects.empty()) << "the same picture again";
  // The same image object with other pixels is another picture.
  a.pixels[0] = 0xFF123456u;
  finishImage(a);
  canvas.beginPicture();
  canvas.drawImage(a, 32, 0);
  canvas.takeChangedRects(rects);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_TRUE((rects[0] == PixelRect{32, 0, 64, 32}));
  EXPECT_EQ(canvas.pixel(32, 0), 0xFF123456u);
}

// A block kept from the last picture but drawn again (its pixels were written
// otherwise) is drawn from this picture's image, not from the last one's,
// which may be gone: a copy has the same identity.
TEST(CanvasPicture, AKeptBlockDrawnAgainUsesThisPicturesImage) {
  Canvas canvas(64, 32);
  std::vector<PixelRect> rects;
  auto original = std::make_unique<Image>(makeImage(32, 32, 1, false));
  canvas.beginPicture();
  canvas.drawImage(*original, 0, 0);
  canvas.takeChangedRects(rects);
  const Image copy = *original;
  original.reset();
  canvas.drawImage(makeImage(32, 32, 2, false), 0, 0);  // written otherwise
  canvas.beginPicture();
  canvas.drawImage(copy, 0, 0);
  canvas.takeChangedRects(rects);
  EXPECT_EQ(canvas.pixel(5, 7), copy.at(5, 7) | 0xFF000000u);
}

}  // namespace
}  // namespace murro
