/*
 * Publishes each traversal event on up to three outlets: stderr when `loud`, a Net milestone named
 * by `kind` when an application exists, and a `net` trace line carrying the fields.
 */
#include "net/traversal/net_news.h"

#include <iostream>

#include "platform/forms.h"
#include "platform/trace.h"

namespace talvara::net::traversal {

void Announce(const char* kind, const std::string& message, const NewsFields& fields, bool loud) {
    if (loud) std::cerr << "talvara: online: " << message << std::endl;
    if (platform::Application::Exists()) platform::Application::Get().GetBackend().Reach({platform::Milestone::Kind::Net, kind});
    platform::Trace& trace = platform::Trace::Get();
    // Building the JSON line is skipped when tracing is off; the stderr and milestone steps above
    // have already run.
    if (!trace.Enabled()) return;
    platform::JsonLine line = trace.Event("net").Str("kind", kind).Str("message", message);
    for (const auto& [key, value] : fields) line.Str(key, value);
    trace.Write(line);
}

}  // namespace talvara::net::traversal
