#include "platform/sdl_keymap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/input_state.h"
#include "platform/virtual_keys.h"

namespace murro {
namespace {

// On a US layout: every physical key that has a virtual-key code, with its Windows code.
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

// --- keyboard layouts: what each key gives unshifted, where it differs from US

using Symbols = std::map<SDL_Scancode, SDL_Keycode>;

const Symbols kUs = {};
const Symbols kAzerty = {
    {SDL_SCANCODE_Q, 'a'},  {SDL_SCANCODE_A, 'q'},       {SDL_SCANCODE_W, 'z'},      {SDL_SCANCODE_Z, 'w'},
    {SDL_SCANCODE_SEMICOLON, 'm'}, {SDL_SCANCODE_M, ','}, {SDL_SCANCODE_COMMA, ';'}, {SDL_SCANCODE_PERIOD, ':'},
    {SDL_SCANCODE_SLASH, '!'}, {SDL_SCANCODE_1, '&'},     {SDL_SCANCODE_2, 0xE9},    {SDL_SCANCODE_3, '"'},
    {SDL_SCANCODE_4, '\''}, {SDL_SCANCODE_5, '('},        {SDL_SCANCODE_6, '-'},     {SDL_SCANCODE_7, 0xE8},
    {SDL_SCANCODE_8, '_'},  {SDL_SCANCODE_9, 0xE7},      {SDL_SCANCODE_0, 0xE0},    {SDL_SCANCODE_APOSTROPHE, 0xF9},
};
const Symbols kDvorak = {
    {SDL_SCANCODE_Q, '\''}, {SDL_SCANCODE_W, ','}, {SDL_SCANCODE_E, '.'}, {SDL_SCANCODE_R, 'p'},
    {SDL_SCANCODE_T, 'y'},  {SDL_SCANCODE_Y, 'f'}, {SDL_SCANCODE_U, 'g'}, {SDL_SCANCODE_I, 'c'},
    {SDL_SCANCODE_O, 'r'},  {SDL_SCANCODE_P, 'l'}, {SDL_SCANCODE_S, 'o'}, {SDL_SCANCODE_D, 'e'},
    {SDL_SCANCODE_F, 'u'},  {SDL_SCANCODE_G, 'i'}, {SDL_SCANCODE_H, 'd'}, {SDL_SCANCODE_J, 'h'},
    {SDL_SCANCODE_K, 't'},  {SDL_SCANCODE_L, 'n'}, {SDL_SCANCODE_SEMICOLON, 's'}, {SDL_SCANCODE_Z, ';'},
    {SDL_SCANCODE_X, 'q'},  {SDL_SCANCODE_C, 'j'}, {SDL_SCANCODE_V, 'k'}, {SDL_SCANCODE_B, 'x'},
    {SDL_SCANCODE_N, 'b'},  {SDL_SCANCODE_COMMA, 'w'}, {SDL_SCANCODE_PERIOD, 'v'}, {SDL_SCANCODE_SLASH, 'z'},
    {SDL_SCANCODE_MINUS, '['}, {SDL_SCANCODE_EQUALS, ']'}, {SDL_SCANCODE_LEFTBRACKET, '/'},
    {SDL_SCANCODE_RIGHTBRACKET, '='}, {SDL_SCANCODE_APOSTROPHE, '-'},
};
// Russian: Cyrillic letters where US has Latin ones; '.' (',' shifted) where US has '/'.
const Symbols kRussian = [] {
  const char32_t letters[] = U"\u0444\u0438\u0441\u0432\u0443\u0430\u043f\u0440\u0448\u043e\u043b\u0434\u044c"
                             U"\u0442\u0449\u0437\u0439\u043a\u044b\u0435\u0433\u043c\u0446\u0447\u043d\u044f";
  Symbols symbols;
  for (int i = 0; i < 26; ++i) symbols[SDL_Scancode(SDL_SCANCODE_A + i)] = SDL_Keycode(letters[i]);
  symbols[SDL_SCANCODE_COMMA] = 0x431;   // б
  symbols[SDL_SCANCODE_PERIOD] = 0x44E;  // ю
  symbols[SDL_SCANCODE_SLASH] = '.';
  return symbols;
}();

// What the key at `s` gives unshifted on a US layout.
SDL_Keycode usSymbol(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'a' + (s - SDL_SCANCODE_A);
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
  switch (s) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_COMMA: return ',';
    case SDL_SCANCODE_PERIOD: return '.';
    case SDL_SCANCODE_SEMICOLON: return ';';
    case SDL_SCANCODE_SLASH: return '/';
    case SDL_SCANCODE_SPACE: return ' ';
    default: return SDL_SCANCODE_TO_KEYCODE(s);
  }
}

const Symbols* activeLayout = &kUs;

SDL_Keycode symbolAt(SDL_Scancode s) {
  const auto found = activeLayout->find(s);
  return found != activeLayout->end() ? found->second : usSymbol(s);
}

SDL_Scancode keyGiving(SDL_Keycode symbol) {
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
    if (symbolAt(SDL_Scancode(s)) == symbol) return SDL_Scancode(s);
  return SDL_SCANCODE_UNKNOWN;
}

// The code of the key at `s` under the active layout, as its SDL event reports it.
int codeAt(SDL_Scancode s) {
  SDL_Keysym key{};
  key.scancode = s;
  key.sym = symbolAt(s);
  return virtualKeyFor(key, keyGiving);
}

TEST(SdlKeymap, OnAUsLayoutEveryKeyGetsItsCodeAndEveryOtherKeyZero) {
  activeLayout = &kUs;
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    const SDL_Scancode scancode = SDL_Scancode(s);
    const auto row = kCodes.find(scancode);
    EXPECT_EQ(codeAt(scancode), row == kCodes.end() ? 0 : row->second) << s << " " << SDL_GetScancodeName(scancode);
  }
}

