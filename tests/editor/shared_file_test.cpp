// Whole runs with another program at work on "1.gen" while the editor is open:
// the write-back changes only the cells that this editor changed, so nothing
// the other program wrote elsewhere in the level is undone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "editor/level_file.h"
#include "tests/support/editor_harness.h"
#include "tools/demo_data.h"

namespace murro::testing {
namespace {

const size_t kLevel2 = size_t(kLevelTable[1].offset);
constexpr size_t kMine = 0;              // the cell this editor paints (row 0, column 0) with tile 3
constexpr size_t kTheirs = 2 * 256 + 5;  // the cell the other program changes (row 2, column 5)
constexpr uint8_t kTheirValue = 0x66;

enum class OtherProgram {
  EditorPaintsAndEnds,  // a second editor on the same file paints kTheirs (tile 5) and ends
  BackupRenamedOver,    // a different "1.gen" is renamed over the file
  WritesInPlace,        // bytes written in place: kTheirs, and kMine as well
};

struct SharedCase {
  const char* name;
  bool editorPaints;
  OtherProgram other;
};

std::vector<uint8_t> fixture(uint64_t seed) {
  std::vector<uint8_t> data = randomDataFile(0x80000, seed);
  data[kLevel2 + kMine] = 0x40;
  data[kLevel2 + kTheirs] = 0x41;
  return data;
}

void writeInPlace(const std::string& path, size_t at, uint8_t value) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(std::streamoff(at));
  f.put(char(value));
  ASSERT_TRUE(f.good());
}

// Does what `other` does to the file of `run`, and gives the file that
// `run`'s editor must leave behind.
std::vector<uint8_t> otherProgramActs(OtherProgram other, EditorRun& run) {
  const std::string path = run.folder / "1.gen";
  std::vector<uint8_t> expected = run.originalFile;
  switch (other) {
    case OtherProgram::EditorPaintsAndEnds: {
      EditorRun second(0);
      second.platform = std::make_unique<Platform>(second.backend, run.folder.path());
      second.mouseAfter(0, 5 * 32 + 16, 2 * 32 + 16).buttonDownAfter(0, button::Right).escapeAfter(0);
      EXPECT_EQ(second.run(), 0) << second.backend.err;
      expected[kLevel2 + kTheirs] = 5;
      break;
    }
    case OtherProgram::BackupRenamedOver: {
      expected = fixture(99);
      std::string error;
      EXPECT_TRUE(demo::writeFile(path + ".backup", expected, &error)) << error;
      std::filesystem::rename(path + ".backup", path);
      break;
    }
    case OtherProgram::WritesInPlace:
      writeInPlace(path, kLevel2 + kTheirs, kTheirValue);
      writeInPlace(path, kLevel2 + kMine, kTheirValue);
      expected[kLevel2 + kTheirs] = kTheirValue;
      expected[kLevel2 + kMine] = kTheirValue;
      break;
  }
  EXPECT_EQ(demo::readFile(path), expected) << "the other program's change is in place";
  return expected;
}

class SharedFile : public ::testing::TestWithParam<SharedCase> {};

TEST_P(SharedFile, WriteBackChangesOnlyThisEditorsCells) {
  const SharedCase& c = GetParam();
  EditorRun run(64, fixture(7));
  run.state.save_img = 3;
  if (c.editorPaints) run.mouseAfter(0, 16, 16).buttonDownAfter(0, button::Left).buttonUpAfter(1, button::Left);
  run.escapeAfter(2);
  std::vector<uint8_t> expected;
  run.backend.onShow = [&](uint64_t index, const Canvas&) {
    if (index == 0) expected = otherProgramActs(c.other, run);
  };
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.backend.out, "Gotowo\r\n");
  if (c.editorPaints) expected[kLevel2 + kMine] = 3;
  EXPECT_EQ(run.fileNow(), expected);

  const std::string& err = run.backend.err;
  if (c.editorPaints) {
    // The file changed under an edited level: one line says who won where.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("was changed on disk meanwhile"), std::string::npos) << err;
    EXPECT_NE(err.find(run.folder / "1.gen"), std::string::npos) << err;
    const std::vector<int32_t>& map = *run.state.MapArea;
    EXPECT_EQ(map[kTheirs], expected[kLevel2 + kTheirs]) << "the level buffer shows the file's cell";
    EXPECT_EQ(map[kMine], 3);
  } else {
    EXPECT_EQ(err, "") << "an unedited level writes nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SharedFile,
    ::testing::Values(SharedCase{"other_editor_edits_this_one_not", false, OtherProgram::EditorPaintsAndEnds},
                      SharedCase{"both_editors_edit", true, OtherProgram::EditorPaintsAndEnds},
                      SharedCase{"backup_renamed_over_no_edits", false, OtherProgram::BackupRenamedOver},
                      SharedCase{"backup_renamed_over_with_an_edit", true, OtherProgram::BackupRenamedOver},
                      SharedCase{"same_cell_changed_by_both_editor_wins", true, OtherProgram::WritesInPlace}),
    [](const ::testing::TestParamInfo<SharedCase>& info) { return std::string(info.param.name); });

// What a write-back left in the file is what the editor holds as read from
// then on: here a switch writes level 2 back and cannot read level 3 (the file
// ends at level 2), so the editor stays on level 2 for a second write-back,
// which must neither undo nor repeat the other program's changes.
TEST(SharedFile, WhatWasWrittenIsTheNewLevelAsRead) {
  std::vector<uint8_t> data = fixture(7);
  data.resize(0x78F00);
  data[kLevel2 + kMine + 1] = 0x40;
  EditorRun run(64, data);
  run.state.save_img = 3;
  // Frame 0 paints kMine; frame 1 presses 3; frame 2 paints kMine + 1 and ends.
  run.mouseAfter(0, 16, 16).buttonDownAfter(0, button::Left).buttonUpAfter(1, button::Left);
  run.pressAfter(1, vk::Digit1 + 2);
  run.mouseAfter(1, 48, 16).buttonDownAfter(2, button::Left).escapeAfter(3);
  run.backend.onShow = [&](uint64_t index, const Canvas&) {
    if (index == 0) writeInPlace(run.folder / "1.gen", kLevel2 + kTheirs, kTheirValue);
    if (index == 1) writeInPlace(run.folder / "1.gen", kLevel2 + kTheirs, kTheirValue + 1);
  };
  ASSERT_EQ(run.run(), 0);
  std::vector<uint8_t> expected = data;
  expected[kLevel2 + kMine] = 3;
  expected[kLevel2 + kMine + 1] = 3;
  expected[kLevel2 + kTheirs] = kTheirValue + 1;
  EXPECT_EQ(run.fileNow(), expected);
  const std::string& err = run.backend.err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << "a notice, the switch that cannot read level 3, a notice: "
                                                         << err;
}

}  // namespace
}  // namespace murro::testing
