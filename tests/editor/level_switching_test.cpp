// Level switching in whole runs: the keys 1 to 7 write the current level back,
// then read the chosen one and create its cells; a switch that cannot be done
// leaves the editor on its level with everything as it was.
#include <gtest/gtest.h>

#include <cstdio>

#include "editor/level_file.h"
#include "tests/support/editor_harness.h"

namespace murro::testing {
namespace {

size_t cellAt(int level, size_t cell) { return size_t(kLevelTable[size_t(level - 1)].offset) + cell; }

// Every positioned read and write of "1.gen", in order: "read 0x77700 6144", ...
class LoggedStream : public DataStream {
 public:
  LoggedStream(std::unique_ptr<DataStream> real, std::shared_ptr<std::vector<std::string>> log)
      : real_(std::move(real)), log_(std::move(log)) {}
  bool size(int64_t* bytes, std::string* error) override { return real_->size(bytes, error); }
  bool readAt(int64_t offset, uint8_t* into, size_t count, std::string* error) override {
    note("read", offset, count);
    return real_->readAt(offset, into, count, error);
  }
  bool writeAt(int64_t offset, const uint8_t* from, size_t count, std::string* error) override {
    note("write", offset, count);
    return real_->writeAt(offset, from, count, error);
  }
  bool reserve(int64_t offset, int64_t count, std::string* error) override {
    return real_->reserve(offset, count, error);
  }
  bool sync(std::string* error) override { return real_->sync(error); }
  bool close(std::string* error) override { return real_->close(error); }

 private:
  void note(const char* what, int64_t offset, size_t count) {
    char line[64];
    std::snprintf(line, sizeof line, "%s 0x%llX %zu", what, static_cast<long long>(offset), count);
    log_->push_back(line);
  }
  std::unique_ptr<DataStream> real_;
  std::shared_ptr<std::vector<std::string>> log_;
};

DataFileOpener loggingOpener(std::shared_ptr<std::vector<std::string>> log) {
  return [log](const std::string& path, std::string* error) -> std::unique_ptr<DataStream> {
    std::unique_ptr<DataStream> real = openExistingForUpdate(path, error);
    if (!real) return nullptr;
    return std::make_unique<LoggedStream>(std::move(real), log);
  };
}

// `faults` on the n-th open only (counted from 0); every other open is sound.
DataFileOpener faultsAtOpen(int n, FileFaults faults) {
  faults.opensBeforeFaults = 0;
  DataFileOpener faulty = faultyOpener(faults);
  auto opens = std::make_shared<int>(0);
  return [n, faulty, opens](const std::string& path, std::string* error) {
    return (*opens)++ == n ? faulty(path, error) : openExistingForUpdate(path, error);
  };
}

void expectFreshCells(const EditorState& state, int level) {
  const LevelEntry& e = kLevelTable[size_t(level - 1)];
  ASSERT_EQ(state.GameObjectList.size(), size_t(e.bytes));
  EXPECT_EQ(state.g_id, e.bytes);
  for (size_t i = 0; i < state.GameObjectList.size(); ++i) {
    const TGameObject& cell = state.GameObjectList[i];
    ASSERT_EQ(cell.id, int32_t(i));
    ASSERT_EQ(cell.X, 32.0 * double(i % 256)) << "cell " << i;
    ASSERT_EQ(cell.Y, 32.0 * double(i / 256)) << "cell " << i;
  }
  ASSERT_EQ(state.MapArea_save->size(), size_t(e.bytes));
  EXPECT_NE(state.MapArea_save.get(), state.MapArea.get());
  for (int32_t v : *state.MapArea_save) ASSERT_EQ(v, 0);
}


TEST(LevelSwitching, KeyThreeWritesLevelTwoBackThenReadsLevelThree) {
  std::vector<uint8_t> data = randomDataFile();
  data[cellAt(2, 0)] = 0x40;
  EditorRun run(64, data);
  auto log = std::make_shared<std::vector<std::string>>();
  run.openDataFileWith(loggingOpener(log));
  run.state.save_img = 3;
  // Frame 0 paints level 2's cell 0; frame 1 switches to level 3.
  run.mouseAfter(0, 16, 16);
  run.buttonDownAfter(0, button::Left);
  run.buttonUpAfter(1, button::Left);
  run.pressAfter(1, vk::Digit1 + 2).escapeAfter(2);
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.backend.err, "");
  // The write-back reads the area as it is now and writes it with the edit in;
  // level 3, unedited, is not written at the end.
  EXPECT_EQ(*log, (std::vector<std::string>{"read 0x77700 6144", "read 0x77700 6144", "write 0x77700 6144",
                                            "read 0x78F00 8192"}));
  const EditorState& s = run.state;
  EXPECT_EQ(s.g_seeksteram, 0x78F00);
  EXPECT_EQ(s.g_size, 8192);
  std::vector<uint8_t> level3 = levelArea(run.originalFile, 3);
  EXPECT_EQ(*s.MapArea, std::vector<int32_t>(level3.begin(), level3.end()));
  expectFreshCells(s, 3);
  std::vector<uint8_t> expected = run.originalFile;
  expected[cellAt(2, 0)] = 3;  // only the switch can have written level 2 back
  EXPECT_EQ(run.fileNow(), expected);
}

TEST(LevelSwitching, OwnKeyRereadsTheLevelAsLowBytesAndUnscrolls) {
  std::vector<uint8_t> data = randomDataFile();
  data[cellAt(2, 0)] = 0;
  data[cellAt(2, 1)] = 255;
  EditorRun run(64, data);
  // Frame 0: cell 0 to -1. Frame 1: cell 1 to 256. Frames 2, 3: scroll right twice.
  // Frame 4: key 2.
  run.mouseAfter(0, 16, 16).holdAfter(0, vk::Comma);
  run.releaseAfter(1, vk::Comma).mouseAfter(1, 48, 16).holdAfter(1, vk::Period);
  run.releaseAfter(2, vk::Period).holdAfter(2, vk::Right);
  run.releaseAfter(4, vk::Right).pressAfter(4, vk::Digit1 + 1).escapeAfter(5);
  bool sawBeforeSwitch = false;
  run.backend.onShow = [&](uint64_t index, const Canvas&) {
    if (index != 3) return;  // frame 3: scrolled, values still out of range
    sawBeforeSwitch = true;
    EXPECT_EQ(run.state.GameObjectList[0].X, -64.0);
    EXPECT_EQ((*run.state.MapArea)[0], -1);
    EXPECT_EQ((*run.state.MapArea)[1], 256);
  };
  ASSERT_EQ(run.run(), 0);
  EXPECT_TRUE(sawBeforeSwitch);
  const EditorState& s = run.state;
  EXPECT_EQ(s.g_seeksteram, 0x77700);
  EXPECT_EQ((*s.MapArea)[0], 255);
  EXPECT_EQ((*s.MapArea)[1], 0);
  expectFreshCells(s, 2);
  std::vector<uint8_t> expected = run.originalFile;
  expected[cellAt(2, 0)] = 255;
  expected[cellAt(2, 1)] = 0;
  EXPECT_EQ(run.fileNow(), expected);
}

TEST(LevelSwitching, TwoPressesInOneFrameSwitchNothing) {
  EditorRun run;
  run.holdAfter(0, vk::Right).releaseAfter(1, vk::Right);  // scrolled once in frame 0
  run.pressAfter(1, vk::Digit1 + 2).pressAfter(1, vk::Digit1 + 2);
  run.escapeAfter(3);  // frame 2 sees no press left over either
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.state.g_seeksteram, 0x77700);
  ASSERT_EQ(run.state.GameObjectList.size(), 6144u);
  EXPECT_EQ(run.state.GameObjectList[0].X, -32.0) << "not even reread: the scroll stays";
  EXPECT_EQ(run.fileNow(), run.originalFile);
}

