/*
 * Bridges the C++ side to the page's JavaScript: each function forwards to a method of
 * globalThis.talvaraPage. Calls that need the page do nothing without it; the frame wait needs no
 * page, and the input-or-time wait falls back to a plain timer. The EM_ASYNC_JS functions suspend
 * the program until their promise settles, which is where the browser gets control back.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>

// The page's functions live on window.talvaraPage (site/page.js); a page without them, as in a
// worker, still runs the game.
EM_JS(void, talvara_show_picture, (const uint8_t* rgba, int width, int height), {
    const page = globalThis.talvaraPage;
    if (page) page.showPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_ASYNC_JS(double, talvara_await_frame, (), {
    return await new Promise(resolve => requestAnimationFrame(resolve));
});

EM_ASYNC_JS(void, talvara_await_input_or_time, (int ms), {
    const page = globalThis.talvaraPage;
    await (page ? page.inputOrTime(ms) : new Promise(resolve => setTimeout(resolve, ms)));
});

// Without a page nothing is awaited, so the game goes on at once.
EM_ASYNC_JS(void, talvara_await_shot_taken, (const char* name), {
    const page = globalThis.talvaraPage;
    if (page) await page.shotShown(UTF8ToString(name));
});

EM_JS(void, talvara_show_message, (const char* title, const char* text), {
    const page = globalThis.talvaraPage;
    if (page) page.showMessage(UTF8ToString(title), UTF8ToString(text));
});

EM_JS(void, talvara_start_companion, (const char* program), {
    const page = globalThis.talvaraPage;
    if (page) page.startCompanion(UTF8ToString(program));
});

EM_JS(void, talvara_report_exit, (int code), {
    const page = globalThis.talvaraPage;
    if (page) page.exited(code);
});

namespace talvara::platform::web {

void ShowPicture(const uint32_t* rgba, int width, int height) {
    // The pixels are handed over as bytes; little-endian words put red first, as RGBA wants.
    talvara_show_picture(reinterpret_cast<const uint8_t*>(rgba), width, height);
}
// Returns the time that requestAnimationFrame passes to its callback.
double AwaitNextFrame() { return talvara_await_frame(); }
void AwaitInputOrTime(int ms) { talvara_await_input_or_time(ms); }
void AwaitShotTaken(const std::string& name) { talvara_await_shot_taken(name.c_str()); }
void ShowMessage(const std::string& title, const std::string& text) {
    talvara_show_message(title.c_str(), text.c_str());
}
void StartCompanion(const std::string& program) { talvara_start_companion(program.c_str()); }
void ReportExit(int code) { talvara_report_exit(code); }

}  // namespace talvara::platform::web
