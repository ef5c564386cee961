#pragma once
#include <fontconfig/fontconfig.h>

#include <string>

namespace talvara::platform {
// The file of the font fontconfig matches to `pattern`, which it takes over and destroys. Throws
// ErrorReport with `missing` where it finds none.
std::string MatchedFontFile(FcPattern* pattern, const std::string& missing);
}  // namespace talvara::platform
