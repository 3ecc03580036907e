#include "platform/sdl_keymap.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/input_state.h"

namespace murro {
namespace {

// Every physical key that has a virtual-key code, with its Windows code.
const std::map<SDL_Scancode, int> kCodes = {
    // letters and digits: their character
    {SDL_SCANCODE_A, 'A'}, {SDL_SCANCODE_B, 'B'}, {SDL_SCANCODE_C, 'C'}, {SDL_SCANCODE_D, 'D'},
    {SDL_SCANCODE_E, 'E'}, {SDL_SCANCODE_F, 'F'}, {SDL_SCANCODE_G, 'G'}, {SDL_SCANCODE_H, 'H'},
    {SDL_SCANCODE_I, 'I'}, {SDL_SCANCODE_J, 'J'}, {SDL_SCANCODE_K, 'K'}, {SDL_SCANCODE_L, 'L'},
    {SDL_SCANCODE_M, 'M'}, {SDL_SCANCODE_N, 'N'}, {SDL_SCANCODE_O, 'O'}, {SDL_SCANCODE_P, 'P'},
    {SDL_SCANCODE_Q, 'Q'}, {SDL_SCANCODE_R, 'R'}, {SDL_SCANCODE_S, 'S'}, {SDL_SCANCODE_T, 'T'},
    {SDL_SCANCODE_U, 'U'}, {SDL_SCANCODE_V, 'V'}, {SDL_SCANCODE_W, 'W'}, {SDL_SCANCODE_X, 'X'},
    {SDL_SCANCODE_Y, 'Y'}, {SDL_SCANCODE_Z, 'Z'},
    {SDL_SCANCODE_0, '0'}, {SDL_SCANCODE_1, '1'}, {SDL_SCANCODE_2, '2'}, {SDL_SCANCODE_3, '3'},
    {SDL_SCANCODE_4, '4'}, {SDL_SCANCODE_5, '5'}, {SDL_SCANCODE_6, '6'}, {SDL_SCANCODE_7, '7'},
    {SDL_SCANCODE_8, '8'}, {SDL_SCANCODE_9, '9'},
    // function keys
    {SDL_SCANCODE_F1, 112}, {SDL_SCANCODE_F2, 113}, {SDL_SCANCODE_F3, 114}, {SDL_SCANCODE_F4, 115},
    {SDL_SCANCODE_F5, 116}, {SDL_SCANCODE_F6, 117}, {SDL_SCANCODE_F7, 118}, {SDL_SCANCODE_F8, 119},
    {SDL_SCANCODE_F9, 120}, {SDL_SCANCODE_F10, 121}, {SDL_SCANCODE_F11, 122}, {SDL_SCANCODE_F12, 123},
    // keypad
    {SDL_SCANCODE_KP_0, 96}, {SDL_SCANCODE_KP_1, 97}, {SDL_SCANCODE_KP_2, 98}, {SDL_SCANCODE_KP_3, 99},
    {SDL_SCANCODE_KP_4, 100}, {SDL_SCANCODE_KP_5, 101}, {SDL_SCANCODE_KP_6, 102}, {SDL_SCANCODE_KP_7, 103},
    {SDL_SCANCODE_KP_8, 104}, {SDL_SCANCODE_KP_9, 105}, {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_KP_MINUS, 109}, {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_KP_DIVIDE, 111}, {SDL_SCANCODE_KP_ENTER, 13},
    // control keys and arrows
    {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_TAB, 9}, {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_SPACE, 32}, {SDL_SCANCODE_LEFT, 37}, {SDL_SCANCODE_UP, 38}, {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_DOWN, 40},
    // the editing block
    {SDL_SCANCODE_PAGEUP, 33}, {SDL_SCANCODE_PAGEDOWN, 34}, {SDL_SCANCODE_END, 35}, {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_INSERT, 45}, {SDL_SCANCODE_DELETE, 46},
    // punctuation
    {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_EQUALS, 187}, {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189}, {SDL_SCANCODE_PERIOD, 190}, {SDL_SCANCODE_SLASH, 191}, {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_LEFTBRACKET, 219}, {SDL_SCANCODE_BACKSLASH, 220}, {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222},
    // left and right modifiers, each with a code of its own
    {SDL_SCANCODE_LSHIFT, 160}, {SDL_SCANCODE_RSHIFT, 161}, {SDL_SCANCODE_LCTRL, 162}, {SDL_SCANCODE_RCTRL, 163},
    {SDL_SCANCODE_LALT, 164}, {SDL_SCANCODE_RALT, 165},
    // locks, Pause, Print Screen, the Windows keys and the menu key
    {SDL_SCANCODE_CAPSLOCK, 20}, {SDL_SCANCODE_PAUSE, 19}, {SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_SCROLLLOCK, 145}, {SDL_SCANCODE_NUMLOCKCLEAR, 144}, {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92}, {SDL_SCANCODE_APPLICATION, 93},
};

TEST(SdlKeymap, EveryKeyGetsItsCodeAndEveryOtherKeyZero) {
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    const SDL_Scancode scancode = SDL_Scancode(s);
    const auto row = kCodes.find(scancode);
    EXPECT_EQ(virtualKeyFromScancode(scancode), row == kCodes.end() ? 0 : row->second)
        << s << " " << SDL_GetScancodeName(scancode);
  }
}

TEST(SdlKeymap, KeysWithoutACodeGiveZero) {
  for (SDL_Scancode s : {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_F13, SDL_SCANCODE_MUTE,
                         SDL_SCANCODE_AUDIONEXT, SDL_Scancode(SDL_NUM_SCANCODES - 1)})
    EXPECT_EQ(virtualKeyFromScancode(s), 0) << int(s);
}

// A copy-and-paste slip in the map shows up as two keys with one code.
TEST(SdlKeymap, EveryCodeFitsTheKeyTableAndOnlyTheTwoEnterKeysShareOne) {
  int owner[InputState::kKeyCount] = {};
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    int vk = virtualKeyFromScancode(SDL_Scancode(s));
    ASSERT_GE(vk, 0);
    ASSERT_LT(vk, InputState::kKeyCount);
    if (vk == 0) continue;
    if (owner[vk] != 0 && vk != 13)
      ADD_FAILURE() << SDL_GetScancodeName(SDL_Scancode(owner[vk])) << " and "
                    << SDL_GetScancodeName(SDL_Scancode(s)) << " both give " << vk;
    owner[vk] = s;
  }
}

}  // namespace
}  // namespace murro
