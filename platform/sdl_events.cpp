/*
 * Turns SDL events into polled-input events and decides which key-downs are fresh presses. Under
 * X11, noteXEvent sets a one-shot flag from the X event that comes just before each SDL key-down,
 * and it tracks which X keycodes are down. takeNewPress reads and clears that flag. Codes are kept
 * per scancode so that a key goes up under the code it went down with.
 */
#include "platform/sdl_events.h"

#include <utility>

// Last: it brings in Xlib and its macros.
#include <SDL_syswm.h>

namespace murro {

namespace {

int buttonNumber(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return button::Left;
    case SDL_BUTTON_RIGHT: return button::Right;
    case SDL_BUTTON_MIDDLE: return button::Middle;
    default: return 0;
  }
}

}  // namespace

void SdlEventTranslator::translate(const SDL_Event& event, InputState& input) {
  switch (event.type) {
    case SDL_SYSWMEVENT:
      if (event.syswm.msg) noteXEvent(*event.syswm.msg);
      break;
    case SDL_KEYDOWN: {
      const SDL_Scancode position = event.key.keysym.scancode;
      // The press is taken before the code lookup so that the one-shot X flag is spent even for a
      // key without a code. Otherwise the flag would linger and make the next key-down a press.
      const bool press = takeNewPress(event.key);
      const int vk = virtualKeyFor(event.key.keysym, keyGiving_);
      if (vk == 0) break;
      if (press && position < SDL_NUM_SCANCODES) codeWhileDown_[size_t(position)] = vk;
      input.apply(InputEvent::keyDown(vk, !press));
      break;
    }
    case SDL_KEYUP: {
      const SDL_Scancode position = event.key.keysym.scancode;
      int vk = 0;
      // Swapping takes the code recorded at the press and clears the slot to 0. With nothing
      // recorded, the current layout decides.
      if (position < SDL_NUM_SCANCODES) std::swap(vk, codeWhileDown_[size_t(position)]);
      if (vk == 0) vk = virtualKeyFor(event.key.keysym, keyGiving_);
      if (vk != 0) input.apply(InputEvent::keyUp(vk));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      input.apply(InputEvent::mouseMove(event.button.x, event.button.y));
      const int b = buttonNumber(event.button.button);
      if (b != 0)
        input.apply(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::buttonDown(b) : InputEvent::buttonUp(b));
      break;
    }
    case SDL_MOUSEMOTION:
      input.apply(InputEvent::mouseMove(event.motion.x, event.motion.y));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.apply(InputEvent::focusLost());
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.apply(InputEvent::focusGained());
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) input.apply(InputEvent::closeRequest());
      break;
    case SDL_QUIT:
      input.apply(InputEvent::closeRequest());
      break;
    default:
      break;
  }
}

void SdlEventTranslator::noteXEvent(const SDL_SysWMmsg& message) {
  // The flag is cleared on every X event, so a key-down counts as a press only when the X event
  // just before it was a fresh KeyPress.
  xPressPending_ = false;
  if (message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = message.msg.x11.event;
  switch (x.type) {
    case KeyPress:
      if (x.xkey.keycode < xKeysDown_.size()) {
        // A KeyPress for a keycode the bitset already shows down leaves the flag false, so SDL's
        // key-down after it reads as a repeat.
        xPressPending_ = !xKeysDown_[x.xkey.keycode];
        xKeysDown_[x.xkey.keycode] = true;
      }
      break;
    case KeyRelease:
      if (x.xkey.keycode < xKeysDown_.size()) xKeysDown_[x.xkey.keycode] = false;
      break;
    case KeymapNotify:
      // Sent right after the window gets the focus (or the pointer): which keys
      // are down now. X keycodes start at 8; the first byte carries none.
      for (size_t keycode = 8; keycode < xKeysDown_.size(); ++keycode)
        xKeysDown_[keycode] = (x.xkeymap.key_vector[keycode / 8] >> (keycode % 8)) & 1;
      break;
    default:
      break;
  }
}

bool SdlEventTranslator::takeNewPress(const SDL_KeyboardEvent& key) {
  const bool xPress = xPressPending_;
  xPressPending_ = false;
  // With X events read, both marks must agree. For example, SDL's made-up key-down for a Shift
  // held across a focus change has no KeyPress before it, so it reads as a repeat.
  return key.repeat == 0 && (!readXEvents_ || xPress);
}

}  // namespace murro
