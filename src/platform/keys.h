#pragma once

// Virtual-key codes as the game's key tables know them.
namespace talvara::platform::vk {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Clear = 12;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int A = 65;
constexpr int D = 68;
constexpr int P = 80;
constexpr int S = 83;
constexpr int W = 87;
constexpr int Numpad0 = 96;  // to Numpad9 = 105
constexpr int F1 = 112;      // to F12 = 123
constexpr int Decimal = 110;
constexpr int Semicolon = 186;  // the colon's key, shifted, on most layouts
constexpr int Comma = 188;
constexpr int Period = 190;

// The character a key produces, as the key-press event delivers it, or 0 for keys that produce none.
int CharacterOf(int code);
}  // namespace talvara::platform::vk
