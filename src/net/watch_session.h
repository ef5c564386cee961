#pragma once
// The match this run watches, if any: the call to its host and the spectator stream over it. The
// online screen starts and ends it; the fight screen shows its fights. Across routers the call goes
// to a bridge on loopback, once a traversal has found the path to the host.
#include <cstdint>
#include <memory>
#include <string>

#include "net/enet_transport.h"
#include "net/watcher_link.h"
#include "net/traversal/traversal.h"

namespace talvara::net {

class WatchSession {
public:
    static WatchSession& Get();

    // Throws NetError naming the address when it cannot even call.
    void Watch(const std::string& address, uint16_t port);
    // Throws NetError when no path can even be looked for.
    void Traverse(traversal::TraversalSetup setup);
    void Service(int64_t nowMs);
    // Why watching ended, or empty while it goes on.
    std::string Problem() const;
    void End();

    bool Active() const { return link_ != nullptr || traversal_ != nullptr; }
    // The call to the host has been made (at once, or once the path was found).
    bool Calling() const { return link_ != nullptr; }
    SpectatorLink& Link() { return *link_; }
    const std::string& Address() const { return address_; }

private:
    void Call(const std::string& address, uint16_t port);

    std::unique_ptr<traversal::Traversal> traversal_;
    std::unique_ptr<EnetTransport> transport_;
    std::unique_ptr<SpectatorLink> link_;
    std::string address_;
};

}  // namespace talvara::net
