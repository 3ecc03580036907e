// Translation of SDL scancodes to Windows virtual-key codes.
#pragma once
#include <SDL.h>

namespace murro {

// The virtual-key code for a physical key, or 0 for keys the editor cannot name.
// Left and right Shift, Ctrl and Alt get 160/161, 162/163, 164/165.
int virtualKeyFromScancode(SDL_Scancode scancode);

}  // namespace murro
