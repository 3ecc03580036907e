// The keys the editor answers to, by what they do: a binding is changed here.
#pragma once

#include "platform/virtual_keys.h"

namespace murro::keys {

// Held at a frame's end test: the editing screen ends the editor, the tile
// picker goes back to editing.
constexpr int Leave = vk::Escape;
// Switches between the editing screen and the tile picker.
constexpr int TilePicker = vk::Space;

// Held: the view moves one cell per frame (the level the other way).
constexpr int ViewLeft = vk::Left;
constexpr int ViewRight = vk::Right;
constexpr int ViewUp = vk::Up;
constexpr int ViewDown = vk::Down;

// Held: the cell under the mouse goes one down or up per frame; with
// OneStepPerPress held too, one step per press of the key.
constexpr int StepDown = vk::Comma;
constexpr int StepUp = vk::Period;
constexpr int OneStepPerPress = vk::LShift;

// The row mirror and the random scramble of the whole level.
constexpr int Mirror = vk::H;
constexpr int Scramble = vk::R;

// Level k (1 to 7) of the level table opens with the digit key k.
constexpr int level(int k) { return vk::Digit1 + k - 1; }

}  // namespace murro::keys
