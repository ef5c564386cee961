/*
 * Draws a warning box entirely by hand and runs its own small event loop until the player
 * dismisses it. Text is filtered to what the font can draw, wrapped, and measured; from that a
 * Layout fixes the window size and button place. Canvas paints background, icon, shaped lines and
 * button onto an ARGB surface, which is blitted into a hidden, always-on-top window that is then
 * shown. The call blocks until Ends accepts an event, repainting on exposure, and restores the
 * cursor afterwards; any failure along the way yields false instead of a box.
 */
#include "platform/sdl/sdl_message_box.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "platform/sdl/shaped_text.h"

namespace talvara::platform {
namespace {

// All in pixels; the text column starts at Pad + IconSize + Gap = 72 from the left.
constexpr int Pad = 18, IconSize = 40, Gap = 14, MaxTextWidth = 480, TextPixels = 18;
constexpr int ButtonWidth = 88, ButtonHeight = 30;

struct Colour {
    Uint8 R, G, B;
};
constexpr Colour Face{240, 240, 240}, Ink{20, 20, 20}, ButtonFace{225, 225, 225}, ButtonEdge{0, 110, 200},
    Warning{248, 196, 40}, WarningEdge{150, 105, 0};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Owns a 32-bit ARGB surface freed with SDL_FreeSurface; the drawing calls assume it exists, so
// callers test operator bool first.
class Canvas {
public:
    Canvas(int w, int h)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface) {}
    explicit operator bool() const { return surface_ != nullptr; }
    SDL_Surface* Get() const { return surface_.get(); }

    void Fill(const SDL_Rect& rect, Colour c) {
        SDL_FillRect(surface_.get(), &rect, SDL_MapRGB(surface_->format, c.R, c.G, c.B));
    }
    // Four strips inside `rect`, each `thickness` wide; the corners are painted twice.
    void Frame(const SDL_Rect& rect, int thickness, Colour c) {
        Fill({rect.x, rect.y, rect.w, thickness}, c);
        Fill({rect.x, rect.y + rect.h - thickness, rect.w, thickness}, c);
        Fill({rect.x, rect.y, thickness, rect.h}, c);
        Fill({rect.x + rect.w - thickness, rect.y, thickness, rect.h}, c);
    }
    // Coverage values blended over what is there.
    void Text(const TextMask& mask, int left, int top, Colour c) {
        auto* pixels = static_cast<Uint32*>(surface_->pixels);
        // Pitch is in bytes, so dividing by 4 gives pixels per row for this 32-bit format.
        const int pitch = surface_->pitch / 4;
        for (int y = 0; y < mask.Height; ++y)
            for (int x = 0; x < mask.Width; ++x) {
                const int px = left + x, py = top + y;
                const int a = mask.At(x, y);
                // Mask pixels beyond the surface are skipped, so text running off an edge is
                // clipped rather than written out of range.
                if (a == 0 || px < 0 || py < 0 || px >= surface_->w || py >= surface_->h) continue;
                Uint32& p = pixels[py * pitch + px];
                Uint8 r, g, b;
                SDL_GetRGB(p, surface_->format, &r, &g, &b);
                const auto mix = [a](int under, int over) {
                    // Linear blend by coverage: a = 128 with ink 20 over face 240 gives (240 * 127
                    // + 20 * 128) / 255 = 129.
                    return static_cast<Uint8>((under * (255 - a) + over * a) / 255);
                };
                p = SDL_MapRGB(surface_->format, mix(r, c.R), mix(g, c.G), mix(b, c.B));
            }
    }
    // The warning sign: a triangle on its base with an exclamation mark.
    void WarningSign(int left, int top) {
        for (int y = 0; y < IconSize; ++y) {
            // Works out to y / 2 + 1, so a row is 2 pixels wide at the top and 40 at y = 39,
            // filling IconSize at the base.
            const int half = (y * IconSize / 2) / IconSize + 1;
            const int centre = left + IconSize / 2;
            // The last two rows take the edge colour to form the base, and the next two fills give
            // each side a two-pixel edge.
            Fill({centre - half, top + y, 2 * half, 1}, y >= IconSize - 2 ? WarningEdge : Warning);
            Fill({centre - half, top + y, 2, 1}, WarningEdge);
            Fill({centre + half - 2, top + y, 2, 1}, WarningEdge);
        }
        // A 4-pixel-wide bar from 12 to 27 below the top and a 4 by 4 dot from 30, both centred on
        // the triangle.
        Fill({left + IconSize / 2 - 2, top + 12, 4, 15}, Ink);
        Fill({left + IconSize / 2 - 2, top + 30, 4, 4}, Ink);
    }

private:
    SurfacePtr surface_;
};

struct Layout {
    int Width = 0, Height = 0;
    SDL_Rect Button{};
};

// Only x11 and wayland count; under any other driver the box is not drawn and the caller gets
// false.
bool RealWindowSystem() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

// If the window has no surface, nothing is drawn and the box stays blank until the next exposure.
void Show(SDL_Window* box, const Canvas& canvas) {
    if (SDL_Surface* screen = SDL_GetWindowSurface(box)) {
        SDL_BlitSurface(canvas.Get(), nullptr, screen, nullptr);
        SDL_UpdateWindowSurface(box);
    }
}

// SDL_QUIT ends the box whatever window it came from; every other case is matched against the
// box's own window id, so events for the game window do not close it.
bool Ends(const SDL_Event& e, Uint32 box, const SDL_Rect& button) {
    switch (e.type) {
        case SDL_QUIT:
            return true;
        case SDL_WINDOWEVENT:
            return e.window.windowID == box && e.window.event == SDL_WINDOWEVENT_CLOSE;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            return e.key.windowID == box &&
                   (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE || key == SDLK_SPACE);
        }
        case SDL_MOUSEBUTTONUP: {
            const SDL_Point at{e.button.x, e.button.y};
            // Button coordinates are relative to the box window, which is what the Layout
            // rectangle uses too.
            return e.button.windowID == box && e.button.button == SDL_BUTTON_LEFT &&
                   SDL_PointInRect(&at, &button);
        }
        default:
            return false;
    }
}

}  // namespace

