/*
 * Runs a companion program as a picture function over time. Start picks a composer for a known
 * program name and notes the start time, Compose asks it for the picture at the time since that
 * start, and End drops it and tells the page how the show ended. Active is simply whether a
 * composer is held, so End's clearing is what makes the show over.
 */
#include "platform/web/web_companion.h"

#include <emscripten.h>

#include <memory>

#include "staff/credits_roll.h"
#include "title/title_sequence.h"

EM_JS(void, talvara_companion, (const char* program, const char* event, double ms), {
    const page = globalThis.talvaraPage;
    if (page) page.companion(UTF8ToString(program), UTF8ToString(event), ms);
});

namespace talvara::platform::web {

bool Companion::Start(const std::string& program, int64_t nowMs) {
    // Starting while a show runs ends the old one first, even when the new program is unknown and
    // Start returns false.
    if (Active()) End("replaced", nowMs);
    if (program == "Title.exe") {
        auto sequence = std::make_shared<title::TitleSequence>();
        compose_ = [sequence](int64_t ms, Surface& frame) {
            if (ms >= title::TitleSequence::LengthMs) return false;
            sequence->Compose(ms, frame);
            return true;
        };
    } else if (program == "Staff.exe") {
        auto roll = std::make_shared<staff::CreditsRoll>();
        compose_ = [roll](int64_t ms, Surface& frame) { return roll->Compose(ms, frame); };
    } else {
        return false;
    }
    program_ = program;
    startMs_ = nowMs;
    talvara_companion(program_.c_str(), "start", static_cast<double>(nowMs));
    return true;
}

bool Companion::Compose(int64_t nowMs, Surface& frame) {
    if (!Active()) return false;
    if (compose_(nowMs - startMs_, frame)) return true;
    End("over", nowMs);
    return false;
}

void Companion::EndByKey(int64_t nowMs) {
    if (Active()) End("key", nowMs);
}

void Companion::End(const char* how, int64_t nowMs) {
    compose_ = nullptr;
    talvara_companion(program_.c_str(), how, static_cast<double>(nowMs));
}

}  // namespace talvara::platform::web
