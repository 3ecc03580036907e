#include "platform/sdl_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

// Last: it brings in Xlib and its macros.
#include <SDL_syswm.h>

namespace murro {

namespace {

// Input queries between two looks at the clock. A frame asks tens of
// thousands of questions, a few hundred in a microsecond; looking at the clock
// on every 1024th keeps the cost of a query near that of reading an array, and
// still looks many times within the millisecond between two takings-in.
constexpr uint64_t kQueriesPerClockCheck = 1024;
// Events are taken in at most this often while nothing forces it.
constexpr double kPumpIntervalMs = 1.0;
// Long enough ago that the next takeEvents pumps whatever the clock says.
constexpr double kPumpNow = -1e18;
constexpr double kLongestSleepMs = 24.0 * 3600 * 1000;
// A wait for events wakes at least this often should a wakeup ever be missed;
// where it cannot also sleep on the signal pipe, a signal may wait this long.
constexpr int kLongestWaitMs = 100;
constexpr int kLongestWaitWithoutPipeMs = 20;
// SDL passes on a focus change that the X server reported some 200 ms later,
// from a pump; for this long after one, every intake asks SDL.
constexpr double kSdlFocusChangeDelayMs = 500.0;

// Set by the signal handler; read by the event intake. The pipe's write end
// gets a byte per signal, so that a wait sleeping on its read end wakes.
volatile sig_atomic_t terminationSignalled = 0;
int signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
  const int savedErrno = errno;
  terminationSignalled = 1;
  if (signalPipe[1] >= 0) {
    ssize_t ignored = ::write(signalPipe[1], "", 1);
    (void)ignored;
  }
  errno = savedErrno;
}

// Once per process. A signal ignored when the program started (nohup, a
// background job) stays ignored, as its starter asked.
void catchTerminationSignals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) signalPipe[0] = signalPipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction before {};
    if (::sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &action, nullptr);
  }
}

void drainSignalPipe() {
  char bytes[64];
  while (signalPipe[0] >= 0 && ::read(signalPipe[0], bytes, sizeof bytes) > 0) {
  }
}

uint64_t monotonicNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

void sleepUntilNs(uint64_t target) {
  timespec t;
  t.tv_sec = time_t(target / 1000000000u);
  t.tv_nsec = long(target % 1000000000u);
#ifdef __linux__
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
  }
#else
  for (uint64_t now = monotonicNs(); now < target; now = monotonicNs()) {
    uint64_t rest = target - now;
    timespec d{time_t(rest / 1000000000u), long(rest % 1000000000u)};
    nanosleep(&d, nullptr);
  }
#endif
}

void writeAll(FILE* stream, const std::string& text) {
  // A closed stream or a reader that went away must not stop the program.
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
  std::clearerr(stream);
}

}  // namespace

SdlBackend::SdlBackend() : clockStart_(monotonicNs()) { catchTerminationSignals(); }

SdlBackend::~SdlBackend() {
  if (window_) SDL_DestroyWindow(window_);
  if (videoReady_) SDL_Quit();
}

std::string SdlBackend::executableFolder() {
  std::string folder = "./";
  if (char* base = SDL_GetBasePath()) {
    if (base[0] != '\0') folder = base;
    SDL_free(base);
  }
  if (folder.back() != '/') folder += '/';
  return folder;
}

bool SdlBackend::openWindow(const std::string& title, int width, int height, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoReady_) SDL_Quit();
    videoReady_ = false;
    return false;
  };
  if (window_) {
    if (error) *error = "the window is already open";
    return false;
  }

  // The canvas goes straight into the window's own surface: no renderer, no
  // OpenGL stack, no extra copy. No vsync: presents are paced by the caller.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // One click on the close box is one close request (not a window close and a quit).
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A program idling on a still picture has no reason to hold off the screen saver.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The termination signals are this backend's own (see catchTerminationSignals).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
  videoReady_ = true;
  // With no display SDL falls back to a driver that shows nothing; a window
  // nobody can see or close is worse than a clear error. Asking for such a
  // driver by name (SDL_VIDEODRIVER) still gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(asked && std::strstr(asked, driver))) {
    SDL_SetError("SDL found only its '%s' video driver (is DISPLAY set?)", driver);
    return fail("no display to open the window on");
  }

  // Under X11 the X server's own events tell which of SDL's key-downs are
  // presses (sdl_events.h), from the window's first events on.
  const bool x11 = driver && std::strcmp(driver, "x11") == 0;
  SDL_EventState(SDL_SYSWMEVENT, x11 ? SDL_ENABLE : SDL_DISABLE);
  events_.readXEvents(x11);

  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_SHOWN);
  if (!window_) return fail("cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " window");
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return fail("cannot get the window's surface");
  if (surface->w != width || surface->h != height)
    return fail("the window came out " + std::to_string(surface->w) + "x" + std::to_string(surface->h));
  wholePictureDue_ = true;
  // Keys are read as keys; no text input (and no input method) is needed.
  SDL_StopTextInput();

  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window_);
  displayRefreshHz_ =
      display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 0;

  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  xConnection_ = -1;
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11)
    xConnection_ = ConnectionNumber(info.info.x11.display);

  lastPumpMs_ = kPumpNow;
  xTalkSincePump_ = true;
  return true;
}

