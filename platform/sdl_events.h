// What SDL's events mean to the polled input (input_state.h): keys, mouse
// buttons and movement, focus changes and close requests.
//
// Which key-downs are presses. The polled input counts a press only when a key
// goes down from up; a down that reports a key already down (InputEvent::repeat)
// neither holds the key nor counts. SDL marks the keyboard's automatic repeat,
// but around a focus change it also reports keys that are already down as if
// they went down anew: when the window gets the focus back, it makes up a
// key-down for every Shift, Control and Alt key held meanwhile, and the first
// automatic repeat of any key held across the change comes as a plain key-down.
// Under X11 the X server's own events (SDL_SYSWMEVENT, each just before the SDL
// events it causes) tell them apart: a key-down is a press only when it comes
// from an X KeyPress of a key that the X server had up. The X server says which
// keys are down each time the window gets the focus (KeymapNotify), and every
// press and release while it has it. Without X11 SDL's own repeat mark decides.
//
// Mouse buttons need no such care: SDL reports a button down only when the X
// server reports its press, never for a button held across a focus change.
// A button event also moves the mouse to the place it gives, whatever motion
// was reported last.
#pragma once
#include <SDL.h>

#include <array>
#include <bitset>

#include "platform/input_state.h"
#include "platform/sdl_keymap.h"

namespace murro {

class SdlEventTranslator {
 public:
  explicit SdlEventTranslator(LayoutLookup keyGiving = SDL_GetScancodeFromKey) : keyGiving_(keyGiving) {}

  // Whether SDL passes on the X server's events (SDL_SYSWMEVENT enabled, X11 driver).
  void readXEvents(bool on) { readXEvents_ = on; }

  // Feeds what `event` means into `input`; events that mean nothing to it are passed over.
  void translate(const SDL_Event& event, InputState& input);

 private:
  void noteXEvent(const SDL_SysWMmsg& message);
  bool takeNewPress(const SDL_KeyboardEvent& key);

  LayoutLookup keyGiving_;
  bool readXEvents_ = false;
  // X keycodes that the X server has down, as its events to this window tell.
  std::bitset<256> xKeysDown_;
  // The X event just read was a KeyPress of a key that was up: the SDL key-down
  // that follows it is a press.
  bool xPressPending_ = false;
  // The code each key went down under, so that it goes up under the same one
  // should the layout change while it is held (0: not down).
  std::array<int, SDL_NUM_SCANCODES> codeWhileDown_{};
};

}  // namespace murro
