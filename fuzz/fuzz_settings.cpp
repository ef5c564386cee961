// Any bytes given to the settings file's reader: whatever it makes of them, writing the settings back
// into the kept text and reading that again gives the same settings.
#include <cstdlib>
#include <string_view>

#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace talvara::settings;
    IniDocument document;
    std::vector<std::string> problems;
    const UserSettings settings =
        ParseSettingsText(std::string_view(reinterpret_cast<const char*>(data), size), document, problems);
    WriteSettings(settings, document);
    IniDocument again;
    std::vector<std::string> ignored;
    if (!(ParseSettingsText(document.Text(), again, ignored) == settings)) std::abort();
    return 0;
}