uint64_t SdlBackend::takeEvents(InputState& input, uint64_t queryNumber) {
  if (terminationSignalled && !terminationPassedOn_) {
    terminationPassedOn_ = true;
    input.apply(InputEvent::terminationRequest());
  }
  if (videoReady_) {
    double now = nowMs();
    if (now - lastPumpMs_ >= kPumpIntervalMs) {
      lastPumpMs_ = now;
      pump(input);
    }
  }
  return queryNumber + kQueriesPerClockCheck;
}

void SdlBackend::pump(InputState& input) {
  if (sdlMayHaveNews()) {
    SDL_PumpEvents();
    xTalkSincePump_ = false;
  }
  SDL_Event events[64];
  for (;;) {
    int n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < n; ++i) translate(events[i], input);
    if (n < 64) break;
  }
}

// SDL's pump asks the X server several times whether anything came, a system
// call each. A pump leaves nothing unread in Xlib or SDL; until this program
// talks to the X server again, anything new must come through the connection,
// so when that has nothing to read, only SDL's own queue need be read. The
// exceptions: another video driver, and the time after a focus change, which
// SDL holds back and passes on from a later pump.
bool SdlBackend::sdlMayHaveNews() {
  if (xConnection_ < 0 || xTalkSincePump_ || nowMs() - focusChangeSeenMs_ < kSdlFocusChangeDelayMs) return true;
  pollfd connection{xConnection_, POLLIN, 0};
  return ::poll(&connection, 1, 0) != 0;
}

void SdlBackend::translate(const SDL_Event& event, InputState& input) {
  events_.translate(event, input);
  if (event.type == SDL_SYSWMEVENT && event.syswm.msg && event.syswm.msg->subsystem == SDL_SYSWM_X11 &&
      (event.syswm.msg->msg.x11.event.type == FocusIn || event.syswm.msg->msg.x11.event.type == FocusOut))
    focusChangeSeenMs_ = nowMs();
  // The display lost (some of) the picture: send all of it again.
  if (event.type == SDL_WINDOWEVENT &&
      (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
       event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
    wholePictureDue_ = true;
}

void SdlBackend::waitForEvents() {
  lastPumpMs_ = kPumpNow;
  xTalkSincePump_ = true;
  if (terminationSignalled) return;
  if (!videoReady_) {
    sleepUntilMs(nowMs() + 1.0);
  } else if (xConnection_ >= 0 && signalPipe[0] >= 0) {
    // A pump leaves nothing unread on the X connection; sleep until the server
    // sends more or a signal writes into the pipe.
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    pollfd sources[2] = {{xConnection_, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
    ::poll(sources, 2, kLongestWaitMs);
    drainSignalPipe();
  } else {
    // With no event pointer SDL only waits, leaving the event queued for the
    // next pump.
    SDL_WaitEventTimeout(nullptr, kLongestWaitWithoutPipeMs);
  }
}

uint32_t* SdlBackend::windowPixels() {
  SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
  xTalkSincePump_ = true;
  drawsInWindow_ = surface && !SDL_MUSTLOCK(surface) && surface->pitch == surface->w * 4 &&
                   (surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                    surface->format->format == SDL_PIXELFORMAT_RGB888);
  return drawsInWindow_ ? static_cast<uint32_t*>(surface->pixels) : nullptr;
}

void SdlBackend::show(const Canvas& canvas, PresentTiming, const std::vector<PixelRect>& changed) {
  lastPumpMs_ = kPumpNow;
  if (!window_) return;
  // After an exposure the display needs the whole picture again.
  rects_.clear();
  if (wholePictureDue_) {
    rects_.push_back(SDL_Rect{0, 0, canvas.width(), canvas.height()});
  } else {
    for (const PixelRect& r : changed) rects_.push_back(SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
  }
  if (rects_.empty()) return;
  if (!drawsInWindow_) {
    // The canvas has pixels of its own: convert what changed into the window's format.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w != canvas.width() || surface->h != canvas.height()) return;
    const uint8_t* from = reinterpret_cast<const uint8_t*>(canvas.pixels());
    const int fromPitch = canvas.width() * 4;
    SDL_LockSurface(surface);
    for (const SDL_Rect& r : rects_)
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from + size_t(r.y) * size_t(fromPitch) + size_t(r.x) * 4,
                        fromPitch, surface->format->format,
                        static_cast<uint8_t*>(surface->pixels) + size_t(r.y) * size_t(surface->pitch) +
                            size_t(r.x) * surface->format->BytesPerPixel,
                        surface->pitch);
    SDL_UnlockSurface(surface);
  }
  SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
  xTalkSincePump_ = true;
  wholePictureDue_ = false;
}

double SdlBackend::nowMs() { return double(monotonicNs() - clockStart_) / 1e6; }

void SdlBackend::sleepUntilMs(double t) {
  lastPumpMs_ = kPumpNow;
  double now = nowMs();
  double rest = t - now;
  if (!(rest > 0)) return;
  if (rest > kLongestSleepMs) rest = kLongestSleepMs;  // a wild time must not wrap the integer clock
  // The kernel may wake the sleeper a little late; the frames keep to their
  // grid all the same, as the next deadline is absolute too.
  sleepUntilNs(clockStart_ + uint64_t((now + rest) * 1e6));
}

double SdlBackend::displayRefreshHz() { return displayRefreshHz_; }

void SdlBackend::writeOut(const std::string& text) { writeAll(stdout, text); }

void SdlBackend::writeErr(const std::string& text) { writeAll(stderr, text); }

}  // namespace murro
