// The real window, on SDL2: a fixed 1024 x 768 window with a title and a close
// box, the canvas copied into the window's own surface, window events translated
// for the polled input.
//
// Promises: the close box is recorded as a close request and never closes the
// window; focus changes are passed on; the mouse is reported outside the window
// while a button is held; events are taken in at most once a millisecond during
// a busy frame, so thousands of queries per frame stay cheap; only the rows of
// the picture that changed since the last present are sent to the display.
#pragma once
#include <SDL.h>

#include <string>

#include "platform/platform.h"

namespace murro {

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The folder of the running executable, with a trailing '/'; "./" if unknown.
  static std::string executableFolder();

  bool openWindow(const std::string& title, int width, int height, std::string* error) override;
  uint64_t takeEvents(InputState& input, uint64_t queryNumber) override;
  void waitForEvents() override;
  void show(const Canvas& canvas, PresentTiming timing, bool samePicture) override;
  double nowMs() override;
  void sleepUntilMs(double t) override;
  double displayRefreshHz() override;
  void writeOut(const std::string& text) override;
  void writeErr(const std::string& text) override;

 private:
  void pump(InputState& input);
  void translate(const SDL_Event& event, InputState& input);

  SDL_Window* window_ = nullptr;
  // The next show sends the whole picture (the window was exposed or just opened).
  bool wholePictureDue_ = true;
  bool videoReady_ = false;
  uint64_t clockStart_ = 0;
  double lastPumpMs_ = -1e9;
  double displayRefreshHz_ = 0;
};

}  // namespace murro
