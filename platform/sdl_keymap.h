// Translation of SDL scancodes (physical key positions) to Windows virtual-key codes.
#pragma once
#include <SDL.h>

namespace murro {

// The virtual-key code (see virtual_keys.h) for a physical key, or 0 for a key
// that has none here.
int virtualKeyFromScancode(SDL_Scancode scancode);

}  // namespace murro
