// Cell objects: where a level's cells stand, which ids they get, and which tile
// each one draws for its element.
#include "editor/cell_objects.h"

#include <gtest/gtest.h>

#include <climits>

#include "editor/editor_state.h"
#include "editor/level_file.h"
#include "editor/tiles.h"
#include "tests/support/editor_harness.h"
#include "tests/support/picture_checks.h"
#include "tools/demo_data.h"

namespace murro::testing {
namespace {

struct CellTest : EditorParts {
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(demo::writeFile(folder / "1.gen", randomDataFile(), &error)) << error;
    ASSERT_TRUE(openEditorWindow(platform, &error)) << error;
  }
  void scan(int tiles) {
    if (tiles > 0) writeSolidTiles(folder.path(), tiles);
    setTileImageFlags(platform);
    scanTiles(state, platform);
  }
  bool read(int k) {
    const LevelEntry& e = kLevelTable[size_t(k - 1)];
    state.g_seeksteram = e.offset;
    state.g_size = e.bytes;
    return LoadLevel2(state, platform, e.offset, e.bytes);
  }
  // Every cell of the list: id = index, at 32 x column, 32 x row, showing its element.
  void expectCellsOfLevel(size_t cells) {
    ASSERT_EQ(state.GameObjectList.size(), cells);
    const std::vector<int32_t>& map = *state.MapArea;
    for (size_t i = 0; i < cells; ++i) {
      const TGameObject& cell = state.GameObjectList[i];
      ASSERT_EQ(cell.id, int32_t(i));
      ASSERT_EQ(cell.X, 32.0 * double(i % 256)) << "id " << i;
      ASSERT_EQ(cell.Y, 32.0 * double(i / 256)) << "id " << i;
      ASSERT_EQ(cell.Image, map[i] + 1) << "id " << i;
    }
    EXPECT_EQ(state.g_id, int32_t(cells));
  }
};

TEST_F(CellTest, LevelCellsStandRowByRowWithIdsFromZero) {
  scan(64);
  ASSERT_TRUE(loadStartLevel(state, platform));
  expectCellsOfLevel(6144);
  const auto at = [&](size_t id) { return std::make_pair(state.GameObjectList[id].X, state.GameObjectList[id].Y); };
  EXPECT_EQ(at(0), std::make_pair(0.0, 0.0));
  EXPECT_EQ(at(255), std::make_pair(8160.0, 0.0));
  EXPECT_EQ(at(256), std::make_pair(0.0, 32.0));
  EXPECT_EQ(at(6143), std::make_pair(8160.0, 736.0));

  // The next read empties the list; the new level's cells start again at id 0.
  ASSERT_TRUE(read(1));
  CreateLevel(state, 256, 8);
  expectCellsOfLevel(2048);

  ASSERT_TRUE(read(3));
  for (auto [lx, ly] : {std::make_pair(0, 32), {256, 0}, {-1, 32}, {256, -5}}) CreateLevel(state, lx, ly);
  EXPECT_TRUE(state.GameObjectList.empty()) << "no rows or no columns: no cells";
  EXPECT_EQ(state.g_id, 0);
}

TEST_F(CellTest, CreateTakesTheTileUnlimitedAndTheNextId) {
  scan(64);
  state.g_id = 41;
  TGameObject::Create(state, 0, 0, 200);
  TGameObject::Create(state, -64, 96, -7);
  ASSERT_EQ(state.GameObjectList.size(), 2u);
  const TGameObject& a = state.GameObjectList[0];
  const TGameObject& b = state.GameObjectList[1];
  EXPECT_EQ(a.Image, 201) << "limited only when drawn";
  EXPECT_EQ(a.id, 41);
  EXPECT_EQ(std::make_pair(a.X, a.Y), std::make_pair(0.0, 0.0));
  EXPECT_EQ(b.Image, -6);
  EXPECT_EQ(b.id, 42);
  EXPECT_EQ(std::make_pair(b.X, b.Y), std::make_pair(-64.0, 96.0));
  EXPECT_EQ(state.g_id, 43);
}

// One cell, its element changed between draws: each draw shows the element's
// current value limited to the tiles found, the missing-tile picture where
// that tile has no image.
struct ClampCase {
  int32_t element;
  int32_t image;  // Image after the draw; the tile drawn is Image - 1
  bool missing;   // that tile has no image
};

TEST_F(CellTest, DrawSelfLimitsTheElementToTheTilesFound) {
  struct Group {
    const char* name;
    int tiles;            // solid fixture tiles s/0.png ...
    int32_t undecodable;  // a tile name turned into garbage, or -1
    std::vector<ClampCase> cases;
  };
  const Group groups[] = {
      {"64 tiles", 64, -1,
       {{0, 1, false}, {-1, 1, false}, {63, 64, false}, {64, 64, false}, {255, 64, false}, {17, 18, false},
        {INT_MIN, 1, false}, {-12, 1, false}}},
      {"no tiles", 0, -1, {{0, 1, true}, {5, 1, true}, {-1, 1, true}, {255, 1, true}}},
      {"3 tiles, tile 1 undecodable", 3, 1,
       {{0, 1, false}, {1, 2, true}, {2, 3, false}, {3, 3, false}, {200, 3, false}}},
  };
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    TempFolder tileFolder;
    Platform tilePlatform(backend, tileFolder.path());
    if (g.tiles > 0) writeSolidTiles(tileFolder.path(), g.tiles);
    if (g.undecodable >= 0) {
      std::string error;
      ASSERT_TRUE(demo::writeFile(tileFolder / tileName(g.undecodable), {1, 2, 3}, &error)) << error;
    }
    EditorState s;
    setTileImageFlags(tilePlatform);
    scanTiles(s, tilePlatform);
    ASSERT_EQ(s.max_img, g.tiles);
    s.MapArea = newLevelBuffer(1);
    TGameObject::Create(s, 64, 32, 0);
    TGameObject& cell = s.GameObjectList[0];
    for (const ClampCase& c : g.cases) {
      SCOPED_TRACE(c.element);
      (*s.MapArea)[0] = c.element;
      platform.canvas().clear();
      cell.DrawSelf(s, platform);
      platform.present(PresentTiming::VerticalBlank);
      EXPECT_EQ(cell.Image, c.image);
      Picture expected = blackPicture();
      paint(expected, c.missing ? missingTileImage() : solidImage(tileColour(c.image - 1)), 64, 32);
      EXPECT_TRUE(samePicture(backend.lastFrame, expected));
    }
  }
}

