#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace murro {

namespace {
constexpr uint64_t kRandomSeed = 0x4D7572726F2D3031ull;  // fixed: every run draws the same sequence
}

Platform::Platform(Backend& backend, std::string baseFolder, PlatformOptions options)
    : backend_(backend), baseFolder_(std::move(baseFolder)), options_(std::move(options)), rngState_(kRandomSeed) {
  if (!baseFolder_.empty() && baseFolder_.back() != '/') baseFolder_ += '/';
}

bool Platform::openWindow(const std::string& title, int width, int height, int refreshHz, std::string* error) {
  if (refreshHz <= 0) {
    *error = "a window needs a refresh rate above 0 Hz, not " + std::to_string(refreshHz);
    return false;
  }
  if (!backend_.openWindow(title, width, height, error)) return false;
  canvas_ = Canvas(width, height, backend_.windowPixels());
  canvas_.setReusePictures(options_.reusePictures);
  windowOpenedAt_ = backend_.nowMs();
  windowRefreshHz_ = refreshHz;
  const double displayHz = backend_.displayRefreshHz();
  vblankPeriod_ = 1000.0 / (displayHz > 0 ? displayHz : double(refreshHz));
  expectEvents();
  return true;
}

void Platform::present(PresentTiming timing) {
  // The picture is drawn before the wait, so that it is ready at the refresh.
  canvas_.takeChangedRects(changed_);
  double now = backend_.nowMs();
  if (!options_.paceFrames || vblankPeriod_ <= 0) {
    // Not paced, or no window yet to take a pace from.
  } else if (timing == PresentTiming::VerticalBlank) {
    if (!refreshGridStarted_) {
      // The first refresh is shown at once; the grid of refreshes starts with it.
      refreshGridStarted_ = true;
      refreshGridOrigin_ = now;
    } else {
      // The next refresh strictly after now, on the grid: at most one frame
      // per refresh, never a spin, and back on the grid after any wait. A
      // present right on a refresh (as after the previous one) waits for the
      // one after it, whatever the rounding of the division.
      double periods = std::floor((now - refreshGridOrigin_) / vblankPeriod_ + 1e-6) + 1.0;
      double due = refreshGridOrigin_ + periods * vblankPeriod_;
      if (due <= now) due += vblankPeriod_;
      backend_.sleepUntilMs(due);
    }
  } else {
    // The software timing: one period of the window's refresh rate per such
    // present, whole milliseconds with the remainder carried, counted from the opening.
    ++defaultTimingPresents_;
    double due = windowOpenedAt_ + double(defaultTimingPresents_ * 1000 / uint64_t(windowRefreshHz_));
    if (due > now) backend_.sleepUntilMs(due);
  }
  backend_.show(canvas_, timing, changed_);
  expectEvents();
}

// Out of line and cold: the queries' fast path stays a count and a compare.
__attribute__((noinline, cold)) void Platform::takeInEvents() { nextIntake_ = backend_.takeEvents(input_, queries_); }

void Platform::waitWhileKeyDown(int vk) {
  while (keyDown(vk) && !terminationRequested()) {
    backend_.waitForEvents();
    expectEvents();
  }
}

void Platform::waitWhileMouseDown(int button) {
  while (mouseDown(button) && !terminationRequested()) {
    backend_.waitForEvents();
    expectEvents();
  }
}

void Platform::delay(int ms) {
  if (ms > 0) backend_.sleepUntilMs(backend_.nowMs() + ms);
  expectEvents();
}

void Platform::printLine(const std::string& text) { backend_.writeOut(text + "\r\n"); }

void Platform::reportError(const std::string& text) { backend_.writeErr(text + "\n"); }

double Platform::random(double a, double b) {
  // splitmix64, 53 bits into [0, 1)
  uint64_t z = (rngState_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  double r = double(z >> 11) * 0x1.0p-53;
  double lo = std::fmin(a, b), hi = std::fmax(a, b);
  double v = lo + r * (hi - lo);
  // Rounding must never hand out the upper bound itself.
  return (v >= hi && hi > lo) ? std::nextafter(hi, lo) : v;
}

std::string Platform::resolve(const std::string& relativePath) const { return baseFolder_ + relativePath; }

PathKind Platform::pathKind(const std::string& relativePath) const { return murro::pathKind(resolve(relativePath)); }

std::unique_ptr<DataStream> Platform::openDataFile(const std::string& relativePath, std::string* error) {
  return options_.openDataFile(resolve(relativePath), error);
}

std::optional<Image> Platform::loadImage(const std::string& relativePath, std::string* refusal) {
  ImageLimits limits = options_.imageLimits;
  limits.pixelBytesLeft = options_.allImagesBytes - std::min(imageBytesLoaded_, options_.allImagesBytes);
  std::optional<Image> image = loadPngImage(resolve(relativePath), imageFlags_, limits, refusal);
  if (image) imageBytesLoaded_ += image->pixels.size() * sizeof(uint32_t);
  return image;
}

}  // namespace murro
