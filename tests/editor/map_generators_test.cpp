// The row mirror (H) and the random scramble (R): whole runs through the
// headless backend, judged by what reaches "1.gen".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "editor/level_file.h"
#include "tests/support/editor_harness.h"

namespace murro::testing {
namespace {

// One refresh period at 60 Hz, about 16.7 ms. Frames wait for the refresh, so a frame after a 500
// ms pause can show up to one period late.
constexpr double kPeriod = 1000.0 / 60;
// Each mirror prints this line once, and output is compared exactly, including the CR LF.
const char* const kMirrorLine = "Horizontal --- --- ---\r\n";

// Reverses each 256-cell row in place, so a row's cell 0 swaps with 255 and 127 with 128. It
// expects a length that is a whole number of rows.
std::vector<uint8_t> mirrored(std::vector<uint8_t> level) {
  for (size_t row = 0; row < level.size(); row += 256) std::reverse(level.begin() + long(row), level.begin() + long(row) + 256);
  return level;
}

// The scramble worked out independently: a fresh platform draws the same fixed
// sequence as a fresh editor; each cell takes the value that the drawn cell
// holds at that moment, so earlier results are read again.
std::vector<uint8_t> scrambled(std::vector<uint8_t> level) {
  HeadlessBackend backend;
  Platform platform(backend, "");
  // The upper bound is the last index. The draw is cut to size_t, and the test below expects the
  // last cell never to be chosen.
  const double last = double(level.size() - 1);
  // The copy goes into the same vector that is being read. When cell 5 draws index 2, it takes
  // cell 2's value as already rewritten, so the result is no permutation.
  for (size_t i = 0; i < level.size(); ++i) level[i] = level[size_t(platform.random(0, last))];
  return level;
}

// Cutting each value to uint8_t keeps the same low eight bits that a save writes.
std::vector<uint8_t> level2Now(const EditorState& state) {
  std::vector<uint8_t> bytes;
  for (int32_t v : *state.MapArea) bytes.push_back(uint8_t(v));
  return bytes;
}

// Two mirrors cancel out, so the file ends unchanged. Each mirror pauses at least 500 ms before
// its frame is shown, so even frame 0 appears no sooner than 500 ms.
TEST(MapGenerators, TwoMirrorsGiveTheLevelBackEachPausingHalfASecond) {
  EditorRun run;
  run.keepAllFrames();
  run.pressAfter(0, vk::H).pressAfter(1, vk::H).escapeAfter(2);
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.backend.out, std::string(kMirrorLine) + kMirrorLine + "Gotowo\r\n");
  EXPECT_EQ(run.fileNow(), run.originalFile);
  ASSERT_EQ(run.backend.frames.size(), 3u);
  const auto& f = run.backend.frames;
  EXPECT_GE(f[0].timeMs, 500.0);
  EXPECT_LE(f[0].timeMs, 500.0 + kPeriod + 1e-6);
  EXPECT_GE(f[1].timeMs - f[0].timeMs, 500.0);
  EXPECT_LE(f[1].timeMs - f[0].timeMs, 500.0 + kPeriod + 1e-6);
}

TEST(MapGenerators, MirrorReversesEveryRowOfTheSmallestAndLargestLevel) {
  for (int level : {1, 3}) {
    SCOPED_TRACE(level);
    EditorRun run;
    // The digit key switches to the level in frame 0, and H mirrors it in frame 1.
    run.pressAfter(0, vk::Digit1 + level - 1).pressAfter(1, vk::H).escapeAfter(2);
    EXPECT_EQ(run.run(), 0);
    auto before = levelArea(run.originalFile, level);
    auto after = levelArea(run.fileNow(), level);
    // The area is exactly rows × 256 cells, so the mirror works on whole rows only.
    ASSERT_EQ(after.size(), size_t(kLevelTable[size_t(level - 1)].rows) * 256);
    for (size_t row = 0; row < after.size(); row += 256) {
      // The end cells and the middle pair are checked one by one, so a failure names its row
      // before the whole-area comparison runs.
      ASSERT_EQ(after[row + 0], before[row + 255]) << "row " << row / 256;
      ASSERT_EQ(after[row + 255], before[row + 0]) << "row " << row / 256;
      ASSERT_EQ(after[row + 127], before[row + 128]) << "row " << row / 256;
      ASSERT_EQ(after[row + 128], before[row + 127]) << "row " << row / 256;
    }
    EXPECT_EQ(after, mirrored(before));
    EXPECT_TRUE(sameOutsideLevel(run.fileNow(), run.originalFile, level));
  }
}

TEST(MapGenerators, MirrorRightAfterAScrambleMirrorsTheScrambledLevel) {
  EditorRun run;
  std::vector<uint8_t> afterScramble;
  run.backend.onShow = [&](uint64_t index, const Canvas&) {
    // Frame 0's present comes after the scramble and before the mirror, so this records the
    // scrambled level.
    if (index == 0) afterScramble = level2Now(run.state);
  };
  run.pressAfter(0, vk::R).pressAfter(1, vk::H).escapeAfter(2);
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(afterScramble, scrambled(levelArea(run.originalFile, 2)));
  EXPECT_EQ(levelArea(run.fileNow(), 2), mirrored(afterScramble));
  // The scramble leaves the backup sharing the live array. After the mirror, the two must be
  // separate.
  EXPECT_NE(run.state.MapArea_save.get(), run.state.MapArea.get()) << "the mirror's copy is an array of its own";
  EXPECT_EQ(run.backend.out, std::string(kMirrorLine) + "Gotowo\r\n");
}

TEST(MapGenerators, FirstScrambleOfEveryRunIsTheSameAndNeverDrawsTheLastCell) {
  // Level 2 with a value that only its last cell holds.
  std::vector<uint8_t> file = randomDataFile();
  const LevelEntry& e = kLevelTable[1];
  // Every cell but the last gets (i * 37) % 250, which stays from 0 to 249; for example, i = 7
  // gives 259 % 250 = 9. Only the last cell holds 250.
  for (int32_t i = 0; i < e.bytes - 1; ++i) file[size_t(e.offset + i)] = uint8_t((i * 37) % 250);
  file[size_t(e.offset + e.bytes - 1)] = 250;
  const std::vector<uint8_t> before = levelArea(file, 2);
  // The values the scramble may copy, which are those of every cell except the last.
  const std::set<uint8_t> sources(before.begin(), before.end() - 1);

  std::vector<std::vector<uint8_t>> results;
  // Two separate runs, each with a fresh editor. Equal results show that the random sequence is
  // fixed from the start.
  for (int runs = 0; runs < 2; ++runs) {
    EditorRun run(64, file);
    run.keepAllFrames();
    run.pressAfter(0, vk::R).escapeAfter(0);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.backend.out, "Gotowo\r\n") << "the scramble says nothing";
    // Unlike the mirror, the scramble does not pause before the first frame.
    EXPECT_NEAR(run.backend.frames.at(0).timeMs, 0.0, 1e-6) << "the first frame is shown at once: no pause";
    results.push_back(levelArea(run.fileNow(), 2));
    EXPECT_TRUE(sameOutsideLevel(run.fileNow(), file, 2));
  }
  EXPECT_EQ(results[0], results[1]);
  const std::vector<uint8_t>& after = results[0];
  EXPECT_EQ(after, scrambled(before));
  EXPECT_NE(after, before);
  for (uint8_t v : after) ASSERT_TRUE(sources.count(v)) << int(v);
  // The last cell is overwritten, and no draw copies its 250, so that value disappears.
  EXPECT_EQ(std::count(after.begin(), after.end(), 250), 0) << "the last cell's own value is gone";
  // No permutation: some value is now held by more cells than before.
  bool repeats = false;
  // Counts every byte value. Any value held by more cells than before proves that cells were
  // copied, not swapped.
  for (int v = 0; v < 256; ++v)
    repeats |= std::count(after.begin(), after.end(), v) > std::count(before.begin(), before.end(), v);
  EXPECT_TRUE(repeats);
}

