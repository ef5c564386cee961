/*
 * Reads pads through the page. Connected parses the page's tab-and-newline list into PadInfo
 * entries. Read fetches one pad's first two axes and its button bits, turning the axes into
 * 0..65535. For the standard mapping it also moves buttons to the desktop's numbers and lets the
 * D-pad set the axes outright. The page's string is allocated with malloc on its side and freed
 * here.
 */
#include "platform/web/web_pads.h"

#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <memory>

// Pads plugged in, as "instance\tid\n" lines (the page numbers each connection anew).
EM_JS(char*, talvara_pads_connected, (), {
    const page = globalThis.talvaraPage;
    const text = page ? page.padsConnected() : "";
    const bytes = lengthBytesUTF8(text) + 1;
    const out = _malloc(bytes);
    stringToUTF8(text, out, bytes);
    return out;
});

// Axes 0 and 1 (-1..1) into `axes`, the pressed buttons as bits; returns -1 when the pad is gone,
// 1 for the standard mapping, 0 for any other.
EM_JS(int, talvara_pad_read, (int instance, double* axes, uint32_t* buttons), {
    const page = globalThis.talvaraPage;
    const pad = page ? page.padRead(instance) : null;
    if (!pad) return -1;
    HEAPF64[axes >> 3] = pad.axes[0] || 0;
    HEAPF64[(axes >> 3) + 1] = pad.axes[1] || 0;
    let bits = 0;
    pad.buttons.forEach((button, i) => { if (i < 32 && button.pressed) bits |= 1 << i; });
    HEAPU32[buttons >> 2] = bits >>> 0;
    return pad.mapping === 'standard' ? 1 : 0;
});

namespace talvara::platform::web {
namespace {

// The standard mapping's buttons as the desktop's game controller numbers them (-1: an axis there).
constexpr std::array<int, 17> DesktopButton{0, 1, 2, 3, 9, 10, -1, -1, 4, 6, 7, 8, 11, 12, 13, 14, 5};
// The standard mapping's D-pad button indices.
constexpr int Up = 12, Down = 13, Left = 14, Right = 15;

// Maps -1..1 onto 0..65535: -1 gives 0, 0 gives 32767 and 1 gives 65535. Out-of-range readings are
// clamped first.
int32_t Unsigned(double axis) {
    const double clamped = axis < -1 ? -1 : axis > 1 ? 1 : axis;
    return static_cast<int32_t>((clamped + 1) * 32767.5);
}

}  // namespace

std::vector<PadInfo> WebPads::Connected() {
    std::unique_ptr<char, decltype(&std::free)> text(talvara_pads_connected(), &std::free);
    std::vector<PadInfo> pads;
    for (const char* line = text.get(); *line;) {
        char* end = nullptr;
        const long instance = std::strtol(line, &end, 10);
        // A line that is not a number followed by a tab ends the parse, dropping it and every line
        // after it.
        if (*end != '\t') break;
        const char* id = end + 1;
        const char* next = id;
        while (*next && *next != '\n') ++next;
        pads.push_back({static_cast<int>(instance), std::string(id, next), std::string(id, next)});
        // The last line need not end in a newline.
        line = *next ? next + 1 : next;
    }
    return pads;
}

bool WebPads::Read(int instance, PadState& state) {
    double axes[2] = {0, 0};
    uint32_t pressed = 0;
    const int mapping = talvara_pad_read(instance, axes, &pressed);
    if (mapping < 0) return false;
    PadState read;
    read.X = Unsigned(axes[0]);
    read.Y = Unsigned(axes[1]);
    if (mapping == 0) {
        read.Buttons = pressed;
    } else {
        for (size_t b = 0; b < DesktopButton.size(); ++b)
            if (DesktopButton[b] >= 0 && (pressed >> b & 1u)) read.Buttons |= 1u << DesktopButton[b];
        // The D-pad overrides the stick; with both Left and Right pressed Right wins, and Down
        // wins over Up.
        if (pressed >> Left & 1u) read.X = 0;
        if (pressed >> Right & 1u) read.X = 65535;
        if (pressed >> Up & 1u) read.Y = 0;
        if (pressed >> Down & 1u) read.Y = 65535;
    }
    state = read;
    return true;
}

}  // namespace talvara::platform::web