TEST(LevelSwitching, SeveralKeysInOneFrameAreHandledOneToSeven) {
  std::vector<uint8_t> data = randomDataFile();
  data[cellAt(2, 0)] = 0x40;
  EditorRun run(64, data);
  auto log = std::make_shared<std::vector<std::string>>();
  run.openDataFileWith(loggingOpener(log));
  run.state.save_img = 3;
  run.mouseAfter(0, 16, 16);
  run.buttonDownAfter(0, button::Left);
  run.buttonUpAfter(1, button::Left);
  // Pressed in the order 6, 1, 4 within frame 1.
  run.pressAfter(1, vk::Digit1 + 5).pressAfter(1, vk::Digit1).pressAfter(1, vk::Digit1 + 3).escapeAfter(2);
  ASSERT_EQ(run.run(), 0);
  // Levels 1, 4 and 6 go unedited: nothing of them is written.
  EXPECT_EQ(*log, (std::vector<std::string>{"read 0x77700 6144", "read 0x77700 6144", "write 0x77700 6144",
                                            "read 0x76E00 2048", "read 0x7AF00 2560", "read 0x7C900 7936"}));
  EXPECT_EQ(run.state.g_seeksteram, 0x7C900);
  EXPECT_EQ(run.state.g_size, 7936);
  expectFreshCells(run.state, 6);
  std::vector<uint8_t> expected = run.originalFile;
  expected[cellAt(2, 0)] = 3;
  EXPECT_EQ(run.fileNow(), expected);
}