// A count of presses other than exactly one does nothing, and the query uses them up.
TEST(MapGenerators, TwoPressesBetweenTwoQueriesDoNothing) {
  struct Case {
    const char* name;
    std::function<void(EditorRun&)> script;
    // How many mirrors, zero or one, the case should leave in output and file.
    int mirrors;
  };
  const Case cases[] = {
      {"two H presses in one frame", [](EditorRun& r) { r.pressAfter(0, vk::H).pressAfter(0, vk::H); }, 0},
      {"two R presses in one frame", [](EditorRun& r) { r.pressAfter(0, vk::R).pressAfter(0, vk::R); }, 0},
      {"two H presses during a mirror's pause",
       [](EditorRun& r) {
         // The first H mirrors and starts the 500 ms pause. The two presses at 100 and 200 ms both
         // land before the next query, which counts two and so does nothing.
         r.pressAfter(0, vk::H);
         for (double t : {100.0, 200.0})
           r.backend.atTime(t, InputEvent::keyDown(vk::H)).atTime(t + 10, InputEvent::keyUp(vk::H));
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun run;
    c.script(run);
    run.escapeAfter(2);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.backend.shown, 3u);
    std::string out;
    for (int i = 0; i < c.mirrors; ++i) out += kMirrorLine;
    EXPECT_EQ(run.backend.out, out + "Gotowo\r\n");
    const std::vector<uint8_t> before = levelArea(run.originalFile, 2);
    // One mirror reverses level 2's rows; no mirror leaves it as it was.
    EXPECT_EQ(levelArea(run.fileNow(), 2), c.mirrors == 1 ? mirrored(before) : before);
  }
}

TEST(MapGenerators, HAndRInOneFrameMirrorOnly) {
  EditorRun run;
  // With H and R in the same frame, the mirror is done and the R press is dropped.
  run.pressAfter(0, vk::H).pressAfter(0, vk::R).escapeAfter(1);
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.backend.shown, 2u);
  EXPECT_EQ(levelArea(run.fileNow(), 2), mirrored(levelArea(run.originalFile, 2)));
}