bool ShowShapedMessageBox(SDL_Window* parent, const std::string& title, const std::string& text) {
    if (!RealWindowSystem()) return false;
    try {
        const ShapingFont font(text + "OK", TextPixels);
        std::string shown = font.Drawable(text);
        // When Drawable changed the text, MissingFontNote is added on its own line below what
        // could be drawn.
        if (shown != text) shown += "\n(" + std::string(MissingFontNote) + ")";
        const std::vector<std::string> lines = font.Wrap(shown, MaxTextWidth);
        int textWidth = 0;
        for (const std::string& line : lines) textWidth = std::max(textWidth, font.Shape(line).Width);
        const int textHeight = static_cast<int>(lines.size()) * font.LineHeight();
        const int content = std::max(IconSize, textHeight);

        Layout layout;
        // At least 2 * 18 + 2 * 88 = 212 wide; a 300-pixel text makes it 18 + 40 + 14 + 300 + 18 =
        // 390.
        layout.Width = std::max(Pad + IconSize + Gap + textWidth + Pad, 2 * Pad + 2 * ButtonWidth);
        // The content band is at least IconSize high, so a short text still gives 18 + 40 + 18 +
        // 30 + 18 = 124.
        layout.Height = Pad + content + Pad + ButtonHeight + Pad;
        // The button sits in the bottom right corner, inset by Pad on both sides.
        layout.Button = {layout.Width - Pad - ButtonWidth, layout.Height - Pad - ButtonHeight, ButtonWidth,
                         ButtonHeight};

        Canvas canvas(layout.Width, layout.Height);
        if (!canvas) return false;
        canvas.Fill({0, 0, layout.Width, layout.Height}, Face);
        // Icon and text block are each centred vertically within the content band.
        canvas.WarningSign(Pad, Pad + (content - IconSize) / 2);
        int y = Pad + (content - textHeight) / 2;
        for (const std::string& line : lines) {
            canvas.Text(font.Render(line), Pad + IconSize + Gap, y, Ink);
            y += font.LineHeight();
        }
        canvas.Fill(layout.Button, ButtonFace);
        canvas.Frame(layout.Button, 2, ButtonEdge);
        const TextMask ok = font.Render("OK");
        canvas.Text(ok, layout.Button.x + (ButtonWidth - ok.Width) / 2,
                    layout.Button.y + (ButtonHeight - ok.Height) / 2, Ink);

        // Made hidden so the modal link and the cursor are set before it first appears.
        SDL_Window* box =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, layout.Width,
                             layout.Height, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
        if (!box) return false;
        if (parent) SDL_SetWindowModalFor(box, parent);
        // The game hides the pointer; the box needs it.
        const int cursor = SDL_ShowCursor(SDL_QUERY);
        SDL_ShowCursor(SDL_ENABLE);
        SDL_ShowWindow(box);
        SDL_RaiseWindow(box);
        Show(box, canvas);
        const Uint32 id = SDL_GetWindowID(box);
        // Blocks until the box ends or SDL_WaitEvent fails; every other event, the game window's
        // included, is taken off the queue here and dropped.
        for (SDL_Event e; SDL_WaitEvent(&e) && !Ends(e, id, layout.Button);)
            if (e.type == SDL_WINDOWEVENT && e.window.windowID == id &&
                e.window.event == SDL_WINDOWEVENT_EXPOSED)
                Show(box, canvas);
        SDL_DestroyWindow(box);
        SDL_ShowCursor(cursor);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace talvara::platform
