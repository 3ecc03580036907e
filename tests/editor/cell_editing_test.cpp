// Cell editing in whole runs: which mouse positions edit a cell, how held
// inputs combine, unbounded values and their low 8 bits in "1.gen", and the
// Left Shift release wait that turns a held comma or period into one step per press.
#include <gtest/gtest.h>

#include <functional>

#include "editor/cell_editing.h"
#include "editor/level_file.h"
#include "editor/murro_open.h"
#include "tests/support/editor_harness.h"

namespace murro::testing {
namespace {

constexpr size_t kLevel2 = 0x77700;  // cell 0 of level 2, the level after start-up

// A random data file with some of level 2's cells set to known values.
std::vector<uint8_t> level2With(std::initializer_list<std::pair<size_t, uint8_t>> cells) {
  std::vector<uint8_t> file = randomDataFile();
  for (const auto& [cell, value] : cells) file[kLevel2 + cell] = value;
  return file;
}


// An editor that fails to wait would step frame after frame until the timed
// release; end such a run as a failure rather than let it go on.
void limitFrames(EditorRun& run, uint64_t frames) {
  run.backend.onShow = [frames](uint64_t index, const Canvas&) {
    if (index >= frames) throw ScriptExhausted("more frames than the script allows");
  };
}

// --- where the mouse must be: strictly inside the cell's grid lines

struct EditSpot {
  int x, y;
  bool editsCell0;
};

TEST(CellEditing, LeftButtonEditsOnlyStrictlyInsideTheCell) {
  // Cell 0 stands at (0, 0); cells 1 (right) and 256 (below) and 257 share its lines.
  const EditSpot spots[] = {
      {1, 1, true},   {16, 16, true},   {31, 31, true},    // the 31 x 31 interior
      {0, 16, false}, {16, 0, false},                      // the cell's first column and row
      {32, 16, false}, {16, 32, false}, {32, 32, false},  // lines between cells: no cell at all
  };
  for (const EditSpot& s : spots) {
    SCOPED_TRACE("mouse at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")");
    EditorRun run(64, level2With({{0, 0x40}, {1, 0x40}, {256, 0x40}, {257, 0x40}}));
    run.state.save_img = 3;
    run.mouseAfter(0, s.x, s.y);
    run.buttonDownAfter(0, button::Left);
    run.escapeAfter(1);
    ASSERT_EQ(run.run(), 0);
    std::vector<uint8_t> expected = run.originalFile;
    if (s.editsCell0) expected[kLevel2] = 3;
    EXPECT_EQ(run.fileNow(), expected);
  }
}

TEST(CellEditing, EditTestReadsTheMouseForEachComparison) {
  // The pass's first queries are cell 0's: the left button, then x, x, y, y.
  // The mouse starts inside cell (0, 1) and moves inside cell (0, 0) between
  // the x and the y comparisons: only cell 0 holds it for every comparison made.
  EditorRun run;
  ASSERT_TRUE(startUp(run.state, *run.platform));  // no input query: the pass's are the first
  std::vector<int32_t>& map = *run.state.MapArea;
  map[0] = map[256] = 100;
  run.state.save_img = 3;
  run.mouseAfter(0, 16, 48).buttonDownAfter(0, button::Left);
  run.backend.atQuery(4, InputEvent::mouseMove(16, 16));
  cellEditing(run.state, *run.platform);
  ASSERT_TRUE(run.backend.scriptDone());
  EXPECT_EQ(map[0], 3);
  EXPECT_EQ(map[256], 100);
}

TEST(CellEditing, LeftButtonPaintsTileZeroBeforeAnyPick) {
  EditorRun run(64, level2With({{0, 0x40}}));
  run.mouseAfter(0, 16, 16);
  run.buttonDownAfter(0, button::Left);
  run.escapeAfter(1);
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.fileNow()[kLevel2], 0);
}

TEST(CellEditing, PaintsTheCellUnderTheMouseAfterThisFramesScroll) {
  // Right arrow and the button in the same frame: the scroll comes first, so cell 0
  // now spans -32..0 and the pointer, dragged off the window to x = -16, is over it.
  EditorRun run(64, level2With({{0, 0x40}, {1, 0x40}}));
  run.state.save_img = 3;
  run.mouseAfter(0, -16, 16).holdAfter(0, vk::Right);
  run.buttonDownAfter(0, button::Left);
  run.escapeAfter(1);
  ASSERT_EQ(run.run(), 0);
  std::vector<uint8_t> expected = run.originalFile;
  expected[kLevel2] = 3;
  EXPECT_EQ(run.fileNow(), expected);
}

// --- inputs held together in one frame combine in the order left, right, comma, period

struct Combination {
  const char* name;
  bool left, right, comma, period;
  uint8_t before, after;
};

TEST(CellEditing, HeldInputsCombineInStatementOrder) {
  const Combination table[] = {
      {"left+right", true, true, false, false, 100, 5},
      {"left+comma", true, false, true, false, 100, 2},    // brush 3, then lowered
      {"left+period", true, false, false, true, 100, 4},
      {"right+comma", false, true, true, false, 100, 4},
      {"right+period", false, true, false, true, 100, 6},
      {"comma+period", false, false, true, true, 100, 100},
      {"comma below 0", false, false, true, false, 0, 255},
      {"period above 255", false, false, false, true, 255, 0},
  };
  for (const Combination& c : table) {
    SCOPED_TRACE(c.name);
    EditorRun run(64, level2With({{0, c.before}}));
    run.state.save_img = 3;
    run.mouseAfter(0, 16, 16);
    if (c.left) run.buttonDownAfter(0, button::Left);
    if (c.right) run.buttonDownAfter(0, button::Right);
    if (c.comma) run.holdAfter(0, vk::Comma);
    if (c.period) run.holdAfter(0, vk::Period);
    run.escapeAfter(1);
    ASSERT_EQ(run.run(), 0);
    std::vector<uint8_t> expected = run.originalFile;
    expected[kLevel2] = c.after;
    EXPECT_EQ(run.fileNow(), expected);
  }
}

TEST(CellEditing, HeldKeyStepsOncePerFrameWithoutBounds) {
  struct Held {
    int key;
    uint8_t before;
    int frames;
    int32_t inMemory;
    uint8_t written;
  };
  const Held table[] = {
      {vk::Comma, 0, 5, -5, 256 - 5},
      {vk::Period, 254, 4, 258, 2},
  };
  for (const Held& h : table) {
    SCOPED_TRACE(h.key);
    EditorRun run(64, level2With({{0, h.before}}));
    run.mouseAfter(0, 16, 16).holdAfter(0, h.key);
    run.releaseAfter(uint64_t(h.frames), h.key).escapeAfter(uint64_t(h.frames));
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(run.backend.shown, uint64_t(h.frames) + 1);
    EXPECT_EQ((*run.state.MapArea)[0], h.inMemory) << "the level buffer keeps values outside 0-255";
    std::vector<uint8_t> expected = run.originalFile;
    expected[kLevel2] = h.written;
    EXPECT_EQ(run.fileNow(), expected);
  }
}

// --- Left Shift: one step per press, and nothing presented until the key is released.
// Every run starts with the mouse over cell 0 (value 100) and Left Shift and
// comma held; events during a wait come by virtual time, and no frame is
// presented meanwhile.

struct FrameTime {
  size_t frame;
  double atLeast, below;  // presented at a virtual time in [atLeast, below)
  const char* why;
};

struct ShiftWait {
  const char* name;
  std::function<void(EditorRun&)> script;  // what follows the common start
  size_t frames;                           // presented in all, the shut-down frame included
  std::vector<FrameTime> times;
  uint8_t value;  // cell 0 afterwards, in the level buffer and in "1.gen"
};

constexpr double kNever = 1e300;

TEST(CellEditing, LeftShiftWaitsForTheKeysRelease) {
  const ShiftWait table[] = {
      {"one step per press, the frame held until release",
       [](EditorRun& run) {
         run.backend.atTime(1000, InputEvent::keyUp(vk::Comma));
         run.holdAfter(3, vk::Comma);  // a second press, three frames later
         run.backend.atTime(2000, InputEvent::keyUp(vk::Comma));
         run.escapeAfter(5);
       },
       6,
       {{0, 1000, kNever, "the first frame waits for comma's release"},
        {2, 0, 1100, "frames without a held comma run at the refresh"},
        {3, 2000, kNever, "the second press waits again"}},
       98},
      {"a wait that ends between two refreshes: the next frame keeps to the grid that the first frame began",
       [](EditorRun& run) {
         run.backend.atTime(1000, InputEvent::keyUp(vk::Comma));
         run.holdAfter(3, vk::Comma);
         run.backend.atTime(2010, InputEvent::keyUp(vk::Comma));
         run.escapeAfter(5);
       },
       6,
       {{0, 1000, 1000 + 1e-6, "the first frame is shown as soon as the wait ends"},
        {1, 1000 + 1000.0 / 60 - 1e-6, 1000 + 1000.0 / 60 + 1e-6, "one refresh later"},
        {3, 1000 + 61 * 1000.0 / 60 - 1e-6, 1000 + 61 * 1000.0 / 60 + 1e-6,
         "released at 2010 ms: shown at the next refresh, 2016.7 ms, not a period after the release"},
        {4, 1000 + 62 * 1000.0 / 60 - 1e-6, 1000 + 62 * 1000.0 / 60 + 1e-6, "and on the grid from then on"}},
       98},
      {"releasing Left Shift does not end the wait, and a close request is kept",
       [](EditorRun& run) {
         run.backend.atTime(300, InputEvent::keyUp(vk::LShift));
         run.backend.atTime(600, InputEvent::closeRequest());
         run.backend.atTime(1000, InputEvent::keyUp(vk::Comma));
       },
       2,  // the close request made during the wait ends the editor after one frame
       {{0, 1000, kNever, "released at 1000 ms"}},
       99},
      {"focus loss ends the wait and forgets the held keys",
       [](EditorRun& run) {
         run.backend.atTime(500, InputEvent::focusLost());
         // Comma is never released: forgotten, it reads as up from now on.
         run.escapeAfter(4);
       },
       5,
       {{0, 500, 600, "right after the focus loss"}},
       99},
      {"after the comma's wait the period statement runs for the same cell",
       [](EditorRun& run) {
         run.holdAfter(0, vk::Period);
         run.backend.atTime(1000, InputEvent::keyUp(vk::Comma));
         run.backend.atTime(2000, InputEvent::keyUp(vk::Period));
         run.escapeAfter(2);
       },
       3,
       {{0, 2000, kNever, "down, wait for comma, up, wait for period"}},
       100},
  };
  for (const ShiftWait& c : table) {
    SCOPED_TRACE(c.name);
    EditorRun run(64, level2With({{0, 100}}));
    run.backend.keepFrames = true;
    limitFrames(run, 10);
    run.mouseAfter(0, 16, 16).holdAfter(0, vk::LShift).holdAfter(0, vk::Comma);
    c.script(run);
    ASSERT_EQ(run.run(), 0);
    const auto& frames = run.backend.frames;
    ASSERT_EQ(frames.size(), c.frames);
    for (const FrameTime& t : c.times) {
      EXPECT_GE(frames[t.frame].timeMs, t.atLeast) << "frame " << t.frame << ": " << t.why;
      EXPECT_LT(frames[t.frame].timeMs, t.below) << "frame " << t.frame << ": " << t.why;
    }
    EXPECT_EQ((*run.state.MapArea)[0], c.value);
    EXPECT_EQ(run.fileNow()[kLevel2], c.value);
  }
}

TEST(CellEditing, RightShiftOrTheGridLineMeansNoWait) {
  // A wait here would ask for input that only comes after a present: the run would fail.
  struct Case {
    const char* name;
    int shift, x;
    uint8_t after;
  };
  const Case table[] = {
      {"right shift: one step per frame", vk::RShift, 16, 97},
      {"left shift on the line between cells: no step", vk::LShift, 32, 100},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    EditorRun run(64, level2With({{0, 100}, {1, 100}}));
    run.backend.keepFrames = true;
    run.mouseAfter(0, c.x, 16).holdAfter(0, c.shift).holdAfter(0, vk::Comma);
    run.releaseAfter(3, vk::Comma).escapeAfter(3);
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(run.backend.frames.size(), 4u);
    EXPECT_LT(run.backend.frames[2].timeMs, 60.0);
    std::vector<uint8_t> expected = run.originalFile;
    expected[kLevel2] = c.after;
    EXPECT_EQ(run.fileNow(), expected);
  }
}

}  // namespace
}  // namespace murro::testing