TEST(LevelSwitching, LevelKeyAndLeftButtonInOneFramePaintTheNewLevel) {
  std::vector<uint8_t> data = randomDataFile();
  data[cellAt(2, 258)] = 0x40;
  data[cellAt(3, 258)] = 0x40;
  EditorRun run(64, data);
  run.state.save_img = 3;
  run.mouseAfter(0, 2 * 32 + 16, 32 + 16);  // row 1, column 2: cell 258
  run.buttonDownAfter(0, button::Left);
  run.pressAfter(0, vk::Digit1 + 2).escapeAfter(1);
  ASSERT_EQ(run.run(), 0);
  std::vector<uint8_t> expected = run.originalFile;
  expected[cellAt(3, 258)] = 3;
  EXPECT_EQ(run.fileNow(), expected);
}

// --- a switch that cannot be done: one line on standard error, and the editor
// stays on level 2 with its buffers, cells, scroll and edits, which still get saved.

struct StayCase {
  const char* name;
  size_t fileSize;
  FileFaults faults;  // on the switch's write-back only
  const char* mustSay;
  bool levelTwoWrittenAtSwitch;
};

class SwitchThatCannotBeDone : public ::testing::TestWithParam<StayCase> {};

TEST_P(SwitchThatCannotBeDone, StaysOnTheLevelAndSavesItsEditsLater) {
  const StayCase& c = GetParam();
  std::vector<uint8_t> data = randomDataFile(c.fileSize);
  data[cellAt(2, 0)] = 0x40;
  data[cellAt(2, 1)] = 0x40;
  EditorRun run(64, data);
  if (c.faults.failOpen || c.faults.failWrite || c.faults.failClose)
    run.openDataFileWith(faultsAtOpen(1, c.faults));  // open 0 is the start-up read
  run.state.save_img = 3;
  // Frame 0 paints cell 0; frame 1 scrolls right once; frame 2 presses 3;
  // frame 3 paints at the same spot, now over cell 1.
  run.mouseAfter(0, 16, 16);
  run.buttonDownAfter(0, button::Left);
  run.buttonUpAfter(1, button::Left);
  run.holdAfter(1, vk::Right).releaseAfter(2, vk::Right);
  run.pressAfter(2, vk::Digit1 + 2);
  run.buttonDownAfter(3, button::Left);
  run.escapeAfter(4);

  const std::vector<int32_t>* buffer = nullptr;
  const std::vector<int32_t>* backup = nullptr;
  bool sawSwitchFrame = false;
  run.backend.onShow = [&](uint64_t index, const Canvas&) {
    if (index == 1) {
      buffer = run.state.MapArea.get();
      backup = run.state.MapArea_save.get();
    }
    if (index != 2) return;
    sawSwitchFrame = true;
    EXPECT_EQ(run.fileNow()[cellAt(2, 0)], c.levelTwoWrittenAtSwitch ? 3 : 0x40);
  };
  ASSERT_EQ(run.run(), 0);
  EXPECT_TRUE(sawSwitchFrame);

  const std::string& err = run.backend.err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(c.mustSay), std::string::npos) << err;
  EXPECT_NE(err.find("level 3"), std::string::npos) << err;
  const EditorState& s = run.state;
  EXPECT_EQ(s.g_seeksteram, 0x77700);
  EXPECT_EQ(s.g_size, 6144);
  EXPECT_EQ(s.MapArea.get(), buffer);
  EXPECT_EQ(s.MapArea_save.get(), backup);
  ASSERT_EQ(s.GameObjectList.size(), 6144u);
  EXPECT_EQ(s.GameObjectList[0].X, -32.0) << "the scroll stays";
  EXPECT_EQ(s.GameObjectList[6143].id, 6143);

  std::vector<uint8_t> expected = run.originalFile;
  expected[cellAt(2, 0)] = 3;
  expected[cellAt(2, 1)] = 3;  // painted after the failed switch, saved at the end
  std::vector<uint8_t> now = run.fileNow();
  EXPECT_EQ(now.size(), c.fileSize);
  EXPECT_EQ(now, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SwitchThatCannotBeDone,
    ::testing::Values(
        StayCase{"file_ends_before_level_3", 0x78F00, {}, "needs at least 503552", true},
        StayCase{"write_back_disk_full", 0x80000, {false, true, false, 0}, "No space left on device", false},
        // Stopped after 2304 of 6144 bytes (rows 0 to 8): the old bytes go back.
        StayCase{"write_back_stops_part_way",
                 0x80000,
                 {false, true, false, 0, 2304, 1},
                 "No space left on device; the file is unchanged",
                 false},
        StayCase{"write_back_made_read_only", 0x80000, {true, false, false, 0}, "Permission denied", false},
        StayCase{"write_back_close_fails", 0x80000, {false, false, true, 0}, "closing it failed", true}),
    [](const ::testing::TestParamInfo<StayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace murro::testing
