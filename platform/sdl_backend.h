// The real window, on SDL2.
//
// What it implements:
// - one window of the size asked for, centred, with its title and a close box;
//   the close box (and SDL's quit event) is recorded as a close request and
//   never closes the window;
// - keys as virtual-key codes, letters, comma and period by the keyboard
//   layout and the rest by position (sdl_keymap.h); only real presses counted,
//   not the keyboard's automatic repeat nor keys held across a focus change
//   (sdl_events.h); left, right and middle mouse buttons; mouse motion, also
//   outside the window while a button is held; focus loss and gain;
// - the canvas drawn straight into the window's own surface where its pixel
//   format allows (ARGB8888 or RGB888 without padding; otherwise converted into
//   it), no renderer, no OpenGL; each present sends the display only the
//   rectangles that the drawing changed, the whole picture after an exposure;
// - the display's refresh rate, when the display tells it;
// - a monotonic clock and sleeps to a deadline, never spinning;
// - events taken in at most once a millisecond during a busy frame, so
//   thousands of queries per frame stay cheap, and SDL's own pump (several
//   system calls) skipped when the X connection has nothing new; release
//   waits idle on SDL's event queue;
// - SIGTERM, SIGINT and SIGHUP (unless ignored when the program started) as a
//   termination request, which also wakes a release wait at once;
// - standard output and error written and flushed, a closed stream ignored.
//
// What it does not:
// - vertical sync: presents are paced by the platform's clock, not by the display;
// - text input or input methods: keys are keys, not the characters they type;
// - resizing, full screen, high-DPI scaling, more than one window;
// - the mouse wheel, extra mouse buttons, touch, game controllers, the clipboard,
//   drag and drop, sound;
// - running without a display: SDL's dummy and offscreen drivers are refused
//   unless asked for by name (SDL_VIDEODRIVER);
// - a window whose size was changed from outside: it is no longer drawn into.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_events.h"

namespace murro {

class SdlBackend : public Backend {
 public:
  // Catches the termination signals from here on; they are recorded until a
  // query passes them on.
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The folder of the running executable, with a trailing '/'; "./" if unknown.
  static std::string executableFolder();

  bool openWindow(const std::string& title, int width, int height, std::string* error) override;
  uint64_t takeEvents(InputState& input, uint64_t queryNumber) override;
  void waitForEvents() override;
  uint32_t* windowPixels() override;
  void show(const Canvas& canvas, PresentTiming timing, const std::vector<PixelRect>& changed) override;
  double nowMs() override;
  void sleepUntilMs(double t) override;
  double displayRefreshHz() override;
  void writeOut(const std::string& text) override;
  void writeErr(const std::string& text) override;

 private:
  void pump(InputState& input);
  bool sdlMayHaveNews();
  void translate(const SDL_Event& event, InputState& input);

  SDL_Window* window_ = nullptr;
  SdlEventTranslator events_;
  int xConnection_ = -1;  // the X server connection a wait can sleep on; -1: none
  bool terminationPassedOn_ = false;
  // The next show sends the whole picture (the window was exposed or just opened).
  bool wholePictureDue_ = true;
  // The canvas draws into the window's surface, which SDL keeps as long as the
  // window keeps its size (the surface is never asked for again).
  bool drawsInWindow_ = false;
  std::vector<SDL_Rect> rects_;  // sent by the present under way
  bool videoReady_ = false;
  uint64_t clockStart_ = 0;
  double lastPumpMs_ = -1e9;
  // This program talked to the X server (or SDL did for it) since SDL's last
  // pump: something may wait in Xlib that the connection does not show.
  bool xTalkSincePump_ = true;
  double focusChangeSeenMs_ = -1e18;
  double displayRefreshHz_ = 0;
};

}  // namespace murro
