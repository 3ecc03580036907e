#include "platform/input_state.h"

namespace murro {

void InputState::apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::KeyDown:
      if (!validKey(e.code)) return;
      // Only a down from up is a press; downs while held add none. A repeat is
      // no down at all: a key forgotten while held stays up until it is
      // released and pressed again.
      if (e.repeat || held_[size_t(e.code)]) return;
      ++hits_[size_t(e.code)];
      held_[size_t(e.code)] = true;
      return;
    case InputEvent::Kind::KeyUp:
      if (validKey(e.code)) held_[size_t(e.code)] = false;
      return;
    case InputEvent::Kind::ButtonDown:
      if (validButton(e.code)) buttons_[size_t(e.code)] = true;
      return;
    case InputEvent::Kind::ButtonUp:
      if (validButton(e.code)) buttons_[size_t(e.code)] = false;
      return;
    case InputEvent::Kind::MouseMove:
      mouseX_ = e.x;
      mouseY_ = e.y;
      return;
    case InputEvent::Kind::FocusLost:
    case InputEvent::Kind::FocusGained:
      forgetAll();
      return;
    case InputEvent::Kind::CloseRequest:
      closeRequested_ = true;
      return;
    case InputEvent::Kind::TerminationRequest:
      terminationRequested_ = true;
      return;
  }
}

int InputState::takeKeyHits(int vk) {
  if (!validKey(vk)) return 0;
  int n = hits_[size_t(vk)];
  hits_[size_t(vk)] = 0;
  return n;
}

bool InputState::takeCloseRequest() {
  bool r = closeRequested_;
  closeRequested_ = false;
  return r;
}

void InputState::forgetKeys() {
  held_.fill(false);
  hits_.fill(0);
}

void InputState::forgetAll() {
  forgetKeys();
  buttons_.fill(false);
}

}  // namespace murro
