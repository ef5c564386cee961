#include "fight/name_plate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/sdf_canvas.h"
#include "platform/font_text.h"

namespace assetgen::fight {

Image PaintNamePlate(const FighterLook& look, const char* displayName) {
    // The HUD's lacquer and gold, hung below the bar; the fighter's costume colour washes through
    // the lacquer so that the two plates tell the fighters apart at a glance. The game shows rows
    // 2 to 43; the cut corners stay black, the colour key.
    const Rgb gold{236, 196, 96}, lacquer{44, 10, 16};
    Canvas plate(152, 44);
    const Polygon body{{{8, 3}, {144, 3}, {150, 9}, {150, 37}, {144, 43}, {8, 43}, {2, 37}, {2, 9}}, 6};
    plate.Fill(body, {{150, 100, 30}, false}, 2);
    plate.Fill(body, {gold, false}, 1.3);
    plate.Fill(body, {MixRgb(lacquer, look.Costume, 0.55), true, 0.08});
    plate.Fill(Polygon{{{9, 6}, {143, 6}, {147, 10}, {147, 18}, {5, 18}, {5, 10}}, 4},
               {MixRgb(look.Costume, {255, 240, 210}, 0.3), false}, 0, 0.3);
    Image image = plate.Flatten();
    // A thin gold rule inside the rim, as on the screens' panels, broken at the cut corners.
    for (int x = 12; x <= 140; ++x) {
        image.Blend(x, 7, gold, 0.5);
        image.Blend(x, 39, gold, 0.5);
    }
    for (int y = 12; y <= 34; ++y) {
        image.Blend(6, y, gold, 0.5);
        image.Blend(146, y, gold, 0.5);
    }

    const talvara::platform::TextMask text =
        talvara::platform::RenderText("DejaVu Serif", 20, true, displayName);
    const int x0 = (152 - text.Width) / 2, y0 = 30 - text.Baseline;
    auto alpha = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < text.Width && y < text.Height ? text.At(x, y) : 0;
    };
    for (int y = -2; y < text.Height + 2; ++y)
        for (int x = -2; x < text.Width + 2; ++x) {
            const int px = x0 + x, py = y0 + y;
            if (!image.Inside(px, py) || image.At(px, py) == Rgb{}) continue;
            int rim = 0;
            for (int dy = -1; dy <= 2; ++dy)
                for (int dx = -1; dx <= 2; ++dx) rim = std::max(rim, static_cast<int>(alpha(x - dx, y - dy)));
            if (rim > 0) image.Blend(px, py, {20, 6, 8}, rim / 255.0 * 0.9);
            const int a = alpha(x, y);
            const double t = std::clamp(static_cast<double>(y) / text.Height, 0.0, 1.0);
            if (a > 0) image.Blend(px, py, MixRgb({255, 250, 226}, {246, 196, 80}, t), a / 255.0);
        }
    return image;
}

}  // namespace assetgen::fight
