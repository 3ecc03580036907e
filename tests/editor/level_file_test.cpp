// Reading and writing levels in "1.gen": exactly the level's area, nothing else.
#include "editor/level_file.h"

#include <gtest/gtest.h>

#include "editor/cell_objects.h"
#include "tests/support/editor_harness.h"
#include "tools/demo_data.h"

namespace murro::testing {
namespace {

// Fixture for one level at a time. Before each test, SetUp writes `original` to "1.gen". load(k)
// takes row k-1 of kLevelTable, so levels count from 1. It stores that row's offset and length in
// g_seeksteram and g_size before reading, so save() writes back exactly the area last loaded, even
// after a failed load.
struct LevelFileTest : EditorParts {
  std::vector<uint8_t> original = randomDataFile();

  void SetUp() override { write(original); }
  void write(const std::vector<uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(demo::writeFile(folder / "1.gen", bytes, &error)) << error;
  }
  std::vector<uint8_t> file() const { return demo::readFile(folder / "1.gen"); }
  bool load(int k) {
    const LevelEntry& e = kLevelTable[size_t(k - 1)];
    state.g_seeksteram = e.offset;
    state.g_size = e.bytes;
    // The same offset and length are passed on, so the call reads only the bytes of level k's
    // area.
    return LoadLevel2(state, platform, e.offset, e.bytes);
  }
  bool save() { return SaveLevel2(state, platform, state.g_seeksteram, state.g_size); }
};

// Level 2 starts at 0x77700 and ends at 0x78F00, which makes 0x1800 = 6144 cells. Cells 255 and
// 256 sit on either side of the step from row 0 to row 1, and 0x78F00 - 1 is cell 6143.
TEST_F(LevelFileTest, ReadsEachCellFromItsPlace) {
  original[0x77700] = 0xFF;
  original[0x77700 + 255] = 17;
  original[0x77700 + 256] = 18;
  original[0x78F00 - 1] = 19;
  write(original);
  ASSERT_TRUE(load(2));
  const std::vector<int32_t>& map = *state.MapArea;
  ASSERT_EQ(map.size(), 6144u);
  EXPECT_EQ(map[0], 255) << "0xFF reads as 255, never -1";
  EXPECT_EQ(map[255], 17);
  EXPECT_EQ(map[256], 18);
  EXPECT_EQ(map[6143], 19);
  // Every cell equals its byte at the same distance from the start, so the area is read as one
  // unbroken run.
  for (size_t i = 0; i < map.size(); ++i) ASSERT_EQ(map[i], original[0x77700 + i]);
}

TEST_F(LevelFileTest, ReadStartsBuffersAndCellsAfresh) {
  ASSERT_TRUE(load(2));
  CreateLevel(state, 256, 24);
  (*state.MapArea)[3] = 99;
  state.MapArea_save = state.MapArea;  // as a scramble leaves them
  // Loading level 1 must rebuild every part of the state and keep nothing from the shared array.
  // The cell list is emptied, g_id is reset, and the backup becomes a separate array of 2048
  // zeros.
  ASSERT_TRUE(load(1));
  EXPECT_TRUE(state.GameObjectList.empty());
  EXPECT_EQ(state.g_id, 0);
  ASSERT_EQ(state.MapArea_save->size(), 2048u);
  EXPECT_NE(state.MapArea_save.get(), state.MapArea.get());
  for (int32_t v : *state.MapArea_save) ASSERT_EQ(v, 0);
}

// Only the low eight bits are written. -1 gives 0xFF = 255, 256 gives 0, 300 = 256 + 44 gives 44,
// 511 gives 255, and -256 gives 0. Reading back yields these bytes, not the values that were
// stored.
TEST_F(LevelFileTest, WritesLowEightBitsAndReadsThemBack) {
  ASSERT_TRUE(load(2));
  std::vector<int32_t>& map = *state.MapArea;
  map[0] = -1;
  map[1] = 256;
  map[2] = 300;
  map[3] = 511;
  map[6143] = -256;
  ASSERT_TRUE(save());
  std::vector<uint8_t> now = file();
  EXPECT_EQ(now[0x77700], 255);
  EXPECT_EQ(now[0x77701], 0);
  EXPECT_EQ(now[0x77702], 44);
  EXPECT_EQ(now[0x77703], 255);
  EXPECT_EQ(now[0x78EFF], 0);
  ASSERT_TRUE(load(2));
  EXPECT_EQ((*state.MapArea)[0], 255);
  EXPECT_EQ((*state.MapArea)[2], 44);
}

// For each of the seven levels, an unedited load and save must leave the file byte for byte.
// Filling the level with 0xAB must then change that level's area and nothing else.
TEST_F(LevelFileTest, EachLevelWritesOnlyItsOwnArea) {
  for (int k = 1; k <= 7; ++k) {
    // The previous pass changed the file, so each level starts again from `original`.
    write(original);
    ASSERT_TRUE(load(k));
    ASSERT_EQ(state.MapArea->size(), size_t(kLevelTable[size_t(k - 1)].bytes));
    ASSERT_TRUE(save());
    EXPECT_EQ(file(), original) << "level " << k << " read and written back unedited";
    for (int32_t& v : *state.MapArea) v = 0xAB;
    ASSERT_TRUE(save());
    std::vector<uint8_t> now = file();
    EXPECT_TRUE(sameOutsideLevel(now, original, k)) << "level " << k;
    for (uint8_t b : levelArea(now, k)) ASSERT_EQ(b, 0xAB);
  }
}

// Level 2 ends at 0x78F00, so only levels 1 and 2 fit in a file of that length. Level 7 is
// readable at 0x80000 bytes but not at 0x7FFFF, so its area ends exactly at 0x80000.
TEST_F(LevelFileTest, FileLengthDecidesWhichLevelsCanBeRead) {
  struct Case {
    size_t size;
    std::vector<int> readable, unreadable;
  };
  for (const Case& c : {Case{0x78F00, {1, 2}, {3, 4, 5, 6, 7}}, Case{0x80000, {1, 2, 3, 4, 5, 6, 7}, {}},
                        Case{0x7FFFF, {1, 2, 3, 4, 5, 6}, {7}}}) {
    std::vector<uint8_t> bytes = randomDataFile(c.size);
    write(bytes);
    for (int k : c.readable) EXPECT_TRUE(load(k)) << "level " << k << " from " << c.size << " bytes";
    // A readable level is loaded first so that `before` is a known buffer. Every failed load that
    // follows must leave that same pointer in place.
    ASSERT_TRUE(load(c.readable.front()));
    auto before = state.MapArea;
    for (int k : c.unreadable) {
      EXPECT_FALSE(load(k)) << "level " << k << " from " << c.size << " bytes";
      EXPECT_EQ(state.MapArea, before) << "a failed read replaces nothing";
    }
    EXPECT_EQ(file(), bytes);
  }
}

// SaveLevel needs no editor state and writes only level 2's area. The first two cells are 5, and
// the other 6142 are 5 or 0. The zeros must make up 22% to 28% of them, about 1351 to 1720 cells.
TEST_F(LevelFileTest, SaveLevelWritesFivesAndZerosIntoLevelTwoOnly) {
  ASSERT_TRUE(SaveLevel(platform));
  std::vector<uint8_t> now = file();
  EXPECT_TRUE(sameOutsideLevel(now, original, 2));
  std::vector<uint8_t> area = levelArea(now, 2);
  EXPECT_EQ(area[0], 5);
  EXPECT_EQ(area[1], 5);
  size_t zeros = 0;
  for (size_t i = 2; i < area.size(); ++i) {
    ASSERT_TRUE(area[i] == 0 || area[i] == 5) << i;
    zeros += area[i] == 0;
  }
  EXPECT_NEAR(double(zeros) / 6142, 0.25, 0.03);
}

}  // namespace
}  // namespace murro::testing
