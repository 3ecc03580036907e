/*
 * Plays a scripted input run with virtual time. takeEvents feeds every due event to the InputState
 * in script order and reports the next query number at which an event can fall due. The clock only
 * moves forward, through sleepUntilMs and through waitForEvents jumping to a timed event. show
 * records each presented frame and counts presents in shown, which drives AfterPresents triggers.
 * waitForEvents and show throw ScriptExhausted where the script can no longer supply input.
 */
#include "platform/headless_backend.h"

#include <limits>

namespace murro {

bool HeadlessBackend::openWindow(const std::string& title, int, int, std::string* error) {
  if (!windowOpens) {
    *error = "no window in this test";
    return false;
  }
  windowTitle = title;
  return true;
}

bool HeadlessBackend::due(const ScriptedEvent& e, uint64_t queryNumber) const {
  switch (e.trigger) {
    // Compared as doubles, so afterPresents(2) is due once shown reaches 2, that is after the
    // second present.
    case ScriptedEvent::Trigger::AfterPresents: return double(shown) >= e.value;
    case ScriptedEvent::Trigger::AtQuery: return double(queryNumber) >= e.value;
    case ScriptedEvent::Trigger::AtTime: return now_ >= e.value;
  }
  return false;
}

uint64_t HeadlessBackend::takeEvents(InputState& input, uint64_t queryNumber) {
  while (next_ < script.size() && due(script[next_], queryNumber)) input.apply(script[next_++].event);
  // max tells the caller that no query number brings the next event.
  if (next_ >= script.size()) return std::numeric_limits<uint64_t>::max();
  const ScriptedEvent& front = script[next_];
  // Only a query-numbered event can fall due between two presents or pauses;
  // the Platform asks again by itself after every present, pause and wait.
  if (front.trigger == ScriptedEvent::Trigger::AtQuery) return uint64_t(front.value);
  return std::numeric_limits<uint64_t>::max();
}

void HeadlessBackend::waitForEvents() {
  if (next_ >= script.size()) throw ScriptExhausted("waiting for input after the script ended");
  const ScriptedEvent& front = script[next_];
  switch (front.trigger) {
    case ScriptedEvent::Trigger::AtTime:
      // Waiting jumps the clock to the event's time; an earlier time leaves now_ as it is.
      if (front.value > now_) now_ = front.value;
      return;
    case ScriptedEvent::Trigger::AtQuery:
      return;  // the next questions count towards it
    case ScriptedEvent::Trigger::AfterPresents:
      if (double(shown) < front.value) throw ScriptExhausted("waiting for input that only comes after a present");
      return;
  }
}

void HeadlessBackend::show(const Canvas& canvas, PresentTiming timing, const std::vector<PixelRect>& changed) {
  if (keepLastFrame) lastFrame = canvas.snapshot();
  lastTiming = timing;
  lastChanged = changed;
  // Each changed rectangle adds its area: a 32 x 32 rectangle adds 1024.
  for (const PixelRect& r : changed) pixelsSent += uint64_t(r.x1 - r.x0) * uint64_t(r.y1 - r.y0);
  if (keepFrames) frames.push_back({shown, timing, now_, canvas.snapshot(), changed});
  if (onShow) onShow(shown, canvas);
  ++shown;
  // The counter grows only once the script is done; with maxIdleFrames at 600, the 601st such
  // present throws.
  if (scriptDone() && ++framesAfterScript_ > uint64_t(maxIdleFrames))
    throw ScriptExhausted("the program kept running after the script ended");
}

void HeadlessBackend::sleepUntilMs(double t) {
  if (t > now_) now_ = t;
}

}  // namespace murro
