// headless_frame FOLDER MOUSE_X MOUSE_Y OUT.png: the first frame that the editor
// presents for the data in FOLDER ("1.gen" and s/<n>.png) with the mouse resting
// at (MOUSE_X, MOUSE_Y), drawn by the headless backend and written as an RGB PNG.
// The real-window tests compare it with a screenshot of the window, and the
// README's picture of the editor is made with it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "editor/editor_state.h"
#include "editor/geometry.h"
#include "editor/murro_open.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "tools/demo_data.h"

namespace {

bool parseInt(const char* text, int* value) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < -100000 || v > 100000) return false;
  *value = int(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int mouseX = 0, mouseY = 0;
  if (argc != 5 || !parseInt(argv[2], &mouseX) || !parseInt(argv[3], &mouseY)) {
    std::fprintf(stderr, "usage: headless_frame FOLDER MOUSE_X MOUSE_Y OUT.png\n");
    return 2;
  }
  try {
    murro::HeadlessBackend backend;
    backend.afterPresents(0, murro::InputEvent::mouseMove(mouseX, mouseY));
    murro::Platform platform(backend, argv[1]);
    murro::EditorState state;
    if (!murro::startUp(state, platform)) {
      std::fprintf(stderr, "headless_frame: the editor did not start: %s", backend.err.c_str());
      return 1;
    }
    if (murro::editingFrame(state, platform) != murro::EditingFrameEnd::NextFrame || backend.shown != 1 ||
        backend.lastFrame.size() != size_t(murro::kWindowWidth) * murro::kWindowHeight) {
      std::fprintf(stderr, "headless_frame: the first editing frame did not present one plain frame\n");
      return 1;
    }
    murro::Image frame;
    frame.width = murro::kWindowWidth;
    frame.height = murro::kWindowHeight;
    frame.pixels = backend.lastFrame;
    std::string error;
    if (!murro::demo::writePng(argv[4], frame, false, &error)) {
      std::fprintf(stderr, "headless_frame: %s\n", error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "headless_frame: %s\n", e.what());
    return 1;
  }
  return 0;
}
