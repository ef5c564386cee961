/*
 * Holds the one spectator connection this process runs: either a direct call, or a traversal that
 * calls a loopback bridge once its path is found. Service runs the traversal, makes that call when
 * it is ready, then services the transport before the link.
 */
#include "net/watch_session.h"

#include "net/online_session.h"

namespace talvara::net {

WatchSession& WatchSession::Get() {
    static WatchSession session;
    return session;
}

void WatchSession::Watch(const std::string& address, uint16_t port) {
    // Any earlier watch is torn down first, so at most one host is watched at a time.
    End();
    Call(address, port);
}

void WatchSession::Traverse(traversal::TraversalSetup setup) {
    End();
    traversal_ = std::make_unique<traversal::Traversal>(std::move(setup));
    address_ = "the host " + traversal_->Where();
}

void WatchSession::Call(const std::string& address, uint16_t port) {
    // The transport is made before the link because the link keeps a reference to it.
    transport_ = EnetTransport::Watch(address, port);
    link_ = std::make_unique<SpectatorLink>(OnlineSession::BuildId(), OnlineSession::DataHash(), *transport_);
    address_ = address + ":" + std::to_string(port);
}

void WatchSession::Service(int64_t nowMs) {
    if (traversal_) {
        traversal_->Service(nowMs);
        if (!link_ && traversal_->Ready()) {
            Call("127.0.0.1", traversal_->BridgePort());
            address_ = traversal_->PeerName() + " (" + traversal_->Path() + ")";
        }
    }
    if (!link_) return;
    transport_->Service();
    // The ENet socket has its port once it has sent.
    if (traversal_) traversal_->Attach(transport_->Port());
    link_->Service(nowMs);
}

std::string WatchSession::Problem() const {
    if (traversal_ && !traversal_->Problem().empty()) return traversal_->Problem();
    if (!link_) return "";
    // The connection's own word first: a refusal says why it came.
    return !transport_->Problem().empty() ? transport_->Problem() : link_->Problem();
}

void WatchSession::End() {
    // The link goes before the transport it refers to.
    link_.reset();
    transport_.reset();
    traversal_.reset();
}

}  // namespace talvara::net
