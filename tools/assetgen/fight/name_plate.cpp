#include "fight/name_plate.h"

#include <algorithm>
#include <string>

#include "common/sdf_canvas.h"
#include "platform/font_text.h"

namespace assetgen::fight {

Image PaintNamePlate(const FighterLook& look, const char* displayName) {
    // The game shows rows 2 to 43; the plate fills them, with rounded corners cut to black.
    Canvas plate(152, 44);
    const Polygon body{{{8, 3}, {144, 3}, {150, 9}, {150, 37}, {144, 43}, {8, 43}, {2, 37}, {2, 9}}, 6};
    plate.Fill(body, {ScaleRgb(look.Trim, 0.75), false}, 1.5);
    plate.Fill(body, {ScaleRgb(look.Costume, 0.8), true, 0.25});
    plate.Fill(Polygon{{{8, 6}, {144, 6}, {147, 10}, {147, 20}, {5, 20}, {5, 10}}, 4},
               {MixRgb(look.Costume, {255, 255, 255}, 0.25), false}, 0, 0.35);
    Image image = plate.Flatten();

    const talvara::platform::TextMask text =
        talvara::platform::RenderText("DejaVu Sans", 22, true, displayName);
    const int x0 = (152 - text.Width) / 2, y0 = 23 - text.Baseline + 8;
    auto stamp = [&](int dx, int dy, Rgb colour) {
        for (int y = 0; y < text.Height; ++y)
            for (int x = 0; x < text.Width; ++x)
                if (text.At(x, y) > 0 && image.Inside(x0 + x + dx, y0 + y + dy) &&
                    !(image.At(x0 + x + dx, y0 + y + dy) == Rgb{}))
                    image.Blend(x0 + x + dx, y0 + y + dy, colour, text.At(x, y) / 255.0);
    };
    stamp(2, 2, ScaleRgb(look.Outline, 1.0));
    stamp(0, 0, {252, 248, 236});
    return image;
}

}  // namespace assetgen::fight
