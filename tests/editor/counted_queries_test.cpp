// Between two intakes of events the editor counts input queries whose answers
// it knows instead of making them (the hover tests while the mouse cannot
// move, the questions of cells that no held control edits). Events must still
// arrive at the very query they would arrive at if every query were made, and
// everything the user sees and keeps must be the same either way.
#include <gtest/gtest.h>

#include <set>

#include "editor/cell_editing.h"
#include "editor/editing_view.h"
#include "editor/geometry.h"
#include "editor/level_switching.h"
#include "editor/murro_open.h"
#include "tests/support/editor_harness.h"
#include "tests/support/picture_checks.h"

namespace murro::testing {
namespace {

constexpr int kLevel2Cells = 6144;

// An editor with level 2 loaded and no query made yet; counting quiet queries
// `counted` or making every query one by one.
struct StartedEditor {
  EditorRun run;
  explicit StartedEditor(bool counted) {
    run.options.countQuietQueries = counted;
    run.platform = std::make_unique<Platform>(run.backend, run.folder.path(), run.options);
    if (!startUp(run.state, *run.platform)) throw std::runtime_error("the editor did not start");
  }
  Platform& platform() { return *run.platform; }
};

// --- cell editing: a cell's first question is its left-button one

// Cell-editing passes over level 2.
struct CellEditingPasses {
  StartedEditor editor;
  explicit CellEditingPasses(bool counted) : editor(counted) { editor.run.state.save_img = 3; }
  // A pass with the mouse inside `cell` and the left button going down at
  // query `query` of the pass (1: its first): what it leaves in the cell, and
  // the queries made.
  std::pair<int32_t, uint64_t> withButtonDownAt(int cell, uint64_t query) {
    Platform& platform = editor.platform();
    int32_t& element = (*editor.run.state.MapArea)[size_t(cell)];
    element = 100;
    const uint64_t before = platform.queriesMade();
    editor.run.backend.atQuery(before + 1, InputEvent::buttonUp(button::Left));
    editor.run.backend.atQuery(
        before + 1, InputEvent::mouseMove(cell % kCellsPerRow * kCellSize + 16, cell / kCellsPerRow * kCellSize + 16));
    editor.run.backend.atQuery(before + query, InputEvent::buttonDown(button::Left));
    platform.takeInEvents();  // the script has grown: none is due yet, the next comes at query 1
    cellEditing(editor.run.state, platform);
    EXPECT_TRUE(editor.run.backend.scriptDone());
    return {element, platform.queriesMade() - before};
  }
};

TEST(CountedQueries, CellEditingSeesAButtonFromTheQueryItArrivesAt) {
  // The cell's left-button question is query 4 * cell + 1 of the pass: a
  // button down arriving there or before paints it, one arriving later
  // (while the cell asks its other questions, or at a later cell) does not.
  CellEditingPasses counted(true), made(false);
  for (int cell : {0, 1, 255, 256, 3000, kLevel2Cells - 1}) {
    for (int offset = -2; offset <= 5; ++offset) {
      const int64_t query = int64_t(4) * cell + 1 + offset;
      if (query < 1 || query > 4 * kLevel2Cells) continue;
      SCOPED_TRACE("cell " + std::to_string(cell) + ", button down at query " + std::to_string(query));
      const auto countedPass = counted.withButtonDownAt(cell, uint64_t(query));
      EXPECT_EQ(countedPass.first, offset <= 0 ? 3 : 100);
      EXPECT_EQ(countedPass, made.withButtonDownAt(cell, uint64_t(query)));
    }
  }
}

// --- the drawing pass

// Drawing passes over level 1, each on the picture of the one before.
struct DrawingPasses {
  StartedEditor editor;
  explicit DrawingPasses(bool counted) : editor(counted) {
    if (!switchLevel(editor.run.state, editor.platform(), 1)) throw std::runtime_error("level 1 did not open");
  }
  // A pass with the mouse at `from` until query `query` of the pass (1: its
  // first), then at `to`: the picture, and the queries made.
  std::pair<Picture, uint64_t> withMoveAt(uint64_t query, std::pair<int, int> from, std::pair<int, int> to) {
    Platform& platform = editor.platform();
    const uint64_t before = platform.queriesMade();
    editor.run.backend.atQuery(before + 1, InputEvent::mouseMove(from.first, from.second));
    editor.run.backend.atQuery(before + query, InputEvent::mouseMove(to.first, to.second));
    platform.takeInEvents();  // the script has grown: none is due yet, the next comes at query 1
    platform.canvas().beginPicture();
    drawingPass(editor.run.state, platform);
    EXPECT_TRUE(editor.run.backend.scriptDone());
    return {platform.canvas().snapshot(), platform.queriesMade() - before};
  }
};

struct MoveDuringAPass {
  const char* what;
  std::pair<int, int> from, to;
  std::vector<uint64_t> queries;
  size_t picturesSeen;  // different pictures over those queries
};

std::vector<uint64_t> queriesFromTo(uint64_t first, uint64_t last) {
  std::vector<uint64_t> queries;
  for (uint64_t q = first; q <= last; ++q) queries.push_back(q);
  return queries;
}

TEST(CountedQueries, DrawingPassSeesTheMouseMoveFromTheQueryItArrivesAt) {
  const MoveDuringAPass moves[] = {
      // Before the move cell 0 asks 4 questions (x inside, y below), cells 1
      // to 255 one each (x left of them), cell 256, hovered, 4: queries 260
      // to 263. The move lands before, inside or after a hover test, at
      // every question of one, with every number of questions left before it.
      {"from cell 256 to cell 768, both on the canvas", {16, 48}, {16, 100},
       [] {
         std::vector<uint64_t> q = queriesFromTo(1, 8), around256 = queriesFromTo(255, 268);
         q.insert(q.end(), around256.begin(), around256.end());
         q.push_back(2000);
         return q;
       }(),
       3},
      // Cells 0 to 31 ask 2 questions each (x right of them), 32 to 34 too,
      // cell 35 (right of the canvas, hovered) 4, at queries 71 to 74: the move
      // makes it ask 1. The cells right of the canvas go four at a time where
      // their questions fit before the move, one by one where they may not.
      {"from cell 35 right of the canvas to cell 256", {1136, 16}, {16, 48}, queriesFromTo(60, 90), 1},
  };
  DrawingPasses counted(true), made(false);
  for (const MoveDuringAPass& move : moves) {
    std::set<Picture> seen;
    for (uint64_t query : move.queries) {
      SCOPED_TRACE(std::string(move.what) + ", moved at query " + std::to_string(query));
      const auto [countedPicture, countedQueries] = counted.withMoveAt(query, move.from, move.to);
      const auto [madePicture, madeQueries] = made.withMoveAt(query, move.from, move.to);
      EXPECT_EQ(countedQueries, madeQueries);
      EXPECT_TRUE(samePicture(countedPicture, madePicture));
      seen.insert(madePicture);
    }
    EXPECT_EQ(seen.size(), move.picturesSeen) << move.what;
  }
}

// --- whole sessions: events at query numbers all over several frames

struct Outcome : RunOutcome {
  std::vector<uint64_t> queriesAtPresent;
};

// Level 2 for a few frames (each some 31 000 queries), with an event every 1
// to 400 queries: the mouse moving over cells (and their edges), both buttons
// and the step keys going down and up, an arrow key scrolling, Left Shift and
// comma held into a release wait; then Escape.
Outcome sessionWithEventsEverywhere(bool counted) {
  EditorRun run;
  run.options.countQuietQueries = counted;
  run.platform = std::make_unique<Platform>(run.backend, run.folder.path(), run.options);
  run.backend.maxIdleFrames = 20;
  Outcome o{};
  run.backend.onShow = [&](uint64_t, const Canvas& canvas) {
    o.keepFrame(run, canvas);
    o.queriesAtPresent.push_back(run.platform->queriesMade());
  };
  const InputEvent cycle[] = {
      InputEvent::mouseMove(100, 40),       InputEvent::buttonDown(button::Left), InputEvent::mouseMove(132, 40),
      InputEvent::buttonUp(button::Left),   InputEvent::mouseMove(64, 64),        InputEvent::keyDown(vk::Period),
      InputEvent::mouseMove(65, 95),        InputEvent::keyUp(vk::Period),        InputEvent::mouseMove(700, 300),
      InputEvent::buttonDown(button::Right), InputEvent::buttonUp(button::Right), InputEvent::mouseMove(8000, 700),
      InputEvent::keyDown(vk::Comma),       InputEvent::keyUp(vk::Comma),         InputEvent::keyDown(vk::Left),
      InputEvent::mouseMove(31, 31),        InputEvent::keyUp(vk::Left),          InputEvent::mouseMove(500, 500),
      InputEvent::keyDown(vk::LShift),      InputEvent::keyDown(vk::Comma),       InputEvent::keyUp(vk::Comma),
      InputEvent::keyUp(vk::LShift),        InputEvent::mouseMove(-5, 20),
  };
  uint64_t query = 0, seed = 12345;
  for (size_t i = 0; query < 150000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    query += 1 + (seed >> 33) % 400;
    run.backend.atQuery(query, cycle[i % std::size(cycle)]);
  }
  run.backend.afterPresents(5, InputEvent::keyDown(vk::Escape));
  o.runToEnd(run);
  return o;
}

TEST(CountedQueries, SessionsWithEventsAtEveryStageAreTheSameEitherWay) {
  const Outcome made = sessionWithEventsEverywhere(false);
  const Outcome counted = sessionWithEventsEverywhere(true);
  ASSERT_EQ(made.exitCode, 0);
  expectSameOutcome(counted, made);
  EXPECT_EQ(counted.queriesAtPresent, made.queriesAtPresent);
  // The session did what it is for: the events fell in several frames and edited the level.
  EXPECT_GE(made.frames.size(), 5u);
  EXPECT_NE(made.file, randomDataFile());
}

}  // namespace
}  // namespace murro::testing
