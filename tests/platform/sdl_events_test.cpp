// SDL's events as the polled input reads them, fed as SDL and the X server send
// them around a focus change (sequences seen with SDL 2.26 under X11).
#include "platform/sdl_events.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>

#include "platform/virtual_keys.h"

// Last: it brings in Xlib and its macros.
#include <SDL_syswm.h>

namespace murro {
namespace {

// X keycodes of a US keyboard.
constexpr unsigned kXLeftShift = 50, kXComma = 59, kXH = 43;

// A US layout, save that the key at the US M place gives `symbolOfM`.
SDL_Keycode symbolOfM = 'm';
SDL_Scancode keyGiving(SDL_Keycode symbol) {
  if (symbol == symbolOfM) return SDL_SCANCODE_M;
  if (symbol >= 'a' && symbol <= 'z' && symbol != 'm') return SDL_Scancode(SDL_SCANCODE_A + (symbol - 'a'));
  if (symbol == ',') return SDL_SCANCODE_COMMA;
  if (symbol == '.') return SDL_SCANCODE_PERIOD;
  return SDL_SCANCODE_UNKNOWN;
}

// Feeds events into a translator and an input state, keeping the X events alive.
struct Feed {
  SdlEventTranslator translator{keyGiving};
  InputState input;
  std::deque<SDL_SysWMmsg> xMessages;

  explicit Feed(bool xEvents = true) { translator.readXEvents(xEvents); }

  void send(const SDL_Event& e) { translator.translate(e, input); }
  void x(const XEvent& xe) {
    SDL_SysWMmsg& m = xMessages.emplace_back();
    SDL_VERSION(&m.version);
    m.subsystem = SDL_SYSWM_X11;
    m.msg.x11.event = xe;
    SDL_Event e{};
    e.type = SDL_SYSWMEVENT;
    e.syswm.msg = &m;
    send(e);
  }
  void xKey(int type, unsigned keycode) {
    XEvent xe{};
    xe.type = type;
    xe.xkey.keycode = keycode;
    x(xe);
  }
  void xFocus(int type) {
    XEvent xe{};
    xe.type = type;
    xe.xfocus.mode = NotifyNormal;
    x(xe);
  }
  void xKeymap(std::initializer_list<unsigned> down) {
    XEvent xe{};
    xe.type = KeymapNotify;
    for (unsigned keycode : down) xe.xkeymap.key_vector[keycode / 8] |= char(1 << (keycode % 8));
    x(xe);
  }
  void sdlKey(Uint32 type, SDL_Scancode position, SDL_Keycode symbol, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = position;
    e.key.keysym.sym = symbol;
    e.key.repeat = repeat ? 1 : 0;
    send(e);
  }
  void window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(what);
    send(e);
  }
  void button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    send(e);
  }

  // A key pressed or released for real: the X event, then SDL's.
  void press(unsigned keycode, SDL_Scancode position, SDL_Keycode symbol, bool sdlRepeat = false) {
    xKey(KeyPress, keycode);
    sdlKey(SDL_KEYDOWN, position, symbol, sdlRepeat);
  }
  void release(unsigned keycode, SDL_Scancode position, SDL_Keycode symbol) {
    xKey(KeyRelease, keycode);
    sdlKey(SDL_KEYUP, position, symbol);
  }
  // The window gets the focus back with `held` down; SDL makes up a key-down
  // for each Shift, Control and Alt among them.
  void focusBack(std::initializer_list<unsigned> held, bool shiftHeld) {
    xFocus(FocusIn);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    if (shiftHeld) sdlKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    xKeymap(held);
  }
  // The window loses the focus; SDL lets go of the keys it had down.
  void focusAway(std::initializer_list<std::pair<SDL_Scancode, SDL_Keycode>> sdlDown) {
    xFocus(FocusOut);
    for (const auto& [position, symbol] : sdlDown) sdlKey(SDL_KEYUP, position, symbol);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
  }
};

