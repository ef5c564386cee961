/*
 * Finds the font file fontconfig picks for a family name and weight, and remembers each answer for
 * the life of the process. FindFontFile builds a pattern and hands it to MatchedFontFile, which
 * applies fontconfig's default substitutions, takes the best match's file path and destroys both
 * patterns before returning or throwing.
 */
#include "platform/font_match.h"

#include <map>
#include <utility>

#include "platform/error_report.h"
#include "platform/font_text.h"

namespace talvara::platform {

std::string MatchedFontFile(FcPattern* pattern, const std::string& missing) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path points into the match, so it is copied into a string before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (file.empty()) throw ErrorReport(missing);
    return file;
}

std::string FindFontFile(const std::string& family, bool bold) {
    // Keyed by family and weight; only files that were found are stored, so a failed lookup is
    // tried again on the next call.
    static std::map<std::pair<std::string, bool>, std::string> found;
    if (auto it = found.find({family, bold}); it != found.end()) return it->second;
    FcInit();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    const std::string file =
        MatchedFontFile(pattern, "no font found for \"" + family + "\" (is fontconfig set up?)");
    found[{family, bold}] = file;
    return file;
}

}  // namespace talvara::platform