struct LayoutKey {
  const char* layout;
  const Symbols* symbols;
  SDL_Scancode position;
  int code;
};

void PrintTo(const LayoutKey& k, std::ostream* os) {
  *os << k.layout << ": " << SDL_GetScancodeName(k.position) << " -> " << k.code;
}

class LayoutKeys : public ::testing::TestWithParam<LayoutKey> {};

TEST_P(LayoutKeys, LettersCommaAndPeriodFollowTheLayoutTheRestThePosition) {
  activeLayout = GetParam().symbols;
  EXPECT_EQ(codeAt(GetParam().position), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutKeys,
    ::testing::Values(
        // AZERTY: ',' on the US M key, no unshifted '.', letters moved, symbols on the digit row.
        LayoutKey{"azerty", &kAzerty, SDL_SCANCODE_M, vk::Comma},
        LayoutKey{"azerty", &kAzerty, SDL_SCANCODE_COMMA, 0},  // ';': the layout has ',' elsewhere
        LayoutKey{"azerty", &kAzerty, SDL_SCANCODE_PERIOD, vk::Period},  // ':': no key gives '.'
        LayoutKey{"azerty", &kAzerty, SDL_SCANCODE_Q, vk::A}, LayoutKey{"azerty", &kAzerty, SDL_SCANCODE_A, vk::Q},
        LayoutKey{"azerty", &kAzerty, SDL_SCANCODE_SEMICOLON, vk::M},
        LayoutKey{"azerty", &kAzerty, SDL_SCANCODE_H, vk::H}, LayoutKey{"azerty", &kAzerty, SDL_SCANCODE_R, vk::R},
        LayoutKey{"azerty", &kAzerty, SDL_SCANCODE_1, vk::Digit1},  // '&'
        LayoutKey{"azerty", &kAzerty, SDL_SCANCODE_7, vk::Digit7},  // 'è'
        // Dvorak: ',' and '.' on the US W and E keys, H on the US J key.
        LayoutKey{"dvorak", &kDvorak, SDL_SCANCODE_W, vk::Comma},
        LayoutKey{"dvorak", &kDvorak, SDL_SCANCODE_E, vk::Period},
        LayoutKey{"dvorak", &kDvorak, SDL_SCANCODE_J, vk::H}, LayoutKey{"dvorak", &kDvorak, SDL_SCANCODE_O, vk::R},
        LayoutKey{"dvorak", &kDvorak, SDL_SCANCODE_H, vk::D},
        LayoutKey{"dvorak", &kDvorak, SDL_SCANCODE_COMMA, vk::W},
        LayoutKey{"dvorak", &kDvorak, SDL_SCANCODE_3, vk::Digit3},
        LayoutKey{"dvorak", &kDvorak, SDL_SCANCODE_SPACE, vk::Space},
        LayoutKey{"dvorak", &kDvorak, SDL_SCANCODE_LSHIFT, vk::LShift},
        // Russian: no Latin letters, so they stay where US has them; ',' is shifted only.
        LayoutKey{"russian", &kRussian, SDL_SCANCODE_H, vk::H},
        LayoutKey{"russian", &kRussian, SDL_SCANCODE_COMMA, vk::Comma},
        LayoutKey{"russian", &kRussian, SDL_SCANCODE_SLASH, vk::Period},
        LayoutKey{"russian", &kRussian, SDL_SCANCODE_PERIOD, 0}),  // 'ю': '.' is on another key
    [](const ::testing::TestParamInfo<LayoutKey>& info) {
      return std::string(info.param.layout) + "_" + std::to_string(info.index);
    });

// Whatever the layout, each key the editor uses is on exactly one key, and no
// two keys share a code (but the two Enter keys).
TEST(SdlKeymap, EveryLayoutHasEachCodeOnOneKeyAtMost) {
  const std::vector<int> used = {vk::H,      vk::R,      vk::Comma,  vk::Period, vk::Digit1, vk::Digit7,
                                 vk::Space,  vk::Escape, vk::Left,   vk::Down,   vk::LShift};
  for (const Symbols* layout : {&kUs, &kAzerty, &kDvorak, &kRussian}) {
    activeLayout = layout;
    std::map<int, std::vector<std::string>> keys;
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
      if (const int code = codeAt(SDL_Scancode(s))) keys[code].push_back(SDL_GetScancodeName(SDL_Scancode(s)));
    for (const auto& [code, names] : keys) {
      ASSERT_GE(code, 0);
      ASSERT_LT(code, InputState::kKeyCount);
      if (names.size() > 1 && code != vk::Return) ADD_FAILURE() << names[0] << " and " << names[1] << " both give " << code;
    }
    for (int code : used) EXPECT_EQ(keys.count(code), 1u) << "code " << code;
  }
  activeLayout = &kUs;
}

}  // namespace
}  // namespace murro
