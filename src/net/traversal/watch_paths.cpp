/*
 * Keeps up to eight host-side traversals for spectators, each with its own Mailbox. Offers the
 * traversals write are collected for the lobby, answers are delivered back to them, and failed
 * traversals are dropped, leaving an empty offer when none had been sent.
 */
#include "net/traversal/watch_paths.h"

#include <algorithm>
#include <utility>

namespace talvara::net::traversal {

void WatchPaths::Open(const std::string& request, const IceServers& servers) {
    auto lines = std::make_shared<Mailbox>();
    auto finding = std::make_unique<Traversal>(TraversalSetup{true, lines, servers, false});
    // At the cap the oldest path is erased, which destroys its traversal.
    if (paths_.size() == MaxPaths) paths_.erase(paths_.begin());
    paths_.push_back({request, std::move(lines), std::move(finding)});
}

void WatchPaths::Answer(const std::string& request, const std::string& line) {
    for (Path& path : paths_)
        if (path.Request == request) path.Lines->Deliver(line);
}

std::vector<std::pair<std::string, std::string>> WatchPaths::TakeOffers() {
    for (Path& path : paths_)
        if (std::optional<std::string> line = path.Lines->Collect()) {
            offers_.emplace_back(path.Request, *line);
            path.Offered = true;
        }
    return std::exchange(offers_, {});
}

void WatchPaths::Service(int64_t nowMs, uint16_t gamePort) {
    for (Path& path : paths_) {
        path.Finding->Attach(gamePort);
        path.Finding->Service(nowMs);
    }
    std::erase_if(paths_, [this](const Path& path) {
        if (path.Finding->Problem().empty()) return false;
        if (!path.Offered) offers_.emplace_back(path.Request, "");
        return true;
    });
}

}  // namespace talvara::net::traversal