// The element as text in the built-in font, each character in a cell 8 pixels
// wide; '#' is a white pixel.
struct Figures {
  int32_t value;
  const char* rows[8];
};
const Figures kFigures[] = {
    {-12,
     {"..........#......###....",
      ".........##.....#...#...",
      "..........#.........#...",
      "#####.....#........#....",
      "..........#.......#.....",
      "..........#......#......",
      ".........###....#####...",
      "........................"}},
    {300,
     {"#####....###.....###....",
      "...#....#...#...#...#...",
      "..#.....#..##...#..##...",
      "...#....#.#.#...#.#.#...",
      "....#...##..#...##..#...",
      "#...#...#...#...#...#...",
      ".###.....###.....###....",
      "........................"}},
};

TEST_F(CellTest, DrawFiguresWritesTheElementUnlimitedAtTheCell) {
  scan(64);
  state.MapArea = newLevelBuffer(2);
  TGameObject::Create(state, 96, 64, 0);
  TGameObject::Create(state, 0, 736, 0);
  for (const Figures& figures : kFigures) {
    SCOPED_TRACE(figures.value);
    for (TGameObject& cell : state.GameObjectList) {
      (*state.MapArea)[size_t(cell.id)] = figures.value;
      platform.canvas().clear();
      cell.DrawFigures(state, platform);
      platform.present(PresentTiming::VerticalBlank);
      EXPECT_EQ(cell.Image, 1) << "Image is neither read nor changed";

      Picture expected = blackPicture();
      for (int y = 0; y < 8; ++y)
        for (int x = 0; figures.rows[y][x] != '\0'; ++x)
          if (figures.rows[y][x] == '#') paintWhite(expected, int(cell.X) + x, int(cell.Y) + y, int(cell.X) + x, int(cell.Y) + y);
      EXPECT_TRUE(samePicture(backend.lastFrame, expected));
    }
  }
}

}  // namespace
}  // namespace murro::testing
