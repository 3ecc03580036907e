// Translation of SDL keys to Windows virtual-key codes.
//
// Letters, the comma and the period follow the active keyboard layout: the key
// that gives 'h' is H, the key that gives ',' is the comma, wherever the layout
// puts them. Every other key (digits, Space, Escape, the arrows, Shift, Control,
// Alt, ...) is known by its physical position (SDL scancode), as on a US
// keyboard. A key that gives no letter, comma or period and stands where a US
// keyboard has one takes that code only when the layout has it on no other key:
// a layout without Latin letters keeps H where US has it, and French AZERTY,
// whose '.' is shifted, keeps the period where US has it; its ';' key, at the US
// comma's place, has no code, as AZERTY gives ',' elsewhere.
#pragma once
#include <SDL.h>

namespace murro {

// The physical key of the active layout that gives `symbol` unshifted, or
// SDL_SCANCODE_UNKNOWN when no key does (SDL_GetScancodeFromKey; tests give
// layouts of their own).
using LayoutLookup = SDL_Scancode (*)(SDL_Keycode symbol);

// The virtual-key code (see virtual_keys.h) for the key `key` reports, or 0 for
// a key that has none.
int virtualKeyFor(const SDL_Keysym& key, LayoutLookup keyGiving = SDL_GetScancodeFromKey);

}  // namespace murro