TEST(MapGenerators, RPressedDuringTheMirrorsPauseScramblesInTheSameFrame) {
  EditorRun run;
  run.keepAllFrames();
  run.pressAfter(0, vk::H);
  // This press falls inside the mirror's 500 ms pause. It is acted on in the same frame, so the
  // scramble works on the mirrored level.
  run.backend.atTime(250, InputEvent::keyDown(vk::R)).atTime(260, InputEvent::keyUp(vk::R));
  run.escapeAfter(1);
  EXPECT_EQ(run.run(), 0);
  ASSERT_EQ(run.backend.shown, 2u) << "one editing frame, then the shut-down";
  EXPECT_GE(run.backend.frames[0].timeMs, 500.0);
  EXPECT_EQ(levelArea(run.fileNow(), 2), scrambled(mirrored(levelArea(run.originalFile, 2))));
  EXPECT_EQ(run.backend.out, std::string(kMirrorLine) + "Gotowo\r\n");
}

TEST(MapGenerators, KeysHeldThroughAMirrorReadAsUpUntilPressedAgain) {
  {
    SCOPED_TRACE("Escape");
    EditorRun run;
    // Escape is held from before the mirror. It must be released and held again before it ends the
    // run.
    run.holdAfter(0, vk::Escape).pressAfter(0, vk::H).releaseAfter(2, vk::Escape).holdAfter(3, vk::Escape);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.backend.shown, 4u) << "three editing frames: Escape ends nothing until pressed again";
  }
  {
    SCOPED_TRACE("Right arrow");
    EditorRun run;
    // Held from the start: the first frame scrolls, then the mirror drops it;
    // released and pressed again, it scrolls again in the third frame.
    run.holdAfter(0, vk::Right).pressAfter(0, vk::H).releaseAfter(2, vk::Right).holdAfter(2, vk::Right);
    run.escapeAfter(3);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.backend.shown, 4u);
    ASSERT_FALSE(run.state.GameObjectList.empty());
    // Each scroll moves cells by 32. -64 means two scrolls, in frame 0 and the third frame, so the
    // frames between did not count the held key.
    EXPECT_EQ(run.state.GameObjectList[0].X, -64.0);
  }
}

}  // namespace
}  // namespace murro::testing
