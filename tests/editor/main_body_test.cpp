// Whole runs of the editor: how it starts, how it ends, and what it leaves in "1.gen".
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/level_file.h"
#include "tests/support/editor_harness.h"
#include "tools/demo_data.h"

namespace murro::testing {
namespace {

bool anyWhiteIn(const std::vector<uint32_t>& frame, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if ((frame[size_t(y) * kWindowWidth + size_t(x)] & 0xFFFFFFu) == 0xFFFFFFu) return true;
  return false;
}

TEST(MainBody, EscapeOnTheFirstFrameSavesUnchangedAndSaysGotowo) {
  EditorRun run;
  run.backend.keepFrames = true;
  run.mouseAfter(0, 900, 700).escapeAfter(0);
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.backend.windowTitle, "Murro World editor");
  EXPECT_EQ(run.fileNow(), run.originalFile) << "a level written back unedited leaves the file byte for byte";
  EXPECT_EQ(run.backend.out, "Gotowo\r\n");
  EXPECT_EQ(run.backend.err, "");
  ASSERT_EQ(run.backend.frames.size(), 2u) << "the one editing frame, then the shut-down frame";
  const auto& editing = run.backend.frames[0];
  const auto& last = run.backend.frames[1];
  EXPECT_EQ(editing.timing, PresentTiming::VerticalBlank);
  EXPECT_EQ(last.timing, PresentTiming::Default);
  // "Patch save" over the last editing frame, which is not cleared first.
  EXPECT_FALSE(anyWhiteIn(editing.pixels, 0, 0, 80, 8));
  EXPECT_TRUE(anyWhiteIn(last.pixels, 0, 0, 80, 8));
  for (int y = 0; y < kWindowHeight; y += 7)
    for (int x = (y < 8 ? 80 : 0); x < kWindowWidth; x += 5)
      ASSERT_EQ(last.pixels[size_t(y) * kWindowWidth + size_t(x)],
                editing.pixels[size_t(y) * kWindowWidth + size_t(x)]);
  // The shut-down present waits for no refresh; 400 ms pass before the end.
  EXPECT_GE(run.backend.nowMs() - last.timeMs, 400.0);
}

TEST(MainBody, CloseRequestEndsTheSameWay) {
  EditorRun run;
  run.backend.afterPresents(2, InputEvent::closeRequest());
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.backend.shown, 3u) << "two frames, then the shut-down frame";
  EXPECT_EQ(run.fileNow(), run.originalFile);
  EXPECT_EQ(run.backend.out, "Gotowo\r\n");
  EXPECT_EQ(run.backend.lastTiming, PresentTiming::Default);
}

TEST(MainBody, EscapeMustBeHeldAtTheEndTest) {
  EditorRun run;
  run.pressAfter(0, vk::Escape).pressAfter(1, vk::Escape).escapeAfter(3);
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.backend.shown, 4u) << "Escape pressed and released between end tests does nothing";
}

TEST(MainBody, FramesArePacedToTheRefresh) {
  // Long enough for the refresh grid's rounding to matter (frame 63 falls at 1050 ms).
  EditorRun run;
  std::vector<double> times;
  run.backend.onShow = [&](uint64_t, const Canvas&) { times.push_back(run.backend.nowMs()); };
  run.escapeAfter(200);
  run.run();
  ASSERT_EQ(times.size(), 201u);
  for (size_t i = 1; i < 200; ++i) ASSERT_NEAR(times[i] - times[i - 1], 1000.0 / 60, 1e-6) << "frame " << i;
}

// --- a data file the editor cannot use: one line on standard error, nothing written, exit 1

struct StartFailure {
  const char* name;
  long fileSize;  // -1: no file at all
  FileFaults faults;
  const char* mustSay;
};

class StartFailures : public ::testing::TestWithParam<StartFailure> {};

