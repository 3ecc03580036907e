// A frame draws again only the blocks whose draws changed and sends the window
// only those; what the user sees, hears and keeps must be the same as with
// every frame drawn in full on a cleared canvas.
#include <gtest/gtest.h>

#include "tests/support/editor_harness.h"
#include "tests/support/picture_checks.h"

namespace murro::testing {
namespace {

struct Outcome : RunOutcome {
  std::vector<uint64_t> pixelsSent;  // per frame
};

// A session that uses every control, with idle stretches between: the mouse
// moved mid-pass and back (the first frame shows a second hover frame that the
// next must remove), hovering, scrolling, painting with both buttons, stepping
// a cell every frame and once per press, the tile picker (left by Space, by a
// pick and by Escape), a switch to level 3 and to level 1, the mirror, the
// scramble, a focus change, an arrow held until the level moves under a mouse
// that was over no cell, and the end.
Outcome session(bool reusePictures) {
  EditorRun run;
  if (!reusePictures) run.drawPicturesInFull();
  run.backend.maxIdleFrames = 20;
  Outcome o{};
  // A window that is sent only the changed rectangles must end up showing every frame.
  Picture window = blackPicture();
  run.backend.onShow = [&](uint64_t, const Canvas& canvas) {
    const Picture& frame = o.keepFrame(run, canvas);
    uint64_t sent = 0;
    for (const PixelRect& r : run.backend.lastChanged) {
      sent += uint64_t(r.x1 - r.x0) * uint64_t(r.y1 - r.y0);
      for (int y = r.y0; y < r.y1; ++y)
        std::copy(frame.begin() + y * kWindowWidth + r.x0, frame.begin() + y * kWindowWidth + r.x1,
                  window.begin() + y * kWindowWidth + r.x0);
    }
    EXPECT_TRUE(window == frame) << "frame " << o.frames.size() - 1 << ": a changed pixel was not sent";
    o.pixelsSent.push_back(sent);
  };
  HeadlessBackend& b = run.backend;
  b.afterPresents(0, InputEvent::mouseMove(100, 40));
  // Level 2 has 6144 cells, each asked at least once: both moves land in the first pass.
  b.atQuery(50, InputEvent::mouseMove(700, 600));
  b.atQuery(3000, InputEvent::mouseMove(100, 40));
  b.afterPresents(3, InputEvent::mouseMove(132, 40));  // the next cell
  b.afterPresents(8, InputEvent::mouseMove(133, 41));  // the same cell
  b.afterPresents(12, InputEvent::keyDown(vk::Right));
  b.afterPresents(15, InputEvent::keyUp(vk::Right));
  b.afterPresents(20, InputEvent::buttonDown(button::Left));
  b.afterPresents(21, InputEvent::mouseMove(180, 41));
  b.afterPresents(23, InputEvent::buttonUp(button::Left));
  b.afterPresents(24, InputEvent::buttonDown(button::Right));
  b.afterPresents(25, InputEvent::buttonUp(button::Right));
  b.afterPresents(27, InputEvent::keyDown(vk::Period));
  b.afterPresents(29, InputEvent::keyUp(vk::Period));
  b.afterPresents(30, InputEvent::keyDown(vk::LShift));
  b.afterPresents(30, InputEvent::keyDown(vk::Comma));
  b.atTime(900, InputEvent::keyUp(vk::Comma));
  b.atTime(900, InputEvent::keyUp(vk::LShift));
  b.atTime(950, InputEvent::keyDown(vk::Digit1 + 2));  // level 3
  b.atTime(960, InputEvent::keyUp(vk::Digit1 + 2));
  b.atTime(1000, InputEvent::mouseMove(500, 400));
  b.atTime(1100, InputEvent::keyDown(vk::Space));  // the picker, left by Space
  b.atTime(1110, InputEvent::keyUp(vk::Space));
  b.atTime(1250, InputEvent::mouseMove(40, 40));
  b.atTime(1300, InputEvent::keyDown(vk::Space));
  b.atTime(1310, InputEvent::keyUp(vk::Space));
  b.atTime(1400, InputEvent::keyDown(vk::Space));  // the picker again: a pick of tile 43
  b.atTime(1410, InputEvent::keyUp(vk::Space));
  b.atTime(1550, InputEvent::mouseMove(96, 160));
  b.atTime(1600, InputEvent::buttonDown(button::Left));
  b.atTime(2000, InputEvent::buttonUp(button::Left));
  b.atTime(2100, InputEvent::mouseMove(300, 300));  // the new brush in the preview
  b.atTime(2200, InputEvent::buttonDown(button::Left));
  b.atTime(2250, InputEvent::buttonUp(button::Left));
  b.atTime(2400, InputEvent::keyDown(vk::H));
  b.atTime(2420, InputEvent::keyUp(vk::H));
  b.atTime(3200, InputEvent::keyDown(vk::R));
  b.atTime(3220, InputEvent::keyUp(vk::R));
  b.atTime(3400, InputEvent::focusLost());
  b.atTime(3500, InputEvent::focusGained());
  b.atTime(3600, InputEvent::keyDown(vk::Space));  // the picker, left by Escape
  b.atTime(3610, InputEvent::keyUp(vk::Space));
  b.atTime(3800, InputEvent::keyDown(vk::Escape));
  b.atTime(3850, InputEvent::keyUp(vk::Escape));
  b.atTime(4000, InputEvent::keyDown(vk::Digit1));  // level 1: 8 rows, 256 pixels high
  b.atTime(4010, InputEvent::keyUp(vk::Digit1));
  b.atTime(4100, InputEvent::mouseMove(300, 400));  // over no cell
  b.atTime(4200, InputEvent::keyDown(vk::Up));      // the level comes down under the mouse
  b.atTime(4300, InputEvent::keyUp(vk::Up));
  b.atTime(4500, InputEvent::keyDown(vk::Escape));
  o.runToEnd(run);
  return o;
}

TEST(PictureReuse, DrawingOnlyWhatChangedShowsWhatAFullRedrawShows) {
  const Outcome full = session(false);
  const Outcome reused = session(true);
  ASSERT_EQ(full.exitCode, 0);
  EXPECT_EQ(full.out, "Horizontal --- --- ---\r\nGotowo\r\n");
  expectSameOutcome(reused, full);
  if (::testing::Test::HasFatalFailure()) return;

  // The session did what it is for.
  ASSERT_GT(full.frames.size(), 40u);
  EXPECT_FALSE(full.frames[0] == full.frames[1]) << "the first frame shows the second hover frame";
  EXPECT_TRUE(full.frames[1] == full.frames[2]);
  uint64_t sent = 0, sentInFull = 0;
  for (size_t i = 0; i < full.frames.size(); ++i) {
    sent += reused.pixelsSent[i];
    sentInFull += full.pixelsSent[i];
  }
  EXPECT_LT(sent * 5, sentInFull) << "unchanged blocks were drawn and sent anyway";
  EXPECT_EQ(reused.pixelsSent[1], 32u * 32) << "the second hover frame's cell, and nothing else";
  EXPECT_EQ(reused.pixelsSent[2], 0u) << "an idle frame sends nothing";
  EXPECT_EQ(reused.pixelsSent[3], 2u * 32 * 32) << "the hover moving to the next cell: its old and new cell";
}

}  // namespace
}  // namespace murro::testing
