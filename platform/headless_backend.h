// A backend without a window, for tests, benchmarks and tools (its own library,
// platform_headless; the editor program does not carry it): input comes from a
// script, time is virtual (pauses and presents advance it, nothing sleeps), and
// presented frames and output lines are kept for checking.
//
// Each scripted event has a trigger. Events are delivered strictly in script
// order, each at the first input query at which its trigger holds and every
// earlier event has been delivered:
//   afterPresents(k) - once k frames have been presented (k = 0: from the start);
//   atQuery(n)       - at the n-th input query (counted from 1);
//   atTime(t)        - once the virtual clock has reached t ms (so an event can
//                      arrive during a pause and count at the next query).
// A run that waits for an event the script can no longer deliver (a release wait
// with nothing left to release the key, or more than `maxIdleFrames` frames
// presented after the script ran out) throws ScriptExhausted instead of hanging.
#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace murro {

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScriptedEvent {
  enum class Trigger { AfterPresents, AtQuery, AtTime };
  Trigger trigger;
  double value;  // presents, query number or ms
  InputEvent event;
};

class HeadlessBackend : public Backend {
 public:
  struct Frame {
    uint64_t index;        // 0 for the first present
    PresentTiming timing;
    double timeMs;         // virtual time when shown
    std::vector<uint32_t> pixels;
    std::vector<PixelRect> changed;  // what a window would have been sent
  };

  std::vector<ScriptedEvent> script;
  bool keepFrames = false;      // keep a copy of every presented frame
  bool keepLastFrame = true;    // keep a copy of the last presented frame
  int maxIdleFrames = 600;      // frames allowed after the script ran out
  bool windowOpens = true;      // false: openWindow fails

  // Called on every present with the frame number and the canvas, whether or not frames are kept.
  std::function<void(uint64_t index, const Canvas&)> onShow;

  std::vector<Frame> frames;
  std::vector<uint32_t> lastFrame;
  PresentTiming lastTiming = PresentTiming::VerticalBlank;
  uint64_t shown = 0;
  std::vector<PixelRect> lastChanged;  // of the last present
  uint64_t pixelsSent = 0;             // in all presents, as a window would have been sent them
  std::string out;  // everything written to standard output
  std::string err;  // everything written to standard error
  std::string windowTitle;

  // Builders for the script.
  HeadlessBackend& afterPresents(uint64_t k, InputEvent e) { return add(ScriptedEvent::Trigger::AfterPresents, double(k), e); }
  HeadlessBackend& atQuery(uint64_t n, InputEvent e) { return add(ScriptedEvent::Trigger::AtQuery, double(n), e); }
  HeadlessBackend& atTime(double ms, InputEvent e) { return add(ScriptedEvent::Trigger::AtTime, ms, e); }

  bool scriptDone() const { return next_ >= script.size(); }

  // Backend
  bool openWindow(const std::string& title, int width, int height, std::string* error) override;
  uint64_t takeEvents(InputState& input, uint64_t queryNumber) override;
  void waitForEvents() override;
  void show(const Canvas& canvas, PresentTiming timing, const std::vector<PixelRect>& changed) override;
  double nowMs() override { return now_; }
  void sleepUntilMs(double t) override;
  void writeOut(const std::string& text) override { out += text; }
  void writeErr(const std::string& text) override { err += text; }

 private:
  HeadlessBackend& add(ScriptedEvent::Trigger t, double v, InputEvent e) {
    script.push_back({t, v, e});
    return *this;
  }
  bool due(const ScriptedEvent& e, uint64_t queryNumber) const;

  size_t next_ = 0;
  double now_ = 0;
  uint64_t framesAfterScript_ = 0;
};

}  // namespace murro
