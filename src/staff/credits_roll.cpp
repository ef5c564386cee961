/*
 * Builds the credits once as a single tall 16-bit surface and scrolls it up the frame. Items lists
 * the pieces from top to bottom. The constructor measures them, allocates a surface exactly that
 * tall, centres each picture and blends each rendered text mask into it. Compose copies the roll
 * at an offset that falls with time and dims the rows near the edges.
 */
#include "staff/credits_roll.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "frontend/module1.h"
#include "frontend/screen_pictures.h"
#include "platform/backend.h"
#include "platform/font_text.h"

namespace talvara::staff {
namespace {

constexpr int Width = platform::ScreenWidth;
constexpr double PixelsPerSecond = 48;

struct Tint {
    uint8_t R, G, B;
};

// One piece of the roll: a line of text, a picture, or empty space.
struct Item {
    std::string Text;
    const char* Family = "DejaVu Serif";
    int Size = 0;
    Tint Colour{255, 255, 255};
    const platform::Surface* Picture = nullptr;
    // Empty pixels below the item; on its own, a gap.
    int Space = 0;
};

Item Gap(int pixels) {
    Item item;
    item.Space = pixels;
    return item;
}

Item Line(const std::string& text, const char* family, int size, Tint colour, int spaceBelow) {
    Item item;
    item.Text = text;
    item.Family = family;
    item.Size = size;
    item.Colour = colour;
    item.Space = spaceBelow;
    return item;
}

Item Picture(const std::string& name, int spaceBelow) {
    Item item;
    item.Picture = &ScreenPicture(name);
    item.Space = spaceBelow;
    return item;
}

std::vector<Item> Items() {
    const Tint gold{250, 210, 110}, cream{250, 240, 220}, pale{200, 190, 200};
    std::vector<Item> items;
    auto heading = [&](const std::string& text) {
        items.push_back(Gap(70));
        // A heading is a 70-pixel gap, then a gold line of size 30 with 18 pixels below it.
        items.push_back(Line(text, "DejaVu Serif", 30, gold, 18));
    };
    auto line = [&](const std::string& text, Tint colour) {
        items.push_back(Line(text, "DejaVu Sans", 20, colour, 8));
    };
    items.push_back(Picture("title/name.bmp", 0));
    heading("The Fighters");
    for (const RosterEntry& fighter : Roster) {
        items.push_back(Picture(std::string("select/colour-") + fighter.Code + ".bmp", 4));
        items.push_back(Line(fighter.DisplayName, "Kinnari", 30, cream, 24));
    }
    heading("Made by");
    items.push_back(Line("Talvara team", "DejaVu Serif", 26, cream, 8));
    items.push_back(Line("design, fighters, screens, music and sound", "DejaVu Sans", 16, pale, 8));
    heading("Thanks");
    line("to everyone who picked a fighter", cream);
    line("to the makers of the free fonts, SDL and FluidSynth", cream);
    line("and to you, for playing", cream);
    items.push_back(Gap(120));
    items.push_back(Line("TALVARA", "DejaVu Serif", 34, gold, 0));
    return items;
}

void Blend(uint16_t& pixel, Tint c, int alpha) {
    // Unpacks 5-6-5 bits to 8-bit channels: red and blue are shifted left by 3, green by 2.
    const int r = (pixel >> 11) << 3, g = ((pixel >> 5) & 63) << 2, b = (pixel & 31) << 3;
    auto mix = [alpha](int under, int over) {
        // Linear mix: with under 0, over 250 and alpha 128, the result is 125.
        return static_cast<uint8_t>(under + (over - under) * alpha / 255);
    };
    pixel = platform::Rgb565(mix(r, c.R), mix(g, c.G), mix(b, c.B));
}

}  // namespace

CreditsRoll::CreditsRoll() {
    struct Placed {
        platform::TextMask Mask;
        const Item* Source;
        int Top;
    };
    const std::vector<Item> items = Items();
    std::vector<Placed> placed;
    int height = 0;
    // The first pass stacks the items and totals the height, rendering text now so its height is
    // known; empty-text items add only their space.
    for (const Item& item : items) {
        if (item.Picture) {
            placed.push_back({{}, &item, height});
            height += item.Picture->Height();
        } else if (!item.Text.empty()) {
            placed.push_back({platform::RenderText(item.Family, item.Size, true, item.Text), &item, height});
            height += placed.back().Mask.Height;
        }
        height += item.Space;
    }
    roll_ = platform::Surface(Width, height, "credits");
    for (const Placed& p : placed) {
        if (p.Source->Picture) {
            roll_.CopyClipped((Width - p.Source->Picture->Width()) / 2, p.Top, *p.Source->Picture);
            continue;
        }
        const int left = (Width - p.Mask.Width) / 2;
        for (int y = 0; y < p.Mask.Height; ++y)
            for (int x = 0; x < p.Mask.Width; ++x)
                if (const int a = p.Mask.At(x, y); a > 0 && left + x >= 0 && left + x < Width)
                    Blend(roll_.Row(p.Top + y)[left + x], p.Source->Colour, a);
    }
}

bool CreditsRoll::Compose(int64_t ms, platform::Surface& frame) const {
    // At 0 ms the roll sits just below the frame; it rises 48 pixels a second, so at 1000 ms its
    // top is 48 rows above the frame's bottom.
    const int offset = frame.Height() - static_cast<int>(ms * PixelsPerSecond / 1000);
    frame.Fill(0);
    frame.CopyClipped(0, offset, roll_);
    // The lines fade in at the bottom edge and out at the top instead of being cut off there.
    constexpr int Fade = 56;
    for (int y = 0; y < frame.Height(); ++y) {
        // Light rises from 0 at the edge rows to 255 at 56 rows in; row 28 gets 28*255/56 = 127.
        const int light = std::min({255, y * 255 / Fade, (frame.Height() - 1 - y) * 255 / Fade});
        if (light >= 255) continue;
        for (uint16_t& p : std::span(frame.Row(y), frame.Width()))
            p = static_cast<uint16_t>(((p >> 11) * light / 255) << 11 | (((p >> 5) & 63) * light / 255) << 5 |
                                      (p & 31) * light / 255);
    }
    // True while the roll's bottom is below the frame's top, which lasts (frame height + roll
    // height) / 48 seconds.
    return offset + roll_.Height() > 0;
}

}  // namespace talvara::staff
