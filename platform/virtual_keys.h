// Windows virtual-key codes, the numbers the polled input knows keys by, named
// once for every backend's key map and for the programs that ask about keys.
// Left and right Shift, Control and Alt have codes of their own.
#pragma once

namespace murro::vk {

constexpr int Backspace = 8, Tab = 9, Return = 13, Pause = 19, CapsLock = 20, Escape = 27, Space = 32;
constexpr int PageUp = 33, PageDown = 34, End = 35, Home = 36;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int PrintScreen = 44, Insert = 45, Delete = 46;

// The digit and letter keys carry their character's code: '0' to '9', 'A' to 'Z'.
constexpr int Digit0 = '0', Digit1 = '1', Digit2 = '2', Digit3 = '3', Digit4 = '4';
constexpr int Digit5 = '5', Digit6 = '6', Digit7 = '7', Digit8 = '8', Digit9 = '9';
constexpr int A = 'A', B = 'B', C = 'C', D = 'D', E = 'E', F = 'F', G = 'G', H = 'H', I = 'I';
constexpr int J = 'J', K = 'K', L = 'L', M = 'M', N = 'N', O = 'O', P = 'P', Q = 'Q', R = 'R';
constexpr int S = 'S', T = 'T', U = 'U', V = 'V', W = 'W', X = 'X', Y = 'Y', Z = 'Z';

constexpr int LeftWindows = 91, RightWindows = 92, Applications = 93;
constexpr int Numpad0 = 96, Numpad1 = 97, Numpad9 = 105;
constexpr int Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111;
constexpr int F1 = 112, F12 = 123;
constexpr int NumLock = 144, ScrollLock = 145;
constexpr int LShift = 160, RShift = 161, LControl = 162, RControl = 163, LAlt = 164, RAlt = 165;

// The punctuation keys of a US layout, by the character they give there.
constexpr int Semicolon = 186, Equals = 187, Comma = 188, Minus = 189, Period = 190, Slash = 191, Grave = 192;
constexpr int LeftBracket = 219, Backslash = 220, RightBracket = 221, Apostrophe = 222;

}  // namespace murro::vk