TEST_P(StartFailures, ReportNothingWrittenExitOne) {
  const StartFailure& c = GetParam();
  EditorRun run(64, randomDataFile(c.fileSize < 0 ? 0 : size_t(c.fileSize)));
  if (c.fileSize < 0) std::filesystem::remove(run.folder / "1.gen");
  run.openDataFileWith(faultyOpener(c.faults));
  EXPECT_EQ(run.run(), 1);
  EXPECT_EQ(run.backend.out, "");
  EXPECT_EQ(run.backend.shown, 0u);
  const std::string& err = run.backend.err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(run.folder / "1.gen"), std::string::npos) << err;
  EXPECT_NE(err.find(c.mustSay), std::string::npos) << err;
  if (c.fileSize < 0)
    EXPECT_FALSE(std::filesystem::exists(run.folder / "1.gen")) << "never created";
  else
    EXPECT_EQ(run.fileNow(), run.originalFile);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartFailures,
    ::testing::Values(StartFailure{"missing", -1, {}, "does not exist"},
                      StartFailure{"empty", 0, {}, "has 0 bytes, but needs at least 495360"},
                      StartFailure{"one_byte_short", 0x78F00 - 1, {}, "has 495359 bytes, but needs at least 495360"},
                      StartFailure{"read_only", 0x80000, {true, false, false, 0}, "Permission denied"}),
    [](const ::testing::TestParamInfo<StartFailure>& info) { return std::string(info.param.name); });

TEST(MainBody, FileEndingAtLevelTwoIsEnough) {
  EditorRun run(64, randomDataFile(0x78F00));
  run.escapeAfter(0);
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.fileNow(), run.originalFile);
}

// --- a write-back at the end that fails: no "Patch save", no "Gotowo", exit 1, file as it was

struct EndFailure {
  const char* name;
  FileFaults faults;
  const char* mustSay;
};

class EndFailures : public ::testing::TestWithParam<EndFailure> {};

TEST_P(EndFailures, ReportAndExitOne) {
  const EndFailure& c = GetParam();
  EditorRun run;
  run.openDataFileWith(faultyOpener(c.faults));
  run.escapeAfter(0);
  EXPECT_EQ(run.run(), 1);
  EXPECT_EQ(run.backend.out, "");
  EXPECT_EQ(run.backend.shown, 1u) << "no shut-down frame";
  EXPECT_EQ(run.backend.lastTiming, PresentTiming::VerticalBlank);
  EXPECT_NE(run.backend.err.find(c.mustSay), std::string::npos) << run.backend.err;
  EXPECT_EQ(run.fileNow().size(), run.originalFile.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndFailures,
    ::testing::Values(EndFailure{"made_read_only", {true, false, false, 1}, "Permission denied"},
                      EndFailure{"disk_full", {false, true, false, 1}, "No space left on device"},
                      EndFailure{"close_fails", {false, false, true, 1}, "closing it failed"}),
    [](const ::testing::TestParamInfo<EndFailure>& info) { return std::string(info.param.name); });

TEST(MainBody, FileGoneOrCutShortBeforeTheEndIsNeverRecreatedOrExtended) {
  for (bool removed : {true, false}) {
    EditorRun run;
    run.escapeAfter(0);
    // Between start-up and the end, somebody else removes the file or cuts it short.
    run.backend.onShow = [&](uint64_t, const Canvas&) {
      if (removed)
        std::filesystem::remove(run.folder / "1.gen");
      else
        std::filesystem::resize_file(run.folder / "1.gen", 0x77800);
    };
    EXPECT_EQ(run.run(), 1);
    EXPECT_EQ(run.backend.out, "");
    if (removed) {
      EXPECT_FALSE(std::filesystem::exists(run.folder / "1.gen"));
      EXPECT_NE(run.backend.err.find("does not exist"), std::string::npos) << run.backend.err;
    } else {
      EXPECT_EQ(std::filesystem::file_size(run.folder / "1.gen"), 0x77800u);
      EXPECT_NE(run.backend.err.find("needs at least 495360"), std::string::npos) << run.backend.err;
    }
  }
}

TEST(MainBody, NoWindowNoStart) {
  EditorRun run;
  run.backend.windowOpens = false;
  EXPECT_EQ(run.run(), 1);
  EXPECT_NE(run.backend.err.find("cannot open the window"), std::string::npos);
  EXPECT_EQ(run.fileNow(), run.originalFile);
}

}  // namespace
}  // namespace murro::testing
