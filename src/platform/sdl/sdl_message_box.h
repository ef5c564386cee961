#pragma once
#include <SDL.h>

#include <string>

namespace talvara::platform {

// A warning box of our own drawing, with an exclamation mark, the text and one OK button. Its text is
// shaped, so that Thai vowel and tone marks sit on their letters, which SDL's X11 box cannot do.
// Enter, Space, Escape, the button or closing the window end it. False when it cannot be shown here
// (no real window system, no font), for SDL's own box to stand in.
// Under a text that no installed font covers in full, after the characters that could be drawn.
inline constexpr const char* MissingFontNote = "a Thai font shows it in full: apt install fonts-tlwg-kinnari";
bool ShowShapedMessageBox(SDL_Window* parent, const std::string& title, const std::string& text);

}  // namespace talvara::platform
