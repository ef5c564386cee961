/*
 * Reports each pass. It always reaches a milestone that scripts can wait on, and only when tracing
 * is on it writes one JSON line with the fight's shown fields, its checksum and any training data.
 */
#include <type_traits>

#include "core/fight_checksum.h"
#include "fight/form1.h"
#include "platform/forms.h"
#include "platform/trace.h"

namespace talvara {

void Form1::TracePass() {
    // A script may wait for this pass as well as read it.
    platform::Application::Get().GetBackend().Reach({platform::Milestone::Kind::Pass, {}, Fight.Pass});
    platform::Trace& trace = platform::Trace::Get();
    if (!trace.Enabled()) return;
    platform::JsonLine line = trace.Event("pass");
    line.Int("n", Fight.Pass);
    VisitFightState(Fight, [&line](const char* prefix, const char* name, auto value, Shown shown) {
        // Fields marked Shown::No stay out of the trace. Bools are written as booleans, and
        // Letters fields as the flag letters their bits decode to.
        if (shown == Shown::No) return;
        const std::string key = std::string(prefix) + name;
        if constexpr (std::is_same_v<decltype(value), bool>)
            line.Bool(key, value);
        else if (shown == Shown::Letters)
            line.Str(key, ControlFlags::FromBits(value).Letters());
        else
            line.Int(key, value);
    });
    line.Str("Checksum", ChecksumText(Checksum(Fight)));
    // An empty training text leaves the Training key out of the line.
    if (const std::string training = mode_->TraceJson(); !training.empty()) line.Raw("Training", training);
    trace.Write(line);
}

}  // namespace talvara
