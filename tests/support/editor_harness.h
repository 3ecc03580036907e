// Whole-editor runs through the headless backend, in a folder of the test's own.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/murro_open.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"

namespace murro::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Colour of fixture tile n: opaque, distinct for n < 64, never black.
uint32_t tileColour(int n);
// Writes s/0.png ... s/<count-1>.png, each 32 x 32 of tileColour(n), into `folder`.
void writeSolidTiles(const std::string& folder, int count);
// A 32 x 32 (or other size) single-colour image.
Image solidImage(uint32_t argb, int width = 32, int height = 32);

// `size` bytes of fixed pseudo-random fill.
std::vector<uint8_t> randomDataFile(size_t size = 0x80000, uint64_t seed = 7);

// Makes the data-file layer fail the way a full disk, a read-only file or a
// vanished file would, for runs as root (where permission bits stop nothing).
struct FileFaults {
  bool failOpen = false;    // every open fails ("permission denied")
  bool failWrite = false;   // writes fail ("no space left on device")
  bool failClose = false;   // closing reports an error
  int opensBeforeFaults = 0;  // the faults apply from this open on (0: the first)
  size_t bytesBeforeWriteFails = 0;  // a failing write first puts this many bytes into the file
  int failingWrites = 1 << 30;       // how many writes fail; later ones succeed
  bool failSync = false;             // syncing fails ("input/output error")
  bool failReserve = false;          // reserving space fails ("no space left on device")
};
DataFileOpener faultyOpener(const FileFaults& faults);

// The editor's parts without a run, for tests that call its functions one at a
// time: a folder of the test's own, a headless backend, a platform on them and
// an editor state.
struct EditorParts : ::testing::Test {
  TempFolder folder;
  HeadlessBackend backend;
  Platform platform{backend, folder.path()};
  EditorState state;
};

// An editor about to run: a folder with "1.gen" and tiles, a headless backend
// to script, and a platform on them.
struct EditorRun {
  TempFolder folder;
  HeadlessBackend backend;
  PlatformOptions options;
  std::unique_ptr<Platform> platform;
  EditorState state;
  std::vector<uint8_t> originalFile;
  int exitCode = -1;

  // A random 0x80000-byte "1.gen" and `tiles` solid tiles.
  explicit EditorRun(int tiles = 64, std::vector<uint8_t> dataFile = randomDataFile());

  // "1.gen" is opened through `opener` (a faulty or logging one); call before the run.
  void openDataFileWith(DataFileOpener opener);
  // Every picture is drawn in full, reusing no block of the one shown: the
  // reference that drawing only what changed must match. Call before the run.
  void drawPicturesInFull();
  // Runs the editor to its end; a script that runs out fails the test.
  int run();
  std::vector<uint8_t> fileNow() const;

  // Script helpers. An event "after k presents" arrives right after the k-th
  // present, so the end test of that frame already sees it (k = 0: before the
  // first frame). Add events in the order they are to arrive.
  // A key pressed (down) and released (up) at once:
  EditorRun& pressAfter(uint64_t frames, int vk);
  EditorRun& holdAfter(uint64_t frames, int vk) { backend.afterPresents(frames, InputEvent::keyDown(vk)); return *this; }
  EditorRun& releaseAfter(uint64_t frames, int vk) { backend.afterPresents(frames, InputEvent::keyUp(vk)); return *this; }
  EditorRun& mouseAfter(uint64_t frames, int x, int y) { backend.afterPresents(frames, InputEvent::mouseMove(x, y)); return *this; }
  EditorRun& buttonDownAfter(uint64_t frames, int b) { backend.afterPresents(frames, InputEvent::buttonDown(b)); return *this; }
  EditorRun& buttonUpAfter(uint64_t frames, int b) { backend.afterPresents(frames, InputEvent::buttonUp(b)); return *this; }
  // Escape held from after `frames` presents: that frame's end test (or, for 0,
  // the first frame's) starts the shut-down.
  EditorRun& escapeAfter(uint64_t frames) { return holdAfter(frames, vk::Escape); }

  // Keeps every presented frame; a faulty run that would not end stops soon
  // instead of piling up frames.
  void keepAllFrames() {
    backend.keepFrames = true;
    backend.maxIdleFrames = 60;
  }
};

// What a whole run shows and leaves: each presented frame and when it was
// shown, standard output and error, the exit code and "1.gen".
struct RunOutcome {
  int exitCode = -1;
  std::vector<std::vector<uint32_t>> frames;
  std::vector<double> times;
  std::string out, err;
  std::vector<uint8_t> file;
  // For the backend's onShow: keeps the frame being presented; gives it.
  const std::vector<uint32_t>& keepFrame(EditorRun& run, const Canvas& canvas);
  // Runs `run` to its end and keeps what it leaves.
  void runToEnd(EditorRun& run);
};
// Two ways of running one session showed and left the same.
void expectSameOutcome(const RunOutcome& actual, const RunOutcome& expected);

// Bytes of level k's area (1 to 7) in `file`.
std::vector<uint8_t> levelArea(const std::vector<uint8_t>& file, int k);
// Whether `a` and `b` are equal outside level k's area (and of the same length).
bool sameOutsideLevel(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int k);

}  // namespace murro::testing
