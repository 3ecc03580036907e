/*
 * Maps an SDL key to a virtual-key code in two steps. A letter, comma or period symbol from the
 * layout wins outright; otherwise the key's scancode is read as a US position. A position code
 * that names a letter, comma or period is then dropped when the layout puts that symbol on another
 * key, so no two keys share it.
 */
#include "platform/sdl_keymap.h"

#include "platform/virtual_keys.h"

namespace murro {

namespace {

// SDL numbers these runs of keys consecutively, and so do the virtual-key
// codes; the ranges below rely on it.
static_assert(SDL_SCANCODE_Z - SDL_SCANCODE_A == vk::Z - vk::A, "letters are consecutive");
// SDL puts 0 after 9 while the codes put '0' before '1', so only 1-9 form a range and 0 has its
// own case.
static_assert(SDL_SCANCODE_9 - SDL_SCANCODE_1 == vk::Digit9 - vk::Digit1 && SDL_SCANCODE_0 == SDL_SCANCODE_9 + 1,
              "digits 1-9 then 0");
static_assert(SDL_SCANCODE_F12 - SDL_SCANCODE_F1 == vk::F12 - vk::F1, "F1-F12 are consecutive");
static_assert(SDL_SCANCODE_KP_9 - SDL_SCANCODE_KP_1 == vk::Numpad9 - vk::Numpad1, "keypad 1-9 are consecutive");

bool inRange(SDL_Scancode s, SDL_Scancode first, SDL_Scancode last) { return s >= first && s <= last; }

// The code of a letter, comma or period symbol; 0 for any other.
int codeOfSymbol(SDL_Keycode symbol) {
  // SDL gives letter keys lower-case keycodes, so 'h' yields vk::A + 7, which is 'H' (72).
  if (symbol >= 'a' && symbol <= 'z') return vk::A + (symbol - 'a');
  if (symbol == ',') return vk::Comma;
  if (symbol == '.') return vk::Period;
  return 0;
}

// The symbol whose key has `code` (unshifted): a lower-case letter, ',' or '.';
// 0 for a code that goes by position only.
SDL_Keycode symbolOfCode(int code) {
  if (code >= vk::A && code <= vk::Z) return 'a' + (code - vk::A);
  if (code == vk::Comma) return ',';
  if (code == vk::Period) return '.';
  return 0;
}

// The code of the key at `s` on a US keyboard, or 0.
int codeOfPosition(SDL_Scancode s) {
  // The ranges are inclusive. For example, SDL_SCANCODE_F5 is four past F1 and yields vk::F1 + 4 =
  // 116.
  if (inRange(s, SDL_SCANCODE_A, SDL_SCANCODE_Z)) return vk::A + (s - SDL_SCANCODE_A);
  if (inRange(s, SDL_SCANCODE_1, SDL_SCANCODE_9)) return vk::Digit1 + (s - SDL_SCANCODE_1);
  if (inRange(s, SDL_SCANCODE_F1, SDL_SCANCODE_F12)) return vk::F1 + (s - SDL_SCANCODE_F1);
  if (inRange(s, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9)) return vk::Numpad1 + (s - SDL_SCANCODE_KP_1);
  switch (s) {
    case SDL_SCANCODE_0: return vk::Digit0;
    case SDL_SCANCODE_SPACE: return vk::Space;
    case SDL_SCANCODE_ESCAPE: return vk::Escape;
    case SDL_SCANCODE_RETURN: return vk::Return;
    // Both Enter keys share the Return code, so the polled input cannot tell them apart.
    case SDL_SCANCODE_KP_ENTER: return vk::Return;
    case SDL_SCANCODE_BACKSPACE: return vk::Backspace;
    case SDL_SCANCODE_TAB: return vk::Tab;
    case SDL_SCANCODE_LEFT: return vk::Left;
    case SDL_SCANCODE_UP: return vk::Up;
    case SDL_SCANCODE_RIGHT: return vk::Right;
    case SDL_SCANCODE_DOWN: return vk::Down;
    case SDL_SCANCODE_SEMICOLON: return vk::Semicolon;
    case SDL_SCANCODE_EQUALS: return vk::Equals;
    case SDL_SCANCODE_COMMA: return vk::Comma;
    case SDL_SCANCODE_MINUS: return vk::Minus;
    case SDL_SCANCODE_PERIOD: return vk::Period;
    case SDL_SCANCODE_SLASH: return vk::Slash;
    case SDL_SCANCODE_GRAVE: return vk::Grave;
    case SDL_SCANCODE_LEFTBRACKET: return vk::LeftBracket;
    case SDL_SCANCODE_BACKSLASH: return vk::Backslash;
    case SDL_SCANCODE_RIGHTBRACKET: return vk::RightBracket;
    case SDL_SCANCODE_APOSTROPHE: return vk::Apostrophe;
    case SDL_SCANCODE_LSHIFT: return vk::LShift;
    case SDL_SCANCODE_RSHIFT: return vk::RShift;
    case SDL_SCANCODE_LCTRL: return vk::LControl;
    case SDL_SCANCODE_RCTRL: return vk::RControl;
    case SDL_SCANCODE_LALT: return vk::LAlt;
    case SDL_SCANCODE_RALT: return vk::RAlt;
    case SDL_SCANCODE_INSERT: return vk::Insert;
    case SDL_SCANCODE_DELETE: return vk::Delete;
    case SDL_SCANCODE_HOME: return vk::Home;
    case SDL_SCANCODE_END: return vk::End;
    case SDL_SCANCODE_PAGEUP: return vk::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return vk::PageDown;
    case SDL_SCANCODE_KP_0: return vk::Numpad0;
    case SDL_SCANCODE_KP_MULTIPLY: return vk::Multiply;
    case SDL_SCANCODE_KP_PLUS: return vk::Add;
    case SDL_SCANCODE_KP_MINUS: return vk::Subtract;
    case SDL_SCANCODE_KP_PERIOD: return vk::Decimal;
    case SDL_SCANCODE_KP_DIVIDE: return vk::Divide;
    case SDL_SCANCODE_CAPSLOCK: return vk::CapsLock;
    case SDL_SCANCODE_PAUSE: return vk::Pause;
    case SDL_SCANCODE_PRINTSCREEN: return vk::PrintScreen;
    case SDL_SCANCODE_SCROLLLOCK: return vk::ScrollLock;
    case SDL_SCANCODE_NUMLOCKCLEAR: return vk::NumLock;
    case SDL_SCANCODE_LGUI: return vk::LeftWindows;
    case SDL_SCANCODE_RGUI: return vk::RightWindows;
    case SDL_SCANCODE_APPLICATION: return vk::Applications;
    default: return 0;
  }
}

}  // namespace

int virtualKeyFor(const SDL_Keysym& key, LayoutLookup keyGiving) {
  // The symbol goes first, so a letter key that a layout moves, as QWERTZ swaps Y and Z, gets the
  // letter it types.
  if (const int code = codeOfSymbol(key.sym)) return code;
  const int code = codeOfPosition(key.scancode);
  const SDL_Keycode symbol = symbolOfCode(code);
  // Only codes that have a layout symbol are checked. Digits, arrows and the rest keep their
  // position code whatever the layout.
  if (symbol != 0) {
    const SDL_Scancode elsewhere = keyGiving(symbol);
    // Suppose the layout gives ',' at SDL_SCANCODE_M. Then the key at SDL_SCANCODE_COMMA that
    // gives ';' gets 0, because M already carries the comma. When no key gives the symbol, as with
    // 'h' under a non-Latin layout, UNKNOWN keeps the position code H. A lookup that names this
    // very key keeps the code too.
    if (elsewhere != SDL_SCANCODE_UNKNOWN && elsewhere != key.scancode) return 0;
  }
  return code;
}

}  // namespace murro
