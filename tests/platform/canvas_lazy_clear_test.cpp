// A cleared canvas owes its black lazily; whatever is drawn after a clear and
// however the pixels are read, the picture must be the one an eagerly cleared
// canvas shows. The reference is a fresh canvas (black from the start) given
// the same draws.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace murro {
namespace {

// Builds a w by h ARGB image whose colour changes with position. With holes, alpha follows the
// pattern below, so some image pixels are skipped and the picture under them must show through.
Image makeImage(int w, int h, bool holes) {
  Image image;
  image.width = w;
  image.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Red grows with x and green with y. The 0x21 term is the only one touching the low byte, so
      // no pixel is ever black. The mask keeps the value within 24 bits, so the top byte holds
      // only the alpha added below. Example: x=0, y=0 gives 0x030521.
      const uint32_t rgb = uint32_t(0x10000 * (x + 3) + 0x100 * (y + 5) + 0x21) & 0xFFFFFFu;
      // With holes: every third pixel fully transparent, some others half-transparent (still drawn).
      const uint32_t alpha = !holes ? 0xFFu : (x + y) % 3 == 0 ? 0x00u : (x % 2 ? 0x80u : 0xFFu);
      image.pixels.push_back(alpha << 24 | rgb);
    }
  // Run once all pixels are in, so fullyOpaque and the other state finishImage derives match them.
  finishImage(image);
  return image;
}

using Draw = std::function<void(Canvas&)>;

// Fills `canvas` with something that is not black, so that a missing black fill shows.
void scribble(Canvas& canvas) {
  // This image is as big as the canvas and never black, so it covers every pixel with a non-black
  // colour. The row after it adds the line colour along y=1.
  const Image big = makeImage(canvas.width(), canvas.height(), false);
  canvas.drawImage(big, 0, 0);
  canvas.drawHorizontalLine(0, float(canvas.width()), 1, true);
}

// The same draws on a scribbled-then-cleared canvas and on a fresh one.
void expectLikeFresh(int w, int h, const std::vector<Draw>& draws, bool readBetween, const std::string& what) {
  // Both canvases are the same size, so their snapshots compare index by index.
  Canvas lazy(w, h), fresh(w, h);
  scribble(lazy);
  lazy.clear();
  for (const Draw& draw : draws) {
    draw(lazy);
    draw(fresh);
    // With readBetween, a read of the bottom-right pixel comes after every draw. That checks draws
    // that follow a read as well as draws with no read before them.
    if (readBetween) {
      ASSERT_EQ(lazy.pixel(w - 1, h - 1), fresh.pixel(w - 1, h - 1)) << what;
    }
  }
  // Index i is pixel (i % w, i / w). For example, with w=100, i=205 is pixel 5,2.
  const std::vector<uint32_t> got = lazy.snapshot(), want = fresh.snapshot();
  for (size_t i = 0; i < want.size(); ++i)
    ASSERT_EQ(got[i], want[i]) << what << ": pixel " << i % size_t(w) << "," << i / size_t(w);
}

TEST(CanvasLazyClearTest, ReadsAfterClearSeeBlack) {
  // Taken against the 32-pixel grid the cases use, 70 = 2*32+6 and 45 = 32+13.
  Canvas canvas(70, 45);  // blocks cut by both edges
  scribble(canvas);
  canvas.clear();
  // Three read paths are checked: a single pixel, the raw buffer and a snapshot. Each must see
  // black after the clear.
  EXPECT_EQ(canvas.pixel(69, 44), kBlack);
  const uint32_t* p = canvas.pixels();
  for (int i = 0; i < 70 * 45; ++i) ASSERT_EQ(p[i], kBlack) << i;
  scribble(canvas);
  canvas.clear();
  for (uint32_t v : canvas.snapshot()) ASSERT_EQ(v, kBlack);
}

