// The page has no fontconfig: the build copies the font files the desktop's fontconfig picks for
// the families the game asks for (web_font_table.h), and any other family gets the first of them.
#include <string>

#include "platform/font_text.h"
#include "web_font_table.h"

namespace talvara::platform {

std::string FindFontFile(const std::string& family, bool bold) {
    for (const WebFont& font : WebFonts)
        if (family == font.Family && bold == font.Bold) return font.File;
    return WebFonts[bold ? 1 : 0].File;
}

}  // namespace talvara::platform