TEST(SdlEvents, ShiftHeldWhileAnotherWindowHadTheFocusReadsUpUntilPressedAgain) {
  Feed f;
  f.focusAway({});
  f.focusBack({kXLeftShift}, true);
  EXPECT_FALSE(f.input.keyHeld(vk::LShift)) << "the key-down SDL makes up at focus-in is no press";
  EXPECT_EQ(f.input.takeKeyHits(vk::LShift), 0);
  f.press(kXComma, SDL_SCANCODE_COMMA, ',');
  EXPECT_TRUE(f.input.keyHeld(vk::Comma));
  EXPECT_EQ(f.input.takeKeyHits(vk::Comma), 1);
  // Released and pressed again, Shift counts.
  f.release(kXLeftShift, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
  f.press(kXLeftShift, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
  EXPECT_TRUE(f.input.keyHeld(vk::LShift));
  EXPECT_EQ(f.input.takeKeyHits(vk::LShift), 1);
}

TEST(SdlEvents, KeyHeldIntoTheFocusStaysUpThroughItsAutoRepeat) {
  // Comma goes down while another window has the focus: this window sees no
  // press, only the X server's word at focus-in that it is down.
  Feed f;
  f.focusAway({});
  f.focusBack({kXComma}, false);
  // The first repeat after the change comes as a plain key-down, the others marked.
  f.press(kXComma, SDL_SCANCODE_COMMA, ',');
  for (int i = 0; i < 3; ++i) f.press(kXComma, SDL_SCANCODE_COMMA, ',', true);
  EXPECT_FALSE(f.input.keyHeld(vk::Comma));
  EXPECT_EQ(f.input.takeKeyHits(vk::Comma), 0);
  f.release(kXComma, SDL_SCANCODE_COMMA, ',');
  f.press(kXComma, SDL_SCANCODE_COMMA, ',');
  EXPECT_TRUE(f.input.keyHeld(vk::Comma)) << "a real release and a new press count";
  EXPECT_EQ(f.input.takeKeyHits(vk::Comma), 1);
}

TEST(SdlEvents, KeyReleasedWhileAwayCountsWhenPressedAgain) {
  // Comma goes down here, up while another window has the focus (unseen), and
  // down again once this window has the focus back.
  Feed f;
  f.press(kXComma, SDL_SCANCODE_COMMA, ',');
  ASSERT_EQ(f.input.takeKeyHits(vk::Comma), 1);
  f.focusAway({{SDL_SCANCODE_COMMA, ','}});
  f.focusBack({}, false);
  f.press(kXComma, SDL_SCANCODE_COMMA, ',');
  EXPECT_TRUE(f.input.keyHeld(vk::Comma));
  EXPECT_EQ(f.input.takeKeyHits(vk::Comma), 1);
}

TEST(SdlEvents, AutoRepeatAddsNoPressAndDoesNotUndoAForgetting) {
  for (bool xEvents : {true, false}) {
    SCOPED_TRACE(xEvents ? "with X events" : "SDL's repeat mark only");
    Feed f(xEvents);
    f.press(kXH, SDL_SCANCODE_H, 'h');
    f.press(kXH, SDL_SCANCODE_H, 'h', true);
    EXPECT_EQ(f.input.takeKeyHits(vk::H), 1);
    f.input.forgetKeys();
    f.press(kXH, SDL_SCANCODE_H, 'h', true);
    EXPECT_FALSE(f.input.keyHeld(vk::H));
    EXPECT_EQ(f.input.takeKeyHits(vk::H), 0);
  }
}

TEST(SdlEvents, WithoutXEventsAPlainKeyDownIsAPress) {
  Feed f(false);
  f.sdlKey(SDL_KEYDOWN, SDL_SCANCODE_COMMA, ',');
  EXPECT_TRUE(f.input.keyHeld(vk::Comma));
  EXPECT_EQ(f.input.takeKeyHits(vk::Comma), 1);
}

TEST(SdlEvents, AKeyGoesUpUnderTheCodeItWentDownWith) {
  // Held as the comma of a layout that has ',' on the US M key, released after
  // a switch to US, where that key gives 'm'.
  Feed f;
  symbolOfM = ',';
  f.press(58, SDL_SCANCODE_M, ',');
  EXPECT_TRUE(f.input.keyHeld(vk::Comma));
  symbolOfM = 'm';
  f.release(58, SDL_SCANCODE_M, 'm');
  EXPECT_FALSE(f.input.keyHeld(vk::Comma));
  EXPECT_FALSE(f.input.keyHeld(vk::M));
}

TEST(SdlEvents, ButtonsArePlacedWhereTheirEventSaysAndForgottenAtAFocusChange) {
  Feed f;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 10;
  motion.motion.y = 10;
  f.send(motion);
  f.button(SDL_MOUSEBUTTONDOWN, 50, 60);
  EXPECT_EQ(f.input.mouseX(), 50);
  EXPECT_EQ(f.input.mouseY(), 60);
  EXPECT_TRUE(f.input.buttonHeld(button::Left));
  f.focusAway({});
  f.focusBack({}, false);
  EXPECT_FALSE(f.input.buttonHeld(button::Left)) << "held across the change: up until pressed again";
  f.button(SDL_MOUSEBUTTONUP, 70, 80);
  EXPECT_EQ(f.input.mouseX(), 70);
  f.button(SDL_MOUSEBUTTONDOWN, 70, 80);
  EXPECT_TRUE(f.input.buttonHeld(button::Left));
}

TEST(SdlEvents, TheCloseBoxAndSdlsQuitAreCloseRequests) {
  Feed f;
  f.window(SDL_WINDOWEVENT_CLOSE);
  EXPECT_TRUE(f.input.takeCloseRequest());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  f.send(quit);
  EXPECT_TRUE(f.input.takeCloseRequest());
  EXPECT_FALSE(f.input.takeCloseRequest());
}

}  // namespace
}  // namespace murro
