/*
 * Test helpers for scripted editor runs. A temporary folder is given the data file "1.gen" and
 * optional solid-colour tile pictures, and an EditorRun builds its Platform over that folder.
 * openDataFileWith and drawPicturesInFull change the shared options and replace that Platform, so
 * they belong before run(). The opener from faultyOpener wraps real streams to fail chosen
 * operations after a number of clean opens. RunOutcome records a run's exit code, output, file and
 * kept frames so that two runs can be compared.
 */
#include "tests/support/editor_harness.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "editor/level_file.h"
#include "tests/support/picture_checks.h"
#include "tools/demo_data.h"

namespace murro::testing {

// mkdtemp fills in the XXXXXX in place; throwing on failure means no TempFolder exists without its
// folder.
TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "murro-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// The error_code overload keeps the destructor from throwing; a folder that cannot be removed is
// left behind.
TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// For example, n = 9 gives r 70, g 70, b 100, and n = 64 gives r 40, g 40, b 101. Colours repeat
// only every 6400 tiles, and each channel is at least 40.
uint32_t tileColour(int n) {
  // Distinct, never black: r from n's low bits, g from its high bits, b fixed.
  return makeArgb(255, uint8_t(40 + (n % 8) * 30), uint8_t(40 + ((n / 8) % 8) * 30), uint8_t(100 + (n / 64) % 100));
}

Image solidImage(uint32_t argb, int width, int height) {
  Image im;
  im.width = width;
  im.height = height;
  im.pixels.assign(size_t(width) * size_t(height), argb);
  finishImage(im);
  return im;
}

// Tiles go to s/0.png through s/(count-1).png; the first write error throws, leaving earlier files
// in place.
void writeSolidTiles(const std::string& folder, int count) {
  std::filesystem::create_directories(folder + "/s");
  for (int n = 0; n < count; ++n) {
    std::string error;
    if (!demo::writePng(folder + "/s/" + std::to_string(n) + ".png", solidImage(tileColour(n)), false, &error))
      throw std::runtime_error(error);
  }
}

namespace {

// Passes size and reads straight through; only writes, reserve, sync and close can be made to
// fail.
class FaultyStream : public DataStream {
 public:
  FaultyStream(std::unique_ptr<DataStream> real, FileFaults faults) : real_(std::move(real)), faults_(faults) {}
  bool size(int64_t* bytes, std::string* error) override { return real_->size(bytes, error); }
  bool readAt(int64_t offset, uint8_t* into, size_t count, std::string* error) override {
    return real_->readAt(offset, into, count, error);
  }
  bool writeAt(int64_t offset, const uint8_t* from, size_t count, std::string* error) override {
    // The post-decrement makes failingWrites the number of writes that fail: with 2, the first two
    // fail and the third passes. A failing write may first write bytesBeforeWriteFails bytes, like
    // a short write on a full disk.
    if (faults_.failWrite && faults_.failingWrites-- > 0) {
      size_t part = std::min(count, faults_.bytesBeforeWriteFails);
      if (part > 0 && !real_->writeAt(offset, from, part, error)) return false;
      *error = "write failed: No space left on device";
      return false;
    }
    return real_->writeAt(offset, from, count, error);
  }
  bool reserve(int64_t offset, int64_t count, std::string* error) override {
    if (faults_.failReserve) {
      *error = "cannot reserve space for the write: No space left on device";
      return false;
    }
    return real_->reserve(offset, count, error);
  }
  bool sync(std::string* error) override {
    if (faults_.failSync) {
      *error = "syncing it to the disk failed: Input/output error";
      return false;
    }
    return real_->sync(error);
  }
  // The real stream is closed first, so an injected close failure still leaves the file closed.
  bool close(std::string* error) override {
    bool ok = real_->close(error);
    if (ok && faults_.failClose) {
      *error = "closing it failed: Input/output error";
      return false;
    }
    return ok;
  }

