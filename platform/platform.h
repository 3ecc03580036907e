// The platform as a program sees it: a window with polled input, the canvas
// and presenting, pauses, standard output, random numbers, files and images.
// Rules live here once; a Backend (SDL window or headless script) only moves
// events, pixels and time.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/data_file.h"
#include "platform/file_system.h"
#include "platform/input_state.h"
#include "platform/png_image.h"
#include "platform/virtual_keys.h"

namespace murro {

enum class PresentTiming {
  VerticalBlank,  // wait for the display's next refresh, then show; refreshes count from the first such present
  Default,        // the software schedule that starts when the window opens
};

// What a concrete window system provides. Times are milliseconds on a monotonic clock.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool openWindow(const std::string& title, int width, int height, std::string* error) = 0;
  // Feeds every event that has arrived into `input`. `queryNumber` counts input
  // queries from 1. Returns the number of the query at which events must next be
  // taken in; until then nothing new can be pending (or its arrival may be
  // deferred that long without anybody being able to tell).
  virtual uint64_t takeEvents(InputState& input, uint64_t queryNumber) = 0;
  // Blocks until new events, or a termination request, may have arrived. Used
  // by release waits.
  virtual void waitForEvents() = 0;
  // The memory the canvas should draw into, when the window's own pixels can
  // be it: width x height pixels, row by row, 0xAARRGGBB with alpha ignored,
  // alive as long as the window. nullptr: the canvas keeps pixels of its own.
  virtual uint32_t* windowPixels() { return nullptr; }
  // Shows the canvas in the window now; `timing` is what the present asked for
  // (the pacing has already been done). Only the pixels in `changed` differ
  // from those shown last time.
  virtual void show(const Canvas& canvas, PresentTiming timing, const std::vector<PixelRect>& changed) = 0;
  virtual double nowMs() = 0;
  virtual void sleepUntilMs(double t) = 0;
  // The display's refresh rate in Hz, or 0 when the display does not tell.
  virtual double displayRefreshHz() { return 0; }
  virtual void writeOut(const std::string& text) = 0;  // standard output, flushed
  virtual void writeErr(const std::string& text) = 0;  // standard error, flushed
};

// What a program may change about a platform when it makes one.
struct PlatformOptions {
  // Opens the data file; tests give one that fails the way a full disk or a vanished file would.
  DataFileOpener openDataFile = openExistingForUpdate;
  // Off: presents do not wait, so that a benchmark measures what a frame itself costs.
  bool paceFrames = true;
  // What images loaded through the platform may cost: each one, and all of
  // them together in decoded bytes.
  ImageLimits imageLimits;
  uint64_t allImagesBytes = uint64_t(2) << 30;
  // Off: a picture begun with Canvas::beginPicture is drawn in full (tests compare both ways).
  bool reusePictures = true;
  // Off: quietQueries() is always 0, so every input query is made one by one
  // (tests compare both ways).
  bool countQuietQueries = true;
};

class Platform {
 public:
  // `baseFolder` is where relative paths resolve: the executable's folder in
  // the real program, a test's own folder in tests.
  Platform(Backend& backend, std::string baseFolder, PlatformOptions options = {});

  // --- window and drawing
  // Opens a window of `width` x `height` pixels and makes the canvas that size.
  // `refreshHz` is the window's refresh rate: the pace of presents with the
  // default timing, and of vertical-blank presents where the display does not
  // tell its own rate.
  bool openWindow(const std::string& title, int width, int height, int refreshHz, std::string* error);
  Canvas& canvas() { return canvas_; }
  // Shows the canvas after the pacing that `timing` asks for; the window is
  // sent only the pixels that changed.
  void present(PresentTiming timing);

  // --- polled input; each query first takes in pending window events
  int keyHit(int vk) { intake(); return input_.takeKeyHits(vk); }
  bool keyDown(int vk) { intake(); return input_.keyHeld(vk); }
  bool mouseDown(int button) { intake(); return input_.buttonHeld(button); }
  int mouseX() { intake(); return input_.mouseX(); }
  int mouseY() { intake(); return input_.mouseY(); }
  bool closeRequested() { intake(); return input_.takeCloseRequest(); }
  // Whether the program has been asked to end (a termination signal); stays so.
  bool terminationRequested() { intake(); return input_.terminationRequested(); }
  void flushKeys() { intake(); input_.forgetKeys(); }
  // Release waits: ask again until the key / button is no longer held, idling on
  // the event queue between questions instead of spinning. A termination
  // request ends them too, so that the program can end.
  void waitWhileKeyDown(int vk);
  void waitWhileMouseDown(int button);
  // Takes in pending window events without counting as a query.
  void takeInEvents();