TEST(CanvasLazyClearTest, DrawsAfterClearMatchAFreshCanvas) {
  // The 32 by 32 images can sit exactly on grid cells, 70 by 40 spans several cells, and 5 by 3
  // fits inside one.
  const Image opaque32 = makeImage(32, 32, false), holes32 = makeImage(32, 32, true);
  const Image opaqueBig = makeImage(70, 40, false), holesBig = makeImage(70, 40, true);
  const Image small = makeImage(5, 3, false);
  // im is captured by reference. The images are locals of this test, so they outlive every use of
  // the draws.
  const auto image = [](const Image& im, float x, float y) { return Draw([&im, x, y](Canvas& c) { c.drawImage(im, x, y); }); };
  // The scale stays on the canvas until the next setScale. In the scaled case, every draw between
  // scale(2) and scale(1) is doubled.
  const auto scale = [](float s) { return Draw([s](Canvas& c) { c.setScale(s, s); }); };
  const auto row = [](float x1, float x2, float y) { return Draw([=](Canvas& c) { c.drawHorizontalLine(x1, x2, y, true); }); };
  const auto column = [](float x, float y1, float y2) { return Draw([=](Canvas& c) { c.drawVerticalLine(x, y1, y2, true); }); };
  const auto text = [](float x, float y) { return Draw([=](Canvas& c) { c.drawText(x, y, "Ab?9"); }); };
  struct Case {
    std::string what;
    std::vector<Draw> draws;
  };
  const std::vector<Case> cases = {
      {"nothing drawn", {}},
      {"opaque on the block grid", {image(opaque32, 0, 0), image(opaque32, 32, 32)}},
      {"opaque off the grid", {image(opaque32, 5, 7), image(opaque32, 40.5f, 33.9f)}},
      {"opaque clipped at the edges", {image(opaque32, -10, -3), image(opaqueBig, 60, 50)}},
      {"opaque over several blocks", {image(opaqueBig, 0, 0), image(opaqueBig, 31, 17)}},
      {"holes on the block grid", {image(holes32, 0, 0), image(holes32, 64, 32)}},
      {"holes off the grid and clipped", {image(holes32, 3, 1), image(holesBig, -5, 40), image(holes32, 90, 60)}},
      {"holes over opaque", {image(opaque32, 32, 0), image(holes32, 32, 0), image(holes32, 16, 0)}},
      {"opaque over holes", {image(holes32, 0, 32), image(opaque32, 0, 32)}},
      {"small images inside a block", {image(small, 2, 2), image(small, 30, 30)}},
      {"scaled opaque and holes",
       {scale(2), image(small, 0, 0), image(holes32, 10, 20), image(opaque32, 32, 0), scale(1), image(small, 90, 0)}},
      {"lines into pending blocks",
       {row(0, 95, 0), column(40, 5, 70), row(3, 90, 60), column(90, 69, 2), row(-50, 200, 30), column(65, -9, 99)}},
      {"text into pending blocks", {text(0, 0), text(50, 60), text(-4, -2)}},
      {"everything mixed",
       {image(opaque32, 0, 0), row(0, 40, 31), image(holes32, 32, 0), text(20, 10), image(opaque32, 64, 32),
        image(holesBig, 50, 20)}},
  };
  // Each case runs with and without reads, on 100 by 70 (3*32+4 by 2*32+6, edge cells cut) and on
  // 96 by 64 (exactly 3 by 2 cells).
  for (const Case& c : cases) {
    for (bool readBetween : {false, true}) {
      expectLikeFresh(100, 70, c.draws, readBetween, c.what + (readBetween ? " (read between)" : ""));
      expectLikeFresh(96, 64, c.draws, readBetween, c.what + " on whole blocks" + (readBetween ? " (read between)" : ""));
    }
  }
}

// Random draws and reads between clears, against an eagerly kept reference.
TEST(CanvasLazyClearTest, RandomDrawsAndClearsMatchAnEagerCanvas) {
  const std::vector<Image> images = {makeImage(32, 32, false), makeImage(32, 32, true), makeImage(45, 20, false),
                                     makeImage(45, 20, true), makeImage(3, 40, true)};
  // A fixed seed makes every round repeatable.
  std::mt19937 rng(12345);
  const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 40; ++round) {
    // Sizes down to 1 by 1 include canvases smaller than one grid cell.
    const int w = pick(1, 110), h = pick(1, 80);
    Canvas lazy(w, h);
    scribble(lazy);
    lazy.clear();
    // The expected picture, reset to black at each clear.
    std::vector<uint32_t> eager(size_t(w) * size_t(h), kBlack);
    for (int step = 0; step < 60; ++step) {
      // Op 0 clears, op 1 reads, op 2 draws a line, op 3 draws text, op 4 draws a scaled image, op
      // 5 draws a grid-row image at an arbitrary x, and ops 6 to 9 draw grid-aligned images.
      const int op = pick(0, 9);
      if (op == 0) {
        scribble(lazy);
        lazy.clear();
        std::fill(eager.begin(), eager.end(), kBlack);
        continue;
      }
      if (op == 1) {
        const int x = pick(0, w - 1), y = pick(0, h - 1);
        ASSERT_EQ(lazy.pixel(x, y), eager[size_t(y) * size_t(w) + size_t(x)]) << round << "/" << step;
        continue;
      }
      // Every other draw is done on a copy of the eager picture: a fresh canvas
      // given the eager pixels by an opaque image, then the draw.
      Canvas reference(w, h);
      Image now;
      now.width = w;
      now.height = h;
      now.pixels = eager;
      finishImage(now);
      reference.drawImage(now, 0, 0);
      // One time in four (pick(0,3)==0), x gets a half-pixel offset.
      const float x = float(pick(-50, w + 10)) + (pick(0, 3) == 0 ? 0.5f : 0.0f);
      const float y = float(pick(-50, h + 10));
      // The draws capture by reference, pick included, so they take further random numbers while
      // they run.
      const Draw draw = op == 2   ? Draw([&](Canvas& c) {
                            if (pick(0, 1) == 0) {
                              c.drawHorizontalLine(x, float(pick(-20, w + 20)), y, true);
                            } else {
                              c.drawVerticalLine(x, y, float(pick(-20, h + 20)), true);
                            }
                          })
                        : op == 3 ? Draw([&](Canvas& c) { c.drawText(x, y, "Hi!"); })
                        : op == 4 ? Draw([&](Canvas& c) {
                            c.setScale(1.5f, 2.0f);
                            c.drawImage(images[size_t(step) % images.size()], x, y);
                            c.setScale(1, 1);
                          })
                                  : Draw([&](Canvas& c) {
                                      // Ops 6 to 9 land on multiples of 32: x from -32 to 128 and
                                      // y from -32 to 96.
                                      c.drawImage(images[size_t(pick(0, int(images.size()) - 1))],
                                                  float(32 * pick(-1, 4)) + (op == 5 ? x : 0.0f), float(32 * pick(-1, 3)));
                                    });
      // Same random draws on both: replay the generator.
      const std::mt19937 before = rng;
      draw(lazy);
      rng = before;
      draw(reference);
      eager = reference.snapshot();
    }
    // The whole picture is compared at the end of each round, including pixels no single read
    // touched.
    ASSERT_EQ(lazy.snapshot(), eager) << "round " << round;
  }
}

}  // namespace
}  // namespace murro