 private:
  std::unique_ptr<DataStream> real_;
  FileFaults faults_;
};

}  // namespace

DataFileOpener faultyOpener(const FileFaults& faults) {
  // A shared counter so that every copy of the opener counts the same opens. With
  // opensBeforeFaults = 1, the first open gets a plain stream and every later one a faulty stream.
  auto opens = std::make_shared<int>(0);
  return [faults, opens](const std::string& path, std::string* error) -> std::unique_ptr<DataStream> {
    bool faulty = (*opens)++ >= faults.opensBeforeFaults;
    if (faulty && faults.failOpen) {
      *error = "cannot open it for reading and writing: Permission denied";
      return nullptr;
    }
    std::unique_ptr<DataStream> real = openExistingForUpdate(path, error);
    // A failed real open returns nullptr with the real error.
    if (!real || !faulty) return real;
    return std::make_unique<FaultyStream>(std::move(real), faults);
  };
}

std::vector<uint8_t> randomDataFile(size_t size, uint64_t seed) { return demo::randomBytes(size, seed); }

EditorRun::EditorRun(int tiles, std::vector<uint8_t> dataFile) : originalFile(std::move(dataFile)) {
  std::string error;
  if (!demo::writeFile(folder / "1.gen", originalFile, &error)) throw std::runtime_error(error);
  if (tiles > 0) writeSolidTiles(folder.path(), tiles);
  platform = std::make_unique<Platform>(backend, folder.path());
}

// The new Platform, built with the updated options, is the one run() uses.
void EditorRun::openDataFileWith(DataFileOpener opener) {
  options.openDataFile = std::move(opener);
  platform = std::make_unique<Platform>(backend, folder.path(), options);
}

void EditorRun::drawPicturesInFull() {
  options.reusePictures = false;
  platform = std::make_unique<Platform>(backend, folder.path(), options);
}

// A script that runs out becomes a test failure and exit code -2 instead of an exception escaping
// the test.
int EditorRun::run() {
  try {
    exitCode = runEditor(*platform, &state);
  } catch (const ScriptExhausted& e) {
    ADD_FAILURE() << "the scripted run did not end: " << e.what();
    exitCode = -2;
  }
  return exitCode;
}

std::vector<uint8_t> EditorRun::fileNow() const { return demo::readFile(folder / "1.gen"); }

// Both events wait for the same number of presents, key-down queued first.
EditorRun& EditorRun::pressAfter(uint64_t frames, int vk) {
  backend.afterPresents(frames, InputEvent::keyDown(vk));
  backend.afterPresents(frames, InputEvent::keyUp(vk));
  return *this;
}

// The returned reference is into frames and is invalidated by the next keepFrame.
const std::vector<uint32_t>& RunOutcome::keepFrame(EditorRun& run, const Canvas& canvas) {
  times.push_back(run.backend.nowMs());
  frames.push_back(canvas.snapshot());
  return frames.back();
}

void RunOutcome::runToEnd(EditorRun& run) {
  exitCode = run.run();
  out = run.backend.out;
  err = run.backend.err;
  file = run.fileNow();
}

void expectSameOutcome(const RunOutcome& actual, const RunOutcome& expected) {
  EXPECT_EQ(actual.exitCode, expected.exitCode);
  EXPECT_EQ(actual.out, expected.out);
  EXPECT_EQ(actual.err, expected.err);
  EXPECT_EQ(actual.file, expected.file);
  EXPECT_EQ(actual.times, expected.times);
  // Sizes are asserted first so the loop indexes both vectors in range; the loop stops at the
  // first differing frame.
  ASSERT_EQ(actual.frames.size(), expected.frames.size());
  for (size_t i = 0; i < expected.frames.size(); ++i)
    ASSERT_TRUE(samePicture(actual.frames[i], expected.frames[i])) << "frame " << i;
}

// k is 1-based: level 1 reads kLevelTable[0], the bytes [offset, offset + bytes).
std::vector<uint8_t> levelArea(const std::vector<uint8_t>& file, int k) {
  const LevelEntry& e = kLevelTable[size_t(k - 1)];
  return std::vector<uint8_t>(file.begin() + e.offset, file.begin() + e.offset + e.bytes);
}

// Files of different sizes never match; differences inside level k's byte range are ignored.
bool sameOutsideLevel(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int k) {
  if (a.size() != b.size()) return false;
  const LevelEntry& e = kLevelTable[size_t(k - 1)];
  for (size_t i = 0; i < a.size(); ++i) {
    if (i >= size_t(e.offset) && i < size_t(e.offset + e.bytes)) continue;
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace murro::testing
