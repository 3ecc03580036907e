// The tile table: which names the start-up scan counts, which of them give an
// image, and what is drawn for a tile number without one.
#include "editor/tiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "editor/editor_state.h"
#include "tests/support/editor_harness.h"
#include "tests/support/picture_checks.h"
#include "tools/demo_data.h"

namespace murro::testing {
namespace {

// What stands at one tile name in the fixture folder.
enum class At { Png, Folder, Garbage, EmptyFile, Fifo, Nothing };

struct TileFolderTest : EditorParts {
  // Lays out s/<n>.png for each entry; a Png is a solid tile of tileColour(n).
  void layOut(const std::vector<At>& names) {
    std::filesystem::create_directories(folder / "s");
    std::string error;
    for (size_t n = 0; n < names.size(); ++n) {
      const std::string path = folder / tileName(int32_t(n));
      switch (names[n]) {
        case At::Png:
          ASSERT_TRUE(demo::writePng(path, solidImage(tileColour(int(n))), false, &error)) << error;
          break;
        case At::Folder:
          std::filesystem::create_directories(path);
          break;
        case At::Garbage:
          ASSERT_TRUE(demo::writeFile(path, {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9}, &error)) << error;
          break;
        case At::EmptyFile:
          ASSERT_TRUE(demo::writeFile(path, {}, &error)) << error;
          break;
        case At::Fifo:  // a named pipe nobody writes to: opening it to read would wait forever
          ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
          break;
        case At::Nothing:
          break;
      }
    }
  }
  void scan() {
    setTileImageFlags(platform);
    scanTiles(state, platform);
  }
};

struct ScanCase {
  const char* name;
  std::vector<At> names;  // empty: no "s" folder at all
  int32_t maxImg;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

std::vector<At> pngs(int count) { return std::vector<At>(size_t(count), At::Png); }

struct TileScan : TileFolderTest, ::testing::WithParamInterface<ScanCase> {};

TEST_P(TileScan, CountsNamesUpToTheFirstGapAndKeepsEachImageAtItsNumber) {
  const ScanCase& c = GetParam();
  if (!c.names.empty()) layOut(c.names);
  scan();
  ASSERT_EQ(state.max_img, c.maxImg);
  ASSERT_EQ(state.tiles.size(), size_t(c.maxImg));
  for (int32_t n = 0; n < c.maxImg; ++n) {
    SCOPED_TRACE(tileName(n));
    const std::optional<Image>& tile = state.tiles[size_t(n)];
    if (c.names[size_t(n)] != At::Png) {
      EXPECT_FALSE(tile.has_value()) << "a name that gives no image counts, without an image";
      continue;
    }
    ASSERT_TRUE(tile.has_value());
    ASSERT_EQ(tile->width, 32);
    ASSERT_EQ(tile->height, 32);
    EXPECT_EQ(tile->at(0, 0), tileColour(n)) << "tile n is the image of s/<n>.png";
    EXPECT_EQ(tile->at(31, 31), tileColour(n));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TileScan,
    ::testing::Values(
        ScanCase{"sixty_four", pngs(64), 64},
        ScanCase{"gap_ends_the_scan", {At::Png, At::Png, At::Png, At::Nothing, At::Png, At::Png}, 3},
        ScanCase{"folder_counts_without_image", {At::Png, At::Png, At::Folder, At::Png, At::Png, At::Png}, 6},
        ScanCase{"undecodable_counts_without_image", {At::Garbage, At::Png, At::EmptyFile, At::Png}, 4},
        ScanCase{"no_tile_folder", {}, 0},
        ScanCase{"first_name_missing", {At::Nothing, At::Png, At::Png}, 0},
        ScanCase{"fifo_ends_the_scan_unopened", {At::Png, At::Fifo, At::Png}, 1},
        ScanCase{"two_digit_names", pngs(100), 100}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// What the image flags of the scan do: black is transparent in a tile without
// alpha of its own (masked), alpha of its own is kept as it is, and a tile is
// drawn with its pixels as they are in the file, no blend at an edge (not filtered).
TEST_F(TileFolderTest, TilesAreMaskedAndDrawnUnfiltered) {
  // Left half opaque black, right half the tile's colour.
  Image halves = solidImage(tileColour(1));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 16; ++x) halves.pixels[size_t(y * 32 + x)] = kBlack;
  finishImage(halves);
  std::filesystem::create_directories(folder / "s");
  std::string error;
  ASSERT_TRUE(demo::writePng(folder / tileName(0), halves, false, &error)) << error;
  ASSERT_TRUE(demo::writePng(folder / tileName(1), halves, true, &error)) << error;
  ASSERT_TRUE(demo::writePng(folder / tileName(2), solidImage(tileColour(2)), false, &error)) << error;
  scan();
  ASSERT_EQ(state.max_img, 3);
  ASSERT_TRUE(openEditorWindow(platform, &error)) << error;

  // Tile 2 under tiles 0 and 1: it shows through the masked black only.
  platform.canvas().clear();
  for (int n : {0, 1}) {
    drawTile(state, platform, 2, float(64 * n), 0);
    drawTile(state, platform, n, float(64 * n), 0);
  }
  platform.present(PresentTiming::VerticalBlank);
  Picture expected = blackPicture();
  paint(expected, solidImage(tileColour(2)), 0, 0);
  paint(expected, solidImage(tileColour(1), 16, 32), 16, 0);
  paint(expected, halves, 64, 0);
  EXPECT_TRUE(samePicture(backend.lastFrame, expected));
}

// drawTile draws any tile number: its own image when it has one, else the
// missing-tile picture, never another tile's image.
TEST_F(TileFolderTest, DrawsItsImageOrTheMissingTilePicture) {
  layOut({At::Png, At::Garbage, At::Png});
  scan();
  ASSERT_EQ(state.max_img, 3);
  std::string error;
  ASSERT_TRUE(openEditorWindow(platform, &error)) << error;

  const Image& missing = missingTileImage();
  ASSERT_EQ(missing.width, 32);
  ASSERT_EQ(missing.height, 32);
  ASSERT_TRUE(missing.fullyOpaque) << "it covers what is under it like any opaque tile";

  struct Case {
    int32_t n;
    const Image* shows;
  };
  const Image tile0 = solidImage(tileColour(0)), tile2 = solidImage(tileColour(2));
  const Case cases[] = {{0, &tile0},   {2, &tile2},  {1, &missing},        {3, &missing},
                        {-1, &missing}, {64, &missing}, {INT_MIN, &missing}, {INT_MAX, &missing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    platform.canvas().clear();
    drawTile(state, platform, c.n, 40.0f, 20.0f);
    platform.present(PresentTiming::VerticalBlank);
    Picture expected = blackPicture();
    paint(expected, *c.shows, 40, 20);
    EXPECT_TRUE(samePicture(backend.lastFrame, expected));
  }
}

// Any size is accepted and kept: a strip twice as wide as 8192 pixels draws
// its last columns where they belong.
TEST_F(TileFolderTest, AWideStripIsKeptWhole) {
  Image strip = solidImage(0, 16384, 8);
  for (int x = 0; x < strip.width; ++x)
    for (int y = 0; y < strip.height; ++y)
      strip.pixels[size_t(y) * size_t(strip.width) + size_t(x)] = makeArgb(255, uint8_t(x), uint8_t(x >> 8), uint8_t(1 + y));
  finishImage(strip);
  std::filesystem::create_directories(folder / "s");
  std::string error;
  ASSERT_TRUE(demo::writePng(folder / tileName(0), strip, false, &error)) << error;
  scan();
  ASSERT_EQ(state.max_img, 1);
  ASSERT_TRUE(state.tiles[0].has_value());
  EXPECT_EQ(state.tiles[0]->width, 16384);
  EXPECT_EQ(state.tiles[0]->height, 8);
  EXPECT_EQ(backend.err, "");

  ASSERT_TRUE(openEditorWindow(platform, &error)) << error;
  platform.canvas().clear();
  drawTile(state, platform, 0, -15000.0f, 100.0f);  // columns 15000 to 16023 in view
  platform.present(PresentTiming::VerticalBlank);
  Picture expected = blackPicture();
  paint(expected, strip, -15000, 100);
  EXPECT_TRUE(samePicture(backend.lastFrame, expected));
}

// A picture beyond what one may take, beyond what all may take together, or in
// a file beyond what a tile file may have, is refused: its tile counts, has no
// image, and one line on standard error names it and says why.
TEST_F(TileFolderTest, TilesBeyondTheLimitsAreRefusedOneLineEach) {
  PlatformOptions options;
  options.imageLimits.pixelBytes = 8 << 10;  // a 32 x 32 tile takes 4 KiB
  options.allImagesBytes = 10 << 10;
  Platform limited(backend, folder.path(), options);
  std::filesystem::create_directories(folder / "s");
  const std::pair<int, int> sides[] = {{32, 32}, {64, 64}, {32, 32}, {32, 32}, {16, 16}, {8, 8}};
  std::string error;
  for (size_t n = 0; n < std::size(sides); ++n)
    ASSERT_TRUE(demo::writePng(folder / tileName(int32_t(n)),
                               solidImage(tileColour(int(n)), sides[n].first, sides[n].second), false, &error))
        << error;
  // Tile 5's file reaches 300 MiB: sparse, nothing on the disk past its picture.
  std::filesystem::resize_file(folder / tileName(5), uint64_t(300) << 20);

  setTileImageFlags(limited);
  scanTiles(state, limited);
  ASSERT_EQ(state.max_img, 6) << "a refused tile counts";
  const bool loaded[] = {true, false, true, false, true, false};
  for (size_t n = 0; n < std::size(loaded); ++n) EXPECT_EQ(state.tiles[n].has_value(), loaded[n]) << tileName(int32_t(n));

  const std::string& err = backend.err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  for (const char* reason : {"64 x 64 pixels would take 16384 bytes, more than the 8192 bytes one picture may take",
                             "32 x 32 pixels would take 4096 bytes, more than the 2048 bytes that all pictures",
                             "the file has 300 MiB, more than the 256 MiB a picture file may have"})
    EXPECT_NE(err.find(reason), std::string::npos) << reason << "\n" << err;
  for (int n : {1, 3, 5}) EXPECT_NE(err.find("tile " + (folder / tileName(n)) + ": "), std::string::npos) << err;
}

}  // namespace
}  // namespace murro::testing