  // --- input queries counted instead of made
  // Between two intakes of events every query answers from the input state as
  // it stands. A stage that knows which queries it would make there, and what
  // they would answer, may count them instead of making them: events still
  // arrive at the very query they would have arrived at.
  // How many queries can be counted so from here: those before the next intake.
  uint64_t quietQueries() const {
    return options_.countQuietQueries && nextIntake_ > queries_ + 1 ? nextIntake_ - queries_ - 1 : 0;
  }
  // Counts `n` queries (at most quietQueries()) as made.
  void countQuietQueries(uint64_t n) { queries_ += n; }
  // What the queries answer until the next intake; reading it is no query.
  const InputState& input() const { return input_; }
  // Input queries made (or counted) since the platform was made.
  uint64_t queriesMade() const { return queries_; }

  // --- services
  void delay(int ms);
  void printLine(const std::string& text);    // text + CR LF on standard output
  void reportError(const std::string& text);  // one line on standard error
  // lower + R * (upper - lower) with the bounds in either order, R in [0, 1)
  // from a fixed-seed generator that is never reseeded.
  double random(double a, double b);

  // --- files, relative to the base folder
  std::string resolve(const std::string& relativePath) const;
  PathKind pathKind(const std::string& relativePath) const;
  std::unique_ptr<DataStream> openDataFile(const std::string& relativePath, std::string* error);
  // Gives no image for a file that does not decode; when it is refused for
  // going beyond the image limits, `refusal` (if given) says why.
  std::optional<Image> loadImage(const std::string& relativePath, std::string* refusal = nullptr);
  void setImageFlags(unsigned flags) { imageFlags_ = flags; }

 private:
  // Inline and branch-predicted: a frame asks tens of thousands of questions.
  void intake() {
    if (__builtin_expect(++queries_ >= nextIntake_, 0)) takeInEvents();
  }
  // After time has passed (a pause, a present, a wait) events may have arrived.
  void expectEvents() { nextIntake_ = 0; }

  Backend& backend_;
  std::string baseFolder_;
  PlatformOptions options_;
  Canvas canvas_{0, 0};
  InputState input_;
  uint64_t queries_ = 0;
  uint64_t nextIntake_ = 0;
  unsigned imageFlags_ = kImageMasked | kImageFiltered;
  uint64_t imageBytesLoaded_ = 0;
  uint64_t rngState_;
  double windowOpenedAt_ = 0;
  int windowRefreshHz_ = 0;
  double vblankPeriod_ = 0;
  // Vertical-blank presents keep to a grid of refreshes that starts at the first of them.
  bool refreshGridStarted_ = false;
  double refreshGridOrigin_ = 0;
  uint64_t defaultTimingPresents_ = 0;
  std::vector<PixelRect> changed_;  // of the picture being presented
};

// The mouse position as it stands, for a stage that reads it many times
// between two intakes of events: each read counts as an input query and
// answers what that query would, without being made. Before n more reads the
// stage checks hasRoomFor(n); before its next real query it hands the reads
// to Platform::countQuietQueries(asked()).
class QuietMouse {
 public:
  explicit QuietMouse(const Platform& platform)
      : x_(platform.input().mouseX()), y_(platform.input().mouseY()), room_(platform.quietQueries()) {}
  // Reads that can still be made before the next intake.
  uint64_t room() const { return room_ - asked_; }
  bool hasRoomFor(uint64_t reads) const { return room() >= reads; }
  int mouseX() {
    ++asked_;
    return x_;
  }
  int mouseY() {
    ++asked_;
    return y_;
  }
  // Where the mouse stands, for a stage that works out what its reads answer
  // and counts them with countReads (at most room()). Looking is no read.
  int x() const { return x_; }
  int y() const { return y_; }
  void countReads(uint64_t reads) { asked_ += reads; }
  uint64_t asked() const { return asked_; }

 private:
  int x_, y_;
  uint64_t room_;
  uint64_t asked_ = 0;
};

}  // namespace murro
