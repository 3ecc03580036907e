#include "platform/sdl_keymap.h"

#include <gtest/gtest.h>

#include "platform/input_state.h"

namespace murro {
namespace {

struct KeyCase {
  SDL_Scancode scancode;
  int vk;
};

TEST(SdlKeymap, EditorKeysGetTheirVirtualKeyCodes) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_ESCAPE, vk::Escape}, {SDL_SCANCODE_SPACE, vk::Space},
      {SDL_SCANCODE_LEFT, vk::Left},     {SDL_SCANCODE_UP, vk::Up},
      {SDL_SCANCODE_RIGHT, vk::Right},   {SDL_SCANCODE_DOWN, vk::Down},
      {SDL_SCANCODE_1, vk::Digit1},      {SDL_SCANCODE_2, 50},
      {SDL_SCANCODE_3, 51},              {SDL_SCANCODE_4, 52},
      {SDL_SCANCODE_5, 53},              {SDL_SCANCODE_6, 54},
      {SDL_SCANCODE_7, vk::Digit7},      {SDL_SCANCODE_H, vk::H},
      {SDL_SCANCODE_R, vk::R},           {SDL_SCANCODE_COMMA, vk::Comma},
      {SDL_SCANCODE_PERIOD, vk::Period}, {SDL_SCANCODE_LSHIFT, vk::LShift},
      {SDL_SCANCODE_RSHIFT, vk::RShift}, {SDL_SCANCODE_LCTRL, vk::LControl},
      {SDL_SCANCODE_RCTRL, vk::RControl}, {SDL_SCANCODE_LALT, vk::LAlt},
      {SDL_SCANCODE_RALT, vk::RAlt},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(virtualKeyFromScancode(c.scancode), c.vk) << SDL_GetScancodeName(c.scancode);
}

TEST(SdlKeymap, EndsOfTheRunsAndKeysThatShareACode) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, 'A'},   {SDL_SCANCODE_Z, 'Z'},      {SDL_SCANCODE_0, '0'},
      {SDL_SCANCODE_9, '9'},   {SDL_SCANCODE_F1, 112},     {SDL_SCANCODE_F12, 123},
      {SDL_SCANCODE_KP_0, 96}, {SDL_SCANCODE_KP_1, 97},    {SDL_SCANCODE_KP_9, 105},
      {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_SLASH, 191},
      {SDL_SCANCODE_KP_DIVIDE, 111}, {SDL_SCANCODE_APOSTROPHE, 222},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(virtualKeyFromScancode(c.scancode), c.vk) << SDL_GetScancodeName(c.scancode);
}

TEST(SdlKeymap, KeysWithoutACodeGiveZero) {
  for (SDL_Scancode s : {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_F13, SDL_SCANCODE_MUTE,
                         SDL_SCANCODE_AUDIONEXT, SDL_Scancode(SDL_NUM_SCANCODES - 1)})
    EXPECT_EQ(virtualKeyFromScancode(s), 0) << int(s);
}

// A copy-and-paste slip in the table shows up as two keys with one code.
TEST(SdlKeymap, EveryCodeFitsTheKeyTableAndOnlyTheTwoEnterKeysShareOne) {
  int owner[InputState::kKeyCount] = {};
  int mapped = 0;
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    int vk = virtualKeyFromScancode(SDL_Scancode(s));
    ASSERT_GE(vk, 0);
    ASSERT_LT(vk, InputState::kKeyCount);
    if (vk == 0) continue;
    ++mapped;
    if (owner[vk] != 0 && vk != 13)
      ADD_FAILURE() << SDL_GetScancodeName(SDL_Scancode(owner[vk])) << " and "
                    << SDL_GetScancodeName(SDL_Scancode(s)) << " both give " << vk;
    owner[vk] = s;
  }
  // letters, digits, F keys, keypad digits, keypad operators and Enter, Space Escape Return
  // Backspace Tab, arrows, punctuation, modifiers, the editing block, locks and
  // Pause and PrintScreen, the two GUI keys and Application
  EXPECT_EQ(mapped, 26 + 10 + 12 + 10 + 6 + 5 + 4 + 11 + 6 + 6 + 5 + 3);
}

}  // namespace
}  // namespace murro
