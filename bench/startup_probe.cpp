// startup_probe FOLDER: opens the editor's real window on the data in FOLDER
// and prints how long it took until the first frame was presented, counted
// from MURRO_T0_NS (CLOCK_REALTIME nanoseconds, set by the caller just before
// starting this program, so loading the program counts too) or else from main().
// It then ends without writing anything back.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/editor_state.h"
#include "editor/murro_open.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"

namespace {

int64_t realtimeNs() {
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t mainEntered = realtimeNs();
  if (argc != 2) {
    std::fprintf(stderr, "usage: startup_probe FOLDER\n");
    return 2;
  }
  const char* t0 = std::getenv("MURRO_T0_NS");
  const int64_t start = t0 ? std::strtoll(t0, nullptr, 10) : mainEntered;
  murro::SdlBackend backend;
  murro::Platform platform(backend, argv[1]);
  murro::EditorState state;
  if (!murro::startUp(state, platform)) return 1;
  murro::editingFrame(state, platform);
  const int64_t firstFrame = realtimeNs();
  std::printf("%.1f ms to the first frame (%d tiles), %.1f ms of it before main()\n", (firstFrame - start) / 1e6,
              state.max_img, (mainEntered - start) / 1e6);
  return 0;
}
