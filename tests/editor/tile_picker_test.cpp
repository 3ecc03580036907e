// The tile picker and the moves between the editing screen and it: whole runs
// through the headless backend.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/level_file.h"
#include "editor/murro_open.h"
#include "editor/tile_picker.h"
#include "editor/tiles.h"
#include "tests/support/editor_harness.h"
#include "tests/support/picture_checks.h"

namespace murro::testing {
namespace {

constexpr double kPeriod = 1000.0 / 60;

// E: an editing frame (the level fills the window), P: a picker frame (black
// beyond the grid), S: the shut-down frame.
std::string frameKinds(const HeadlessBackend& backend) {
  std::string kinds;
  for (const auto& f : backend.frames) {
    if (f.timing == PresentTiming::Default)
      kinds += 'S';
    else
      kinds += f.pixels[size_t(600) * kWindowWidth + 600] == kBlack ? 'P' : 'E';
  }
  return kinds;
}

// The picker's picture with no hover frame: tiles 0..63 row by row at the top
// left, tiles without an image as the missing-tile picture, black elsewhere.
Picture plainPicker(int tilesWithImages) {
  Picture px = blackPicture();
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      int n = 8 * (y / 32) + x / 32;
      px[size_t(y) * kWindowWidth + size_t(x)] = n < tilesWithImages ? tileColour(n) : missingTileImage().at(x % 32, y % 32);
    }
  return px;
}

// --- every move between the two loops and to the end

struct Transition {
  const char* name;
  std::function<void(EditorRun&)> script;
  const char* frames;  // expected kinds of the presented frames, in order
  std::function<void(EditorRun&)> check = nullptr;
};

void openPickerAtStart(EditorRun& r) { r.mouseAfter(0, 900, 700).pressAfter(0, vk::Space); }

const Transition kTransitions[] = {
    {"space_opens_the_picker",
     [](EditorRun& r) { r.mouseAfter(0, 900, 700).pressAfter(1, vk::Space).escapeAfter(2); }, "EPES"},
    {"two_spaces_open_nothing",
     [](EditorRun& r) { r.mouseAfter(0, 900, 700).pressAfter(1, vk::Space).pressAfter(1, vk::Space).escapeAfter(2); },
     "EES"},
    {"two_spaces_in_the_picker_keep_it",
     [](EditorRun& r) {
       openPickerAtStart(r);
       r.pressAfter(1, vk::Space).pressAfter(1, vk::Space).escapeAfter(2);
     },
     "PPES"},
    {"space_in_the_picker_returns_at_once",
     [](EditorRun& r) {
       openPickerAtStart(r);
       r.pressAfter(1, vk::Space).escapeAfter(2);
     },
     "PES"},
    {"close_in_the_picker_is_used_up",
     [](EditorRun& r) {
       openPickerAtStart(r);
       // The editing frame after the picker paints cell (1, 1) with the right button.
       r.backend.afterPresents(1, InputEvent::closeRequest())
           .afterPresents(1, InputEvent::mouseMove(40, 40))
           .afterPresents(1, InputEvent::buttonDown(button::Right))
           .afterPresents(3, InputEvent::closeRequest());
     },
     "PEES",
     [](EditorRun& r) {
       auto file = r.fileNow();
       EXPECT_EQ(levelArea(file, 2)[257], 5) << "the second close request writes the level back";
       ASSERT_NE(levelArea(r.originalFile, 2)[257], 5);
       EXPECT_TRUE(sameOutsideLevel(file, r.originalFile, 2));
     }},
    {"escape_at_the_picker_end_then_still_held",
     [](EditorRun& r) {
       openPickerAtStart(r);
       r.escapeAfter(1);
     },
     "PES"},
    {"escape_at_the_picker_end_then_released",
     [](EditorRun& r) {
       openPickerAtStart(r);
       r.holdAfter(1, vk::Escape).releaseAfter(2, vk::Escape).escapeAfter(3);
     },
     "PEES"},
    {"escape_at_the_picker_end_keeps_a_close_pending",
     [](EditorRun& r) {
       openPickerAtStart(r);
       r.backend.afterPresents(1, InputEvent::closeRequest());
       r.holdAfter(1, vk::Escape).releaseAfter(2, vk::Escape);
     },
     "PES"},
    {"close_pending_at_a_pick_ends_at_the_next_end_test",
     [](EditorRun& r) {
       r.backend.afterPresents(0, InputEvent::mouseMove(40, 8))
           .afterPresents(0, InputEvent::buttonDown(button::Left))
           .afterPresents(0, InputEvent::closeRequest());
       r.pressAfter(0, vk::Space);
       r.backend.atTime(300, InputEvent::buttonUp(button::Left));
     },
     "ES"},
    {"close_pending_when_space_leaves_the_picker",
     [](EditorRun& r) {
       openPickerAtStart(r);
       // During the 100 ms pause: a second Space, which the first picker frame takes.
       r.backend.atTime(50, InputEvent::closeRequest())
           .atTime(50, InputEvent::keyDown(vk::Space))
           .atTime(50, InputEvent::keyUp(vk::Space));
     },
     "ES"},
};

void PrintTo(const Transition& t, std::ostream* os) { *os << t.name; }

class Transitions : public ::testing::TestWithParam<Transition> {};

TEST_P(Transitions, FramesPresentedAndPauses) {
  const Transition& c = GetParam();
  EditorRun run;
  run.keepAllFrames();
  c.script(run);
  EXPECT_EQ(run.run(), 0);
  const auto& frames = run.backend.frames;
  std::string kinds = frameKinds(run.backend);
  EXPECT_EQ(kinds, c.frames);
  EXPECT_EQ(run.backend.out, "Gotowo\r\n");
  // Only the way into the picker pauses (100 ms); the way back never does.
  for (size_t i = 1; i < kinds.size() && kinds[i] != 'S'; ++i) {
    double gap = frames[i].timeMs - frames[i - 1].timeMs;
    if (kinds[i] == 'P' && kinds[i - 1] == 'E') {
      EXPECT_GE(gap, 100.0) << "frame " << i;
      EXPECT_LE(gap, 100.0 + kPeriod + 1e-6) << "frame " << i;
    } else {
      EXPECT_NEAR(gap, kPeriod, 1e-6) << "frame " << i;
    }
  }
  if (!kinds.empty() && kinds[0] == 'P') {
    EXPECT_GE(frames[0].timeMs, 100.0);
  }
  if (c.check) c.check(run);
}

INSTANTIATE_TEST_SUITE_P(Table, Transitions, ::testing::ValuesIn(kTransitions),
                         [](const ::testing::TestParamInfo<Transition>& info) { return std::string(info.param.name); });

// --- the picture

TEST(TilePicker, FirstFrameShowsTheGridOnBlack) {
  for (int tiles : {64, 40}) {  // with 40, tiles 40..63 have no image
    SCOPED_TRACE(tiles);
    EditorRun run(tiles);
    run.keepAllFrames();
    openPickerAtStart(run);
    run.escapeAfter(1);
    run.run();
    ASSERT_EQ(frameKinds(run.backend), "PES");
    EXPECT_TRUE(samePicture(run.backend.frames[0].pixels, plainPicker(tiles)));
  }
}

TEST(TilePicker, HoverFrameIsDrawnInTheIterationOfTheTransposedCell) {
  struct Case {
    int mouseX, mouseY;
    std::function<void(Picture&)> whitePixels;
  };
  const Case cases[] = {
      // Column 0, row 1: its frame comes in iteration 1; tiles 8, 9, 16, 17 cover all of it.
      {5, 40, [](Picture&) {}},
      // Column 1, row 0: its frame comes in iteration 8, over tiles 1 and 2; only
      // its bottom line and the lower end pixels lie on tiles 9 and 10, drawn later.
      {40, 5,
       [](Picture& px) {
         paintWhite(px, 32, 0, 64, 0);
         paintWhite(px, 32, 0, 32, 31);
         paintWhite(px, 64, 0, 64, 31);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mouseX) + "," + std::to_string(c.mouseY));
    EditorRun run;
    run.keepAllFrames();
    run.mouseAfter(0, c.mouseX, c.mouseY).pressAfter(0, vk::Space).escapeAfter(1);
    run.run();
    ASSERT_EQ(frameKinds(run.backend), "PES");
    Picture want = plainPicker(64);
    c.whitePixels(want);
    EXPECT_TRUE(samePicture(run.backend.frames[0].pixels, want));
  }
}

// --- picks

struct Pick {
  int x, y;
  int tile;  // -1: no pick
};

void PrintTo(const Pick& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ") -> " << p.tile; }

class Picks : public ::testing::TestWithParam<Pick> {};

// The left button is already held when the picker opens; it is released at
// 300 ms and Escape is held from 400 ms on.
TEST_P(Picks, ButtonHeldOverTheGrid) {
  const Pick& c = GetParam();
  EditorRun run;
  run.keepAllFrames();
  run.backend.afterPresents(0, InputEvent::mouseMove(c.x, c.y))
      .afterPresents(0, InputEvent::buttonDown(button::Left));
  run.pressAfter(0, vk::Space);
  run.backend.atTime(300, InputEvent::buttonUp(button::Left)).atTime(400, InputEvent::keyDown(vk::Escape));
  EXPECT_EQ(run.run(), 0);
  std::string kinds = frameKinds(run.backend);
  if (c.tile >= 0) {
    EXPECT_EQ(run.state.save_img, c.tile);
    // Also what shows that tile 0 was picked: the picker never presented a frame.
    EXPECT_EQ(kinds.find('P'), std::string::npos) << kinds << ": the picking frame is never presented";
    // Back to editing right after the release, with no pause.
    EXPECT_GE(run.backend.frames[0].timeMs, 300.0);
    EXPECT_LE(run.backend.frames[0].timeMs, 300.0 + kPeriod);
  } else {
    EXPECT_EQ(run.state.save_img, 0);
    EXPECT_EQ(kinds.substr(0, 3), "PPP") << kinds;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Picks,
                         ::testing::Values(Pick{0, 0, 0}, Pick{255, 255, 63}, Pick{96, 160, 43}, Pick{31, 224, 56},
                                           Pick{256, 0, -1}, Pick{0, 256, -1}, Pick{-1, 100, -1}),
                         [](const ::testing::TestParamInfo<Pick>& info) {
                           auto n = [](int v) { return v < 0 ? "m" + std::to_string(-v) : std::to_string(v); };
                           return "at_" + n(info.param.x) + "_" + n(info.param.y);
                         });

TEST(TilePicker, HoverTestReadsTheMouseForEachComparison) {
  // The grid's first queries are square (0, 0)'s four comparisons. The mouse
  // starts over square (0, 1) with the left button held and moves over square
  // (0, 0) between the x and the y comparisons: the pick is tile 0, the one
  // square that holds the mouse for every comparison made.
  EditorRun run;
  std::string error;
  ASSERT_TRUE(openEditorWindow(*run.platform, &error)) << error;
  run.state.save_img = 99;
  run.mouseAfter(0, 16, 40).buttonDownAfter(0, button::Left);
  run.backend.atQuery(3, InputEvent::mouseMove(16, 8));
  run.backend.atQuery(20, InputEvent::buttonUp(button::Left));
  EXPECT_EQ(tilePickerGrid(run.state, *run.platform), PickerFrame::BackToEditing);
  ASSERT_TRUE(run.backend.scriptDone());
  EXPECT_EQ(run.state.save_img, 0);
}

TEST(TilePicker, PickedTileIsWhatTheLeftButtonPaints) {
  EditorRun run;
  run.backend.afterPresents(0, InputEvent::mouseMove(96, 160));
  run.pressAfter(0, vk::Space);
  run.backend.afterPresents(0, InputEvent::buttonDown(button::Left))  // picks in the first picker frame
      .atTime(300, InputEvent::buttonUp(button::Left))
      .afterPresents(1, InputEvent::mouseMove(40, 40))
      .afterPresents(1, InputEvent::buttonDown(button::Left))
      .afterPresents(2, InputEvent::buttonUp(button::Left));
  run.escapeAfter(2);
  EXPECT_EQ(run.run(), 0);
  auto file = run.fileNow();
  ASSERT_NE(levelArea(run.originalFile, 2)[257], 43);
  EXPECT_EQ(levelArea(file, 2)[257], 43);
  EXPECT_TRUE(sameOutsideLevel(file, run.originalFile, 2));
  auto level = levelArea(file, 2), before = levelArea(run.originalFile, 2);
  level[257] = before[257];
  EXPECT_EQ(level, before) << "only the painted cell changed";
}

// Space and a pick in one picker frame: the grid comes first, so the pick
// happens; the Space press, not used up, opens the picker again from the
// editing frame that follows.
TEST(TilePicker, SpaceTestComesAfterTheGrid) {
  EditorRun run;
  run.keepAllFrames();
  openPickerAtStart(run);
  run.mouseAfter(1, 96, 160).buttonDownAfter(1, button::Left).pressAfter(1, vk::Space);
  run.backend.atTime(500, InputEvent::buttonUp(button::Left));
  run.escapeAfter(2);
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.state.save_img, 43);
  ASSERT_EQ(frameKinds(run.backend), "PPES") << "picker, (pick; editing frame takes Space) picker, editing, end";
  EXPECT_GE(run.backend.frames[1].timeMs, 500.0 + 100.0) << "after the release and the pause into the picker";
}

// Keys the picker does not ask about, pressed while it is shown, count in the
// first editing frame after it.
TEST(TilePicker, KeysPressedInThePickerActInTheFirstEditingFrame) {
  struct Case {
    std::vector<int> keys;
    int32_t levelAfter;
    const char* outAfter;
    bool level2Changed;
  };
  const Case cases[] = {
      {{vk::R, vk::Digit1 + 2}, kLevelTable[2].offset, "", true},
      {{vk::H}, kLevelTable[1].offset, "Horizontal --- --- ---\r\n", true},
      {{vk::Digit7}, kLevelTable[6].offset, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys[0]);
    EditorRun run;
    openPickerAtStart(run);
    for (int key : c.keys) run.pressAfter(1, key);
    run.pressAfter(1, vk::Space).escapeAfter(2);
    int32_t seekAtFirstEditingFrame = -1;
    std::string outAtFirstEditingFrame = "?";
    run.backend.onShow = [&](uint64_t index, const Canvas&) {
      if (index != 1) return;
      seekAtFirstEditingFrame = run.state.g_seeksteram;
      outAtFirstEditingFrame = run.backend.out;
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.backend.shown, 3u) << "picker, one editing frame, shut-down";
    EXPECT_EQ(seekAtFirstEditingFrame, c.levelAfter);
    EXPECT_EQ(outAtFirstEditingFrame, c.outAfter);
    auto file = run.fileNow();
    EXPECT_EQ(levelArea(file, 2) != levelArea(run.originalFile, 2), c.level2Changed);
    EXPECT_TRUE(sameOutsideLevel(file, run.originalFile, 2));
  }
}

}  // namespace
}  // namespace murro::testing
