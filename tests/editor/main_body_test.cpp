// Whole runs of the editor: how it starts, how it ends, and what it leaves in "1.gen".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "editor/level_file.h"
#include "tests/support/editor_harness.h"
#include "tests/support/picture_checks.h"
#include "tools/demo_data.h"

namespace murro::testing {
namespace {

TEST(MainBody, EscapeOnTheFirstFrameSavesUnchangedAndSaysGotowo) {
  EditorRun run;
  run.backend.keepFrames = true;
  run.mouseAfter(0, 900, 700).escapeAfter(0);
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.backend.windowTitle, "Murro World editor");
  EXPECT_EQ(run.fileNow(), run.originalFile) << "an unedited level leaves the file byte for byte";
  EXPECT_EQ(run.backend.out, "Gotowo\r\n");
  EXPECT_EQ(run.backend.err, "");
  ASSERT_EQ(run.backend.frames.size(), 2u) << "the one editing frame, then the shut-down frame";
  const auto& editing = run.backend.frames[0];
  const auto& last = run.backend.frames[1];
  EXPECT_EQ(editing.timing, PresentTiming::VerticalBlank);
  EXPECT_EQ(last.timing, PresentTiming::Default);
  // "Patch save" in the font, at the top left, over the last editing frame,
  // which is not cleared first.
  Canvas text(kWindowWidth, kWindowHeight);
  text.clear();
  text.drawText(0, 0, "Patch save");
  Picture expected = editing.pixels;
  size_t textPixels = 0;
  for (size_t i = 0; i < expected.size(); ++i)
    if (text.pixels()[i] == kWhite) {
      expected[i] = kWhite;
      ++textPixels;
    }
  ASSERT_GT(textPixels, 50u);
  EXPECT_TRUE(samePicture(last.pixels, expected));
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

// Cell 0 of level 2 painted (from 0x40 to tile 0) in the first frame, which
// Escape ends: the shut-down has an edit to write back.
EditorRun& paintCellZeroThenEscape(EditorRun& run) {
  return run.mouseAfter(0, 16, 16).buttonDownAfter(0, button::Left).escapeAfter(0);
}

std::vector<uint8_t> fileWithCellZero(uint8_t value) {
  std::vector<uint8_t> data = randomDataFile();
  data[kLevelTable[1].offset] = value;
  return data;
}

// --- a write-back at the end that fails: no "Patch save", no "Gotowo", exit 1,
// and the message says truthfully what the file holds

struct EndFailure {
  const char* name;
  FileFaults faults;
  const char* mustSay;
  bool fileAsBefore;  // byte for byte; otherwise only its length is sure
};

class EndFailures : public ::testing::TestWithParam<EndFailure> {};

TEST_P(EndFailures, ReportAndExitOne) {
  const EndFailure& c = GetParam();
  EditorRun run(64, fileWithCellZero(0x40));
  run.openDataFileWith(faultyOpener(c.faults));
  paintCellZeroThenEscape(run);
  EXPECT_EQ(run.run(), 1);
  EXPECT_EQ(run.backend.out, "");
  EXPECT_EQ(run.backend.shown, 1u) << "no shut-down frame";
  EXPECT_EQ(run.backend.lastTiming, PresentTiming::VerticalBlank);
  const std::string& err = run.backend.err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(c.mustSay), std::string::npos) << err;
  EXPECT_NE(err.find("the edits of this level are lost"), std::string::npos) << err;
  if (c.fileAsBefore)
    EXPECT_EQ(run.fileNow(), run.originalFile);
  else
    EXPECT_EQ(run.fileNow().size(), run.originalFile.size());
}

FileFaults writeFault(size_t bytesWritten, int failingWrites) {
  FileFaults f;
  f.failWrite = true;
  f.opensBeforeFaults = 1;
  f.bytesBeforeWriteFails = bytesWritten;
  f.failingWrites = failingWrites;
  return f;
}

FileFaults faultFromSecondOpen(bool FileFaults::*fault) {
  FileFaults f;
  f.*fault = true;
  f.opensBeforeFaults = 1;
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndFailures,
    ::testing::Values(
        EndFailure{"made_read_only", faultFromSecondOpen(&FileFaults::failOpen), "Permission denied", true},
        EndFailure{"no_space_to_reserve", faultFromSecondOpen(&FileFaults::failReserve),
                   "No space left on device; the file is unchanged", true},
        // A full disk stopping the write after 2304 of 6144 bytes: the old bytes go back.
        EndFailure{"write_fails_part_way", writeFault(2304, 1), "No space left on device; the file is unchanged",
                   true},
        EndFailure{"putting_old_bytes_back_fails_too", writeFault(2304, 2),
                   "putting the old bytes back failed too", false},
        EndFailure{"disk_full", writeFault(0, 1 << 30), "No space left on device", true},
        EndFailure{"sync_fails", faultFromSecondOpen(&FileFaults::failSync),
                   "syncing it to the disk failed: Input/output error; the level's area in the file may be "
                   "partly written",
                   false},
        EndFailure{"close_fails", faultFromSecondOpen(&FileFaults::failClose), "closing it failed", false}),
    [](const ::testing::TestParamInfo<EndFailure>& info) { return std::string(info.param.name); });

TEST(MainBody, FileGoneOrCutShortBeforeTheEndIsNeverRecreatedOrExtended) {
  for (bool removed : {true, false}) {
    EditorRun run(64, fileWithCellZero(0x40));
    paintCellZeroThenEscape(run);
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

// --- a termination request (SIGTERM, SIGINT, SIGHUP, as the real backend
// passes them on) ends the editor through the normal shut-down from anywhere

struct Termination {
  const char* name;
  std::function<void(EditorRun&)> script;  // paints cell 0 of level 2, then the request comes
  uint8_t cellZero;                        // what the edit leaves in cell 0
  uint64_t presents;                       // frames presented, the shut-down's included
};

class Terminations : public ::testing::TestWithParam<Termination> {};

TEST_P(Terminations, EndTheWayEscapeDoesWithTheEditSaved) {
  const Termination& c = GetParam();
  EditorRun run(64, fileWithCellZero(0x40));
  run.state.save_img = 3;
  c.script(run);
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.backend.out, "Gotowo\r\n");
  EXPECT_EQ(run.backend.err, "");
  EXPECT_EQ(run.backend.shown, c.presents);
  EXPECT_EQ(run.backend.lastTiming, PresentTiming::Default) << "the shut-down frame";
  std::vector<uint8_t> expected = run.originalFile;
  expected[kLevelTable[1].offset] = c.cellZero;
  EXPECT_EQ(run.fileNow(), expected) << "the edit, and nothing else";
}

InputEvent terminationRequest() { return InputEvent::terminationRequest(); }
// Well after anything else in these scripts: only a wait that lasts until the
// request comes reaches it.
constexpr double kLate = 60000;

INSTANTIATE_TEST_SUITE_P(
    Table, Terminations,
    ::testing::Values(
        Termination{"during_start_up",
                    [](EditorRun& r) {
                      r.backend.afterPresents(0, terminationRequest());
                      r.mouseAfter(0, 16, 16).buttonDownAfter(0, button::Left);
                    },
                    3, 2},
        Termination{"editing_loop",
                    [](EditorRun& r) {
                      r.mouseAfter(0, 16, 16).buttonDownAfter(0, button::Left).buttonUpAfter(1, button::Left);
                      r.backend.afterPresents(2, terminationRequest());
                    },
                    3, 3},
        // Not taken as the close box: the picker's end test ends the editor.
        Termination{"tile_picker",
                    [](EditorRun& r) {
                      r.mouseAfter(0, 16, 16).buttonDownAfter(0, button::Left).buttonUpAfter(1, button::Left);
                      r.pressAfter(1, vk::Space);
                      r.backend.afterPresents(3, terminationRequest());
                    },
                    3, 4},
        // The pick's wait for the button's release: the editor ends without
        // an editing frame, which would paint with the button still down.
        Termination{"tile_picker_release_wait",
                    [](EditorRun& r) {
                      r.mouseAfter(0, 16, 16).buttonDownAfter(0, button::Left).buttonUpAfter(1, button::Left);
                      r.pressAfter(1, vk::Space).mouseAfter(1, 96, 160).buttonDownAfter(2, button::Left);
                      r.backend.atTime(kLate, terminationRequest());
                    },
                    3, 3},
        // Left Shift + comma: the wait for the comma's release.
        Termination{"editing_release_wait",
                    [](EditorRun& r) {
                      r.mouseAfter(0, 16, 16).holdAfter(0, vk::LShift).holdAfter(0, vk::Comma);
                      r.backend.atTime(kLate, terminationRequest());
                    },
                    0x3F, 2}),
    [](const ::testing::TestParamInfo<Termination>& info) { return std::string(info.param.name); });

TEST(MainBody, NoWindowNoStart) {
  EditorRun run;
  run.backend.windowOpens = false;
  EXPECT_EQ(run.run(), 1);
  EXPECT_NE(run.backend.err.find("cannot open the window"), std::string::npos);
  EXPECT_EQ(run.fileNow(), run.originalFile);
}

}  // namespace
}  // namespace murro::testing
