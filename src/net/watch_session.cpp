#include "net/watch_session.h"

#include "net/online_session.h"

namespace talvara::net {

WatchSession& WatchSession::Get() {
    static WatchSession session;
    return session;
}

void WatchSession::Watch(const std::string& address, uint16_t port) {
    End();
    transport_ = EnetTransport::Watch(address, port);
    link_ = std::make_unique<SpectatorLink>(OnlineSession::BuildId(), OnlineSession::DataHash(), *transport_);
    address_ = address + ":" + std::to_string(port);
}

void WatchSession::Service(int64_t nowMs) {
    if (!Active()) return;
    transport_->Service();
    link_->Service(nowMs);
}

std::string WatchSession::Problem() const {
    if (!Active()) return "";
    // The connection's own word first: a refusal says why it came.
    return !transport_->Problem().empty() ? transport_->Problem() : link_->Problem();
}

void WatchSession::End() {
    link_.reset();
    transport_.reset();
}

}  // namespace talvara::net
