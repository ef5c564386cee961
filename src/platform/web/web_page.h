#pragma once
#include <cstdint>
#include <string>

// What the C++ side asks of the page (site/page.js keeps the canvas, the audio and the test hooks).
namespace talvara::platform::web {

// Shows a 640 x 480 picture of 32-bit RGBA pixels on the canvas.
void ShowPicture(const uint32_t* rgba, int width, int height);
// Gives the browser control until its next frame (requestAnimationFrame); returns its time in ms.
double AwaitNextFrame();
// Gives the browser control for at most `ms`; a key or click ends the wait early.
void AwaitInputOrTime(int ms);
// A test that asked for pictures takes this one (already shown) before the game goes on.
void AwaitShotTaken(const std::string& name);
void ShowMessage(const std::string& title, const std::string& text);
// The game asked for a companion program; the page plays its sequence.
void StartCompanion(const std::string& program);
void ReportExit(int code);

}  // namespace talvara::platform::web
