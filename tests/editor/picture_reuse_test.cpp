// A frame that would draw exactly the picture on screen may skip drawing it;
// what the user sees, hears and keeps must be the same as with every frame
// drawn in full.
#include <gtest/gtest.h>

#include "tests/support/editor_harness.h"

namespace murro::testing {
namespace {

uint64_t fingerprint(const Canvas& canvas) {
  uint64_t h = 1469598103934665603ull;
  const uint32_t* p = canvas.pixels();
  for (size_t i = 0, n = size_t(canvas.width()) * size_t(canvas.height()); i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

struct Outcome {
  int exitCode;
  std::vector<uint64_t> frames;
  std::vector<double> times;
  std::string out, err;
  std::vector<uint8_t> file;
  uint64_t pixelsSent;
};

// A session with idle stretches between the things a user does: moving the
// mouse, scrolling, painting, stepping a cell, switching levels, picking a
// tile, mirroring, scrambling, and ending.
Outcome session(bool reusePictures) {
  EditorRun run;
  if (!reusePictures) run.drawPicturesInFull();
  run.backend.maxIdleFrames = 20;
  Outcome o{};
  run.backend.onShow = [&](uint64_t, const Canvas& canvas) {
    o.frames.push_back(fingerprint(canvas));
    o.times.push_back(run.backend.nowMs());
  };
  HeadlessBackend& b = run.backend;
  b.afterPresents(3, InputEvent::mouseMove(100, 40));
  b.afterPresents(8, InputEvent::mouseMove(101, 41));
  b.afterPresents(12, InputEvent::keyDown(vk::Right));
  b.afterPresents(15, InputEvent::keyUp(vk::Right));
  b.afterPresents(20, InputEvent::buttonDown(button::Left));
  b.afterPresents(21, InputEvent::mouseMove(140, 41));
  b.afterPresents(23, InputEvent::buttonUp(button::Left));
  b.afterPresents(27, InputEvent::keyDown(vk::Period));
  b.afterPresents(29, InputEvent::keyUp(vk::Period));
  run.pressAfter(33, vk::Digit1 + 2);  // level 3
  b.afterPresents(38, InputEvent::mouseMove(500, 400));
  run.pressAfter(42, vk::Space);
  b.afterPresents(47, InputEvent::mouseMove(96, 160));
  b.afterPresents(52, InputEvent::buttonDown(button::Left));
  b.atTime(2000, InputEvent::buttonUp(button::Left));
  b.atTime(2100, InputEvent::mouseMove(300, 300));
  b.atTime(2200, InputEvent::buttonDown(button::Right));
  b.atTime(2250, InputEvent::buttonUp(button::Right));
  b.atTime(2400, InputEvent::keyDown(vk::H));
  b.atTime(2420, InputEvent::keyUp(vk::H));
  b.atTime(3200, InputEvent::keyDown(vk::R));
  b.atTime(3220, InputEvent::keyUp(vk::R));
  b.atTime(3400, InputEvent::focusLost());
  b.atTime(3500, InputEvent::focusGained());
  b.atTime(3700, InputEvent::keyDown(vk::Escape));
  o.exitCode = run.run();
  o.out = run.backend.out;
  o.err = run.backend.err;
  o.file = run.fileNow();
  o.pixelsSent = run.backend.pixelsSent;
  return o;
}

TEST(PictureReuse, SkippingUnchangedPicturesChangesNothingTheUserSees) {
  Outcome full = session(false);
  Outcome reused = session(true);
  ASSERT_EQ(full.exitCode, 0);
  EXPECT_LT(reused.pixelsSent * 10, full.pixelsSent) << "unchanged blocks were sent anyway";
  EXPECT_EQ(reused.exitCode, full.exitCode);
  EXPECT_EQ(reused.out, full.out);
  EXPECT_EQ(reused.err, full.err);
  EXPECT_EQ(reused.file, full.file);
  EXPECT_EQ(reused.times, full.times);
  ASSERT_EQ(reused.frames.size(), full.frames.size());
  for (size_t i = 0; i < full.frames.size(); ++i) EXPECT_EQ(reused.frames[i], full.frames[i]) << "frame " << i;
}

}  // namespace
}  // namespace murro::testing
