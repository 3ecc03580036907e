// The polled-input state machine: fed window events, it answers the program's queries.
//
// Rules it keeps:
// - A key or button is held from its down event to its up event.
// - A key press is counted only when the key goes down from up; holding it and
//   the keyboard's automatic repeat add none. A down that reports a key already
//   down (a repeat, or a key held across a focus change that the window system
//   reports again) is no down at all. Reading the count resets it.
// - Keys are known by their Windows virtual-key codes (virtual_keys.h), with
//   left/right Shift, Ctrl and Alt as 160/161, 162/163, 164/165.
// - The mouse position is that of the last movement, in signed window pixels
//   (the backend also reports movement outside the window while a button is held).
// - Forgetting keys sets every key's press count to 0 and its held state to up;
//   buttons and the close request stay.
// - Losing or regaining the focus forgets all held keys, held buttons and counted
//   presses. Forgotten, a key or button still held reads as up until it is
//   released and pressed again.
// - A close request is recorded and reset by the query that reads it.
// - A termination request (the system asking the program to end: a signal) is
//   not a close request: it stays recorded until the program ends, whatever is
//   queried, forgotten or focused meanwhile.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace murro {

struct InputEvent {
  enum class Kind : uint8_t { KeyDown, KeyUp, ButtonDown, ButtonUp, MouseMove, FocusLost, FocusGained, CloseRequest,
                             TerminationRequest };
  Kind kind;
  int code = 0;  // virtual-key code, or button number (1 left, 2 right, 3 middle)
  int x = 0, y = 0;  // MouseMove only
  // KeyDown only: the key is down already (the keyboard's automatic repeat, or a
  // key held across a focus change): no press.
  bool repeat = false;

  static InputEvent keyDown(int vk, bool repeat = false) { return {Kind::KeyDown, vk, 0, 0, repeat}; }
  static InputEvent keyUp(int vk) { return {Kind::KeyUp, vk, 0, 0, false}; }
  static InputEvent buttonDown(int b) { return {Kind::ButtonDown, b, 0, 0, false}; }
  static InputEvent buttonUp(int b) { return {Kind::ButtonUp, b, 0, 0, false}; }
  static InputEvent mouseMove(int x, int y) { return {Kind::MouseMove, 0, x, y, false}; }
  static InputEvent focusLost() { return {Kind::FocusLost, 0, 0, 0, false}; }
  static InputEvent focusGained() { return {Kind::FocusGained, 0, 0, 0, false}; }
  static InputEvent closeRequest() { return {Kind::CloseRequest, 0, 0, 0, false}; }
  static InputEvent terminationRequest() { return {Kind::TerminationRequest, 0, 0, 0, false}; }
};

class InputState {
 public:
  static constexpr int kKeyCount = 256;
  static constexpr int kButtonCount = 8;

  void apply(const InputEvent& event);

  // Presses of `vk` since the last call for it; resets the count.
  int takeKeyHits(int vk);
  bool keyHeld(int vk) const { return validKey(vk) && held_[size_t(vk)]; }
  bool buttonHeld(int button) const { return validButton(button) && buttons_[size_t(button)]; }
  int mouseX() const { return mouseX_; }
  int mouseY() const { return mouseY_; }
  // Whether a close was requested since the last call; resets it.
  bool takeCloseRequest();
  // Whether the program has been asked to end; never reset.
  bool terminationRequested() const { return terminationRequested_; }
  void forgetKeys();

 private:
  static bool validKey(int vk) { return vk >= 0 && vk < kKeyCount; }
  static bool validButton(int b) { return b >= 0 && b < kButtonCount; }
  void forgetAll();

  std::array<bool, kKeyCount> held_{};
  std::array<int, kKeyCount> hits_{};
  std::array<bool, kButtonCount> buttons_{};
  int mouseX_ = 0;
  int mouseY_ = 0;
  bool closeRequested_ = false;
  bool terminationRequested_ = false;
};

namespace button {
constexpr int Left = 1, Right = 2, Middle = 3;
}

}  // namespace murro
