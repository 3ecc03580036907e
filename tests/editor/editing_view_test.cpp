// The editing screen as presented: every cell's tile, the hover frame and brush
// preview over the cell under the mouse, and scrolling with the arrow keys.
// Each test writes level 2 itself, so it knows which tile every cell shows, and
// compares whole presented frames with the picture they must be.
#include "editor/editing_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "editor/level_file.h"
#include "editor/level_switching.h"
#include "editor/murro_open.h"
#include "editor/tiles.h"
#include "tests/support/editor_harness.h"
#include "tests/support/picture_checks.h"
#include "tools/demo_data.h"

namespace murro::testing {
namespace {

constexpr int kRows = 24;  // level 2, the level shown from start-up

using ElementAt = std::function<int(int col, int row)>;
using TileAt = std::function<const Image&(int col, int row)>;

// Tiles 1 to 63, different from each right, lower and diagonal neighbour; never tile 0, the brush.
int pattern(int col, int row) { return 1 + (col + 2 * row) % 63; }

// A "1.gen" whose level 2 holds element(col, row) in every cell.
std::vector<uint8_t> dataWithLevel2(const ElementAt& element) {
  std::vector<uint8_t> file = randomDataFile();
  const LevelEntry& level = kLevelTable[1];
  for (int i = 0; i < level.bytes; ++i) file[size_t(level.offset + i)] = uint8_t(element(i % 256, i / 256));
  return file;
}

const Image& solid(int n) {
  static const std::vector<Image> tiles = [] {
    std::vector<Image> all;
    for (int k = 0; k < 64; ++k) all.push_back(solidImage(tileColour(k)));
    return all;
  }();
  return tiles[size_t(n)];
}

// Level 2's cells moved `dx` cells right and `dy` cells down from where they
// were created, each showing tileAt(col, row); black where no cell is.
Picture levelPicture(const TileAt& tileAt, int dx, int dy) {
  Picture picture = blackPicture();
  for (int screenRow = 0; screenRow < kWindowHeight / 32; ++screenRow)
    for (int screenCol = 0; screenCol < kWindowWidth / 32; ++screenCol) {
      const int col = screenCol - dx, row = screenRow - dy;
      if (col >= 0 && col < 256 && row >= 0 && row < kRows) paint(picture, tileAt(col, row), 32 * screenCol, 32 * screenRow);
    }
  return picture;
}

Picture patternPicture(int dx, int dy) {
  return levelPicture([](int col, int row) -> const Image& { return solid(pattern(col, row)); }, dx, dy);
}

void writeTile(const EditorRun& run, int n, const Image& image) {
  std::string error;
  ASSERT_TRUE(demo::writePng(run.folder / tileName(n), image, false, &error)) << error;
}

TEST(EditingView, HoverMarksTheCellWhoseSquareHoldsTheMouse) {
  // The brush: transparent (black) but for a small block in the middle, so the
  // hovered cell's own tile and its frame lines show around it.
  Image dot = solidImage(0x00000000);
  for (int y = 12; y < 20; ++y)
    for (int x = 12; x < 20; ++x) dot.pixels[size_t(y * 32 + x)] = tileColour(0);
  finishImage(dot);

  struct Case {
    int mouseX, mouseY, col, row;
  };
  const Case cases[] = {
      {0, 0, 0, 0},     {100, 40, 3, 1},  {160, 96, 5, 3}, {192, 96, 6, 3},    // a cell's corner; one cell further
      {191, 127, 5, 3}, {160, 95, 5, 2},  {159, 96, 4, 3}, {1023, 767, 31, 23},  // last pixels inside; just outside
  };
  EditorRun run(64, dataWithLevel2(pattern));
  writeTile(run, 0, dot);
  run.backend.keepFrames = true;
  for (size_t k = 0; k < std::size(cases); ++k) run.mouseAfter(k, cases[k].mouseX, cases[k].mouseY);
  run.escapeAfter(std::size(cases));
  ASSERT_EQ(run.run(), 0);
  ASSERT_GE(run.backend.frames.size(), std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(::testing::Message() << "mouse at (" << c.mouseX << ", " << c.mouseY << ")");
    const int x = 32 * c.col, y = 32 * c.row;
    Picture expected = patternPicture(0, 0);
    // Top and left lines on the cell's own edges; the right and bottom ones lie
    // on the next cells, which are drawn later and cover them.
    paintWhite(expected, x, y, x + 31, y);
    paintWhite(expected, x, y, x, y + 31);
    paint(expected, dot, x, y);
    EXPECT_TRUE(samePicture(run.backend.frames[k].pixels, expected));
  }
}

TEST(EditingView, HoverTestReadsTheMouseForEachComparison) {
  // The pass's first queries are cell 0's four comparisons. The mouse starts
  // over cell (0, 1) and moves over cell (0, 0) between cell 0's x and y
  // comparisons: only cell 0 holds the mouse for every comparison made.
  EditorRun run(64, dataWithLevel2(pattern));
  ASSERT_TRUE(startUp(run.state, *run.platform));  // no input query: the pass's are the first
  run.mouseAfter(0, 16, 40);
  run.backend.atQuery(3, InputEvent::mouseMove(16, 8));
  run.platform->canvas().clear();
  drawingPass(run.state, *run.platform);
  run.platform->present(PresentTiming::VerticalBlank);
  ASSERT_TRUE(run.backend.scriptDone());
  Picture expected = patternPicture(0, 0);
  paint(expected, solid(0), 0, 0);  // the brush over cell (0, 0); it covers the frame's top and left lines
  EXPECT_TRUE(samePicture(run.backend.lastFrame, expected));
}

TEST(EditingView, HoverFrameShowsOnlyWhereNoLaterCellCoversIt) {
  EditorRun run(64, dataWithLevel2(pattern));
  std::map<uint64_t, Picture> shown;
  const std::vector<uint64_t> wanted = {0, 1, 2, 3, 4, 228, 229};
  run.backend.keepLastFrame = false;
  run.backend.onShow = [&](uint64_t index, const Canvas& canvas) {
    if (std::find(wanted.begin(), wanted.end(), index) != wanted.end()) shown[index] = canvas.snapshot();
  };
  run.mouseAfter(0, 100, 40).holdAfter(0, vk::Down);                        // frame 0: inner cell (3, 1)
  run.mouseAfter(1, 100, 710).releaseAfter(1, vk::Down);                    // frame 1: last row, cell (3, 23)
  run.mouseAfter(2, 100, 740);                                              // frame 2: below the last row
  run.holdAfter(3, vk::Right).releaseAfter(3 + 225, vk::Right);             // frames 3 to 227 scroll
  run.mouseAfter(228, 970, 400).mouseAfter(229, 970, 710).escapeAfter(230);  // column 255: rows 13 and 23
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(shown.size(), wanted.size());

  // Opaque brush over an opaque inner cell: the preview covers the top and left
  // lines, the neighbours the right and bottom ones. Nothing white anywhere.
  Picture expected = patternPicture(0, 0);
  paint(expected, solid(0), 96, 32);
  EXPECT_TRUE(samePicture(shown[0], expected)) << "inner cell";

  // Last row (moved up one cell by Down): the bottom line has no cell below it.
  expected = patternPicture(0, -1);
  paint(expected, solid(0), 96, 704);
  paintWhite(expected, 96, 736, 128, 736);
  EXPECT_TRUE(samePicture(shown[1], expected)) << "last row";

  EXPECT_TRUE(samePicture(shown[2], patternPicture(0, -1))) << "mouse over no cell: no frame, no preview";
  EXPECT_TRUE(samePicture(shown[3], patternPicture(0, -1))) << "Right first held: drawn before it scrolls";
  EXPECT_TRUE(samePicture(shown[4], patternPicture(-1, -1))) << "one step later";

  // Column 255, now at x 960: its right line has no cell right of it.
  expected = patternPicture(-225, -1);
  paint(expected, solid(0), 960, 384);
  paintWhite(expected, 992, 384, 992, 416);
  EXPECT_TRUE(samePicture(shown[228], expected)) << "column 255";

  expected = patternPicture(-225, -1);
  paint(expected, solid(0), 960, 704);
  paintWhite(expected, 992, 704, 992, 736);
  paintWhite(expected, 960, 736, 992, 736);
  EXPECT_TRUE(samePicture(shown[229], expected)) << "column 255, last row";
}

TEST(EditingView, HeldArrowsMoveTheLevelByACellEachFrameFromTheNextFrameOn) {
  EditorRun run(64, dataWithLevel2(pattern));
  run.backend.keepFrames = true;
  run.mouseAfter(0, 500, 400);
  run.holdAfter(1, vk::Right).releaseAfter(2, vk::Right);
  run.holdAfter(3, vk::Left).holdAfter(3, vk::Right).releaseAfter(4, vk::Left).releaseAfter(4, vk::Right);
  run.holdAfter(5, vk::Left).holdAfter(5, vk::Up).releaseAfter(6, vk::Left).releaseAfter(6, vk::Up);
  run.escapeAfter(8);
  ASSERT_EQ(run.run(), 0);

  // Cells the level is moved by, right and down, in the picture of frames 0 to 7.
  const std::pair<int, int> moved[] = {{0, 0}, {0, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {0, 1}, {0, 1}};
  ASSERT_GE(run.backend.frames.size(), std::size(moved));
  for (size_t k = 0; k < std::size(moved); ++k) {
    SCOPED_TRACE(::testing::Message() << "frame " << k);
    Picture expected = patternPicture(moved[k].first, moved[k].second);
    paint(expected, solid(0), 480, 384);  // the brush over the cell under the mouse
    EXPECT_TRUE(samePicture(run.backend.frames[k].pixels, expected));
  }
  ASSERT_EQ(run.state.GameObjectList.size(), 6144u);
  for (const TGameObject& cell : run.state.GameObjectList) {
    ASSERT_EQ(cell.X, 32.0 * (cell.id % 256)) << cell.id;
    ASSERT_EQ(cell.Y, 32.0 * (cell.id / 256) + 32.0) << cell.id;
  }
}

TEST(EditingView, LargerTileSpillsOverLaterCellsOnlyWhereTheyAreTransparent) {
  // Cell (4, 2) shows a 40 x 40 tile; right of it a tile whose left half is
  // black (transparent), below and diagonally opaque tiles.
  const auto element = [](int col, int row) {
    if (row == 2 && col == 4) return 5;
    if (row == 2 && col == 5) return 6;
    if (row == 3 && col == 4) return 7;
    if (row == 3 && col == 5) return 8;
    return 9;
  };
  Image halfTransparent = solidImage(tileColour(6));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 16; ++x) halfTransparent.pixels[size_t(y * 32 + x)] = 0x00000000;
  finishImage(halfTransparent);
  EditorRun run(64, dataWithLevel2(element));
  writeTile(run, 5, solidImage(tileColour(5), 40, 40));
  writeTile(run, 6, halfTransparent);
  run.backend.keepFrames = true;
  run.mouseAfter(0, 1000, 750).escapeAfter(0);
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(run.backend.frames.size(), 2u) << "one editing frame, then the shut-down frame";
  ASSERT_TRUE(run.state.tiles[5].has_value());
  EXPECT_EQ(run.state.tiles[5]->width, 40) << "kept at its own size";

  Picture expected = levelPicture(
      [&](int col, int row) -> const Image& {
        const int n = element(col, row);
        return n == 6 ? halfTransparent : solid(n);
      },
      0, 0);
  // The 8 columns of the big tile past its cell show under tile 6's transparent
  // half; next to them, under the rest of that half, the cleared background.
  paint(expected, solidImage(tileColour(5), 8, 32), 160, 64);
  paint(expected, solid(0), 992, 736);
  EXPECT_TRUE(samePicture(run.backend.frames[0].pixels, expected));
}

TEST(EditingView, TileWithoutImageShowsTheMissingTilePicture) {
  const Image& missing = missingTileImage();
  {
    SCOPED_TRACE("tile 0 undecodable, tile 7 a folder");
    const auto element = [](int col, int row) { return (col + 2 * row) % 64; };
    EditorRun run(64, dataWithLevel2(element));
    std::string error;
    ASSERT_TRUE(demo::writeFile(run.folder / tileName(0), {'n', 'o', 't', ' ', 'p', 'n', 'g'}, &error)) << error;
    std::filesystem::remove(run.folder / tileName(7));
    std::filesystem::create_directory(run.folder / tileName(7));
    run.backend.keepFrames = true;
    run.mouseAfter(0, 100, 40).escapeAfter(0);
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(run.backend.frames.size(), 2u);
    EXPECT_EQ(run.state.max_img, 64);
    Picture expected = levelPicture(
        [&](int col, int row) -> const Image& {
          const int n = element(col, row);
          return n == 0 || n == 7 ? missing : solid(n);
        },
        0, 0);
    paint(expected, missing, 96, 32);  // the brush, tile 0, has no image either
    EXPECT_TRUE(samePicture(run.backend.frames[0].pixels, expected));
  }
  {
    SCOPED_TRACE("no tiles at all");
    EditorRun run(0);
    run.backend.keepFrames = true;
    run.mouseAfter(0, 100, 40).escapeAfter(0);
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(run.backend.frames.size(), 2u);
    EXPECT_EQ(run.state.max_img, 0);
    EXPECT_TRUE(samePicture(run.backend.frames[0].pixels,
                            levelPicture([&](int, int) -> const Image& { return missing; }, 0, 0)));
  }
}

TEST(EditingView, BrushPreviewDrawsTheBrushTileUnlimited) {
  EditorRun run(64, dataWithLevel2(pattern));
  ASSERT_TRUE(startUp(run.state, *run.platform));
  run.mouseAfter(0, 100, 40);
  for (int32_t brush : {63, 64, 70, -1}) {
    SCOPED_TRACE(brush);
    run.state.save_img = brush;
    run.platform->canvas().clear();
    drawingPass(run.state, *run.platform);
    run.platform->present(PresentTiming::VerticalBlank);
    Picture expected = patternPicture(0, 0);
    paint(expected, brush == 63 ? solid(63) : missingTileImage(), 96, 32);
    EXPECT_TRUE(samePicture(run.backend.lastFrame, expected));
  }
}

TEST(EditingView, DrawingPassLimitsEveryCellsImageOnTheCanvasAndOffIt) {
  // Level 3 reaches right of and below the canvas; the mouse stands over a
  // cell off the canvas too. Each cell's Image is recomputed from its element.
  EditorRun run(64);
  ASSERT_TRUE(startUp(run.state, *run.platform));
  ASSERT_TRUE(switchLevel(run.state, *run.platform, 3));
  const int32_t elements[] = {0, 63, 64, 255, -1, INT32_MIN, INT32_MAX, 17, 1000, -64};
  const int32_t images[] = {1, 64, 64, 64, 1, 1, 64, 18, 64, 1};
  std::vector<int32_t>& map = *run.state.MapArea;
  for (size_t i = 0; i < map.size(); ++i) map[i] = elements[(i * 7) % std::size(elements)];
  for (TGameObject& cell : run.state.GameObjectList) cell.Image = -5;
  run.mouseAfter(0, 5000, 900);
  run.platform->canvas().beginPicture();
  drawingPass(run.state, *run.platform);
  for (const TGameObject& cell : run.state.GameObjectList)
    ASSERT_EQ(cell.Image, images[(size_t(cell.id) * 7) % std::size(images)]) << "cell " << cell.id;
}

}  // namespace
}  // namespace murro::testing
