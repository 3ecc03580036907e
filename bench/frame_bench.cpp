// What one frame of the editor costs, beside the floor of clearing and
// presenting a whole empty frame; what start-up costs; what a write-back
// costs, beside a bare write and sync of the same bytes; and what loading one
// tile costs, beside the floor of reading its file's bytes.
// Frames are not paced here: the figures are the work of one frame. The
// counter "blocks" is how many 32 x 32 blocks' worth of pixels a frame sends.
//
//   build/bench/murro_bench                       headless figures
//   SDL_VIDEODRIVER=x11 xvfb-run -a build/bench/murro_bench   adds the real-window figures
// bench/speed_goals.sh runs both and sets each figure beside its reference.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/geometry.h"
#include "editor/level_file.h"
#include "editor/level_switching.h"
#include "editor/murro_open.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "platform/png_image.h"
#include "platform/sdl_backend.h"
#include "tools/demo_data.h"

namespace murro {
namespace {

// Presents that do not wait: the figures are the work of a frame.
PlatformOptions unpaced() {
  PlatformOptions options;
  options.paceFrames = false;
  return options;
}

// A folder with demo "1.gen" and `tiles` tiles, removed at exit.
class DemoFolder {
 public:
  explicit DemoFolder(int tiles) {
    std::string pattern = (std::filesystem::temp_directory_path() / "murro-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    std::string error;
    if (!demo::writeDemoFolder(path_, true, &error)) std::abort();
    for (int n = 64; n < tiles; ++n)
      std::filesystem::copy_file(path_ + "/s/" + std::to_string(n % 64) + ".png",
                                 path_ + "/s/" + std::to_string(n) + ".png");
  }
  ~DemoFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const DemoFolder& demoFolder() {
  static DemoFolder folder(64);
  return folder;
}

// An editor on level 3, ready for editing frames. Each cell shows a tile other
// than its left neighbour's, so that a scroll by one cell changes every block.
struct EditorOnLevel3 {
  EditorState state;
  std::unique_ptr<Platform> platform;

  explicit EditorOnLevel3(Backend& backend) {
    platform = std::make_unique<Platform>(backend, demoFolder().path(), unpaced());
    if (!startUp(state, *platform) || !switchLevel(state, *platform, 3)) std::abort();
    std::vector<int32_t>& cells = *state.MapArea;
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = int32_t((i % 256 * 5 + i / 256 * 3) % 64);
  }
  void frame() {
    if (editingFrame(state, *platform) != EditingFrameEnd::NextFrame) std::abort();
  }
};

// A headless backend that, like a window, reads every presented picture but keeps none.
HeadlessBackend& headlessBackend(HeadlessBackend& backend) {
  backend.keepLastFrame = false;
  backend.onShow = [](uint64_t, const Canvas& canvas) { benchmark::DoNotOptimize(canvas.pixels()); };
  backend.maxIdleFrames = 1 << 30;
  backend.afterPresents(0, InputEvent::mouseMove(500, 400));
  return backend;
}

// The 32 x 32 blocks' worth of pixels sent per frame, over the frames measured
// (a whole window is 768).
void countSent(benchmark::State& st, const HeadlessBackend& backend, uint64_t sentBefore) {
  st.counters["blocks"] = double(backend.pixelsSent - sentBefore) / (32.0 * 32.0) / double(st.iterations());
}

// A headless editor on level 3 after its first frame.
struct HeadlessEditorOnLevel3 {
  HeadlessBackend backend;
  EditorOnLevel3 editor{headlessBackend(backend)};
  uint64_t sentBefore;
  HeadlessEditorOnLevel3() {
    editor.frame();
    sentBefore = backend.pixelsSent;
  }
  void countSent(benchmark::State& st) const { murro::countSent(st, backend, sentBefore); }
};

// Clearing and presenting an empty frame: every pixel written and sent.
void BM_FloorHeadless(benchmark::State& st) {
  HeadlessBackend backend;
  headlessBackend(backend);
  Platform platform(backend, demoFolder().path(), unpaced());
  std::string error;
  openEditorWindow(platform, &error);
  const uint64_t sent = backend.pixelsSent;
  for (auto _ : st) {
    platform.canvas().clear();
    platform.present(PresentTiming::VerticalBlank);
  }
  countSent(st, backend, sent);
}
BENCHMARK(BM_FloorHeadless)->Unit(benchmark::kMicrosecond);

// Only the mouse moved, to the next cell and back: the hover frame and the
// brush preview move.
void BM_HoverFrameLevel3Headless(benchmark::State& st) {
  HeadlessEditorOnLevel3 run;
  int i = 0;
  for (auto _ : st) {
    run.backend.afterPresents(0, InputEvent::mouseMove(++i % 2 ? 532 : 500, 400));
    run.editor.frame();
  }
  run.countSent(st);
}
BENCHMARK(BM_HoverFrameLevel3Headless)->Unit(benchmark::kMicrosecond);

// A full redraw: every frame the view scrolls by one cell, left and right in
// turn, so every block shows another tile.
void BM_FullRedrawLevel3Headless(benchmark::State& st) {
  HeadlessEditorOnLevel3 run;
  int i = 0;
  for (auto _ : st) {
    const bool left = ++i % 2;
    run.backend.afterPresents(0, InputEvent::keyUp(left ? vk::Right : vk::Left));
    run.backend.afterPresents(0, InputEvent::keyDown(left ? vk::Left : vk::Right));
    run.editor.frame();
  }
  run.countSent(st);
}
BENCHMARK(BM_FullRedrawLevel3Headless)->Unit(benchmark::kMicrosecond);

// Nothing changes: the picture on screen is kept, but the whole frame runs.
void BM_IdleFrameLevel3Headless(benchmark::State& st) {
  HeadlessEditorOnLevel3 run;
  for (auto _ : st) run.editor.frame();
  run.countSent(st);
}
BENCHMARK(BM_IdleFrameLevel3Headless)->Unit(benchmark::kMicrosecond);

// The editor on level 3 in a real window, shared by the real-window
// benchmarks: SDL is started once per process, as in the editor itself.
// nullptr (the benchmark skipped) without a display.
EditorOnLevel3* editorInWindow(benchmark::State& st) {
  if (!std::getenv("DISPLAY")) {
    st.SkipWithError("no DISPLAY: run under xvfb-run for the real-window figures");
    return nullptr;
  }
  static SdlBackend backend;
  static EditorOnLevel3 editor(backend);
  return &editor;
}

// Clearing and presenting an empty frame: every pixel sent to the X server each time.
void BM_FloorSdl(benchmark::State& st) {
  EditorOnLevel3* editor = editorInWindow(st);
  if (!editor) return;
  for (auto _ : st) {
    editor->platform->canvas().clear();
    editor->platform->present(PresentTiming::VerticalBlank);
  }
}
BENCHMARK(BM_FloorSdl)->Unit(benchmark::kMicrosecond);

void pushMouseMotion(int x, int y) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = x;
  motion.motion.y = y;
  SDL_PushEvent(&motion);
}

// The mouse moving over level 3 in a real window: each frame the pointer is
// on the next cell or back, so two or three blocks are drawn and sent.
void BM_HoverFrameLevel3Sdl(benchmark::State& st) {
  EditorOnLevel3* editor = editorInWindow(st);
  if (!editor) return;
  editor->frame();  // after another benchmark's frames, the picture settles first
  int i = 0;
  for (auto _ : st) {
    pushMouseMotion(++i % 2 ? 532 : 500, 400);
    editor->frame();
  }
}
BENCHMARK(BM_HoverFrameLevel3Sdl)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameLevel3Sdl(benchmark::State& st) {
  EditorOnLevel3* editor = editorInWindow(st);
  if (!editor) return;
  editor->frame();  // after another benchmark's frames, the picture settles first
  for (auto _ : st) editor->frame();
}
BENCHMARK(BM_IdleFrameLevel3Sdl)->Unit(benchmark::kMicrosecond);

// Start-up up to the first frame: tile scan, level read, cell creation (no window).
void BM_StartUpHeadless(benchmark::State& st) {
  DemoFolder folder(int(st.range(0)));
  for (auto _ : st) {
    HeadlessBackend backend;
    Platform platform(backend, folder.path());
    EditorState state;
    if (!startUp(state, platform)) std::abort();
    benchmark::DoNotOptimize(state.max_img);
  }
}
BENCHMARK(BM_StartUpHeadless)->Arg(64)->Arg(1000)->Unit(benchmark::kMillisecond);

// Writing level 3 back after one edit, as a switch or the end does: the area
// read again, the edit merged in, space reserved, one write, synced to the disk.
// The folder is under TMPDIR (default /tmp): TMPDIR=/dev/shm measures tmpfs.
void BM_WriteBackLevel3(benchmark::State& st) {
  HeadlessBackend backend;
  headlessBackend(backend);
  EditorOnLevel3 editor(backend);
  for (auto _ : st) {
    (*editor.state.MapArea)[100] ^= 1;
    if (!SaveLevel2(editor.state, *editor.platform, editor.state.g_seeksteram, editor.state.g_size)) std::abort();
  }
}
BENCHMARK(BM_WriteBackLevel3)->Unit(benchmark::kMicrosecond);

// The reference for the write-back: the bare cost of putting level 3's 8192
// bytes into the same file and syncing them (open, write, sync, close).
void BM_FloorWriteAndSyncLevel3(benchmark::State& st) {
  const LevelEntry& level3 = kLevelTable[2];
  const std::string path = demoFolder().path() + "/" + kDataFileName;
  std::vector<uint8_t> bytes(size_t(level3.bytes), 0);
  std::string error;
  for (auto _ : st) {
    bytes[100] ^= 1;
    std::unique_ptr<DataStream> file = openExistingForUpdate(path, &error);
    if (!file || !file->writeAt(level3.offset, bytes.data(), bytes.size(), &error) || !file->sync(&error) ||
        !file->close(&error))
      std::abort();
  }
}
BENCHMARK(BM_FloorWriteAndSyncLevel3)->Unit(benchmark::kMicrosecond);

// A demo tile: 32 x 32 RGB, masked when loaded, like every tile the editor reads.
std::string demoTilePath() { return demoFolder().path() + "/s/5.png"; }

void BM_ReadTileBytes(benchmark::State& st) {
  const std::string path = demoTilePath();
  std::vector<char> bytes(1 << 16);
  for (auto _ : st) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) std::abort();
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
  }
}
BENCHMARK(BM_ReadTileBytes)->Unit(benchmark::kMicrosecond);

void BM_LoadTile(benchmark::State& st) {
  const std::string path = demoTilePath();
  for (auto _ : st) {
    std::optional<Image> image = loadPngImage(path, kImageMasked | kImageDynamic);
    if (!image) std::abort();
    benchmark::DoNotOptimize(image->pixels.data());
  }
}
BENCHMARK(BM_LoadTile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace murro

BENCHMARK_MAIN();
