/*
 * Wraps a libnice agent with one stream of one component, run on its own GLib main context. Only
 * Service and the destructor iterate that context, and the signal and receive callbacks fire only
 * then. The callbacks set gathered_, connected_ and failed_, and queue arriving datagrams. The
 * constructor resolves the STUN and TURN servers to numeric IPv4 and starts gathering. LocalOffer
 * turns what was gathered into a ConnectionOffer, SetRemote feeds in the peer's offer, and Send
 * passes datagrams on only after the component is READY. remoteMapped_ lets Selected report as
 * mapped a peer endpoint that libnice knows only as server reflexive.
 */
#include "net/traversal/ice_agent.h"

#include <netdb.h>
#include <nice/agent.h>

#include <algorithm>

#include "net/enet_transport.h"

namespace talvara::net::traversal {
namespace {

constexpr unsigned Component = 1;
// Enough for a session's worth of bursts; beyond it the session resends what matters.
constexpr size_t MaxArrived = 1024;
// One turn of the game's loop handles at most this much of GLib's work, so a flood cannot stall it.
constexpr int MaxIterations = 256;
// In milliseconds; it is converted below to the microseconds of g_get_monotonic_time.
constexpr gint64 CloseWaitMs = 500;

// libnice wants numbers; the settings or the lobby may give names.
std::string Numeric(const Server& server) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // Only IPv4 is asked for, and the first result is used. A failure throws from the constructor
    // before any GLib object is made.
    if (getaddrinfo(server.Host.c_str(), nullptr, &hints, &found) != 0 || !found)
        throw NetError("cannot find the server " + server.Name());
    char text[NI_MAXHOST] = "";
    getnameinfo(found->ai_addr, found->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
    freeaddrinfo(found);
    return text;
}

CandidateKind KindOf(NiceCandidateType type) {
    switch (type) {
        case NICE_CANDIDATE_TYPE_HOST: return CandidateKind::Host;
        case NICE_CANDIDATE_TYPE_RELAYED: return CandidateKind::Relayed;
        // Every type but host and relayed becomes Reflexive. Mapped never comes from libnice, only
        // from the candidate given to LocalOffer or from remoteMapped_ in Selected.
        default: return CandidateKind::Reflexive;
    }
}

std::string AddressText(const NiceAddress& address) {
    char text[NICE_ADDRESS_STRING_LEN] = "";
    nice_address_to_string(&address, text);
    return text;
}

std::string Endpoint(const NiceCandidate& c) {
    return AddressText(c.addr) + ":" + std::to_string(nice_address_get_port(&c.addr));
}

}  // namespace

IceAgent::IceAgent(bool controlling, const IceServers& servers) {
    const std::string stun = servers.Stun.Given() ? Numeric(servers.Stun) : "";
    const std::string turn = servers.Turn.Given() ? Numeric(servers.Turn) : "";
    context_ = g_main_context_new();
    agent_ = nice_agent_new_full(context_, NICE_COMPATIBILITY_RFC5245, NICE_AGENT_OPTION_REGULAR_NOMINATION);
    // ICE over TCP and libnice's own UPnP mapping are turned off, so only UDP candidates are
    // gathered.
    g_object_set(agent_, "controlling-mode", controlling, "ice-tcp", FALSE, "upnp", FALSE, nullptr);
    if (!stun.empty())
        g_object_set(agent_, "stun-server", stun.c_str(), "stun-server-port", unsigned(servers.Stun.Port), nullptr);
    stream_ = nice_agent_add_stream(agent_, 1);
    if (!turn.empty())
        nice_agent_set_relay_info(agent_, stream_, Component, turn.c_str(), servers.Turn.Port,
                                  servers.TurnUser.c_str(), servers.TurnPassword.c_str(), NICE_RELAY_TYPE_TURN_UDP);
    g_signal_connect(agent_, "candidate-gathering-done", G_CALLBACK(OnGathered), this);
    g_signal_connect(agent_, "component-state-changed", G_CALLBACK(OnState), this);
    nice_agent_attach_recv(agent_, stream_, Component, context_, OnReceive, this);
    // Gathering goes on as the context is iterated; a false return marks the agent failed at once.
    if (!nice_agent_gather_candidates(agent_, stream_)) failed_ = true;
}

IceAgent::~IceAgent() {
    // The receive callback and the signal handlers are removed first, so libnice cannot call into
    // this object while it is being destroyed.
    nice_agent_attach_recv(agent_, stream_, Component, context_, nullptr, nullptr);
    g_signal_handlers_disconnect_by_data(agent_, this);
    // The relay is given back to the TURN server at once rather than left to lapse; a server that
    // does not answer is not waited for long.
    bool closed = false;
    nice_agent_close_async(
        agent_, [](GObject*, GAsyncResult*, gpointer done) { *static_cast<bool*>(done) = true; }, &closed);
    // The close callback is waited for at most CloseWaitMs, 500 ms. g_usleep(1000) keeps the loop
    // from spinning when nothing is pending.
    const gint64 until = g_get_monotonic_time() + CloseWaitMs * 1000;
    while (!closed && g_get_monotonic_time() < until)
        if (!g_main_context_iteration(context_, FALSE)) g_usleep(1000);
    g_object_unref(agent_);
    // After the agent is released, sources still pending get up to MaxIterations turns before the
    // context goes.
    for (int i = 0; i < MaxIterations && g_main_context_iteration(context_, FALSE); ++i) {
    }
    g_main_context_unref(context_);
}

void IceAgent::OnGathered(NiceAgent*, unsigned, void* self) {
    static_cast<IceAgent*>(self)->gathered_ = true;
}

void IceAgent::OnState(NiceAgent*, unsigned, unsigned, unsigned state, void* self) {
    auto* agent = static_cast<IceAgent*>(self);
    if (state == NICE_COMPONENT_STATE_READY) agent->connected_ = true;
    if (state == NICE_COMPONENT_STATE_FAILED) agent->failed_ = true;
}

void IceAgent::OnReceive(NiceAgent*, unsigned, unsigned, unsigned length, char* bytes, void* self) {
    auto* agent = static_cast<IceAgent*>(self);
    // Beyond MaxArrived queued datagrams, new ones are dropped; the others are copied out of
    // libnice's buffer.
    if (agent->arrived_.size() < MaxArrived) agent->arrived_.emplace_back(bytes, bytes + length);
}

void IceAgent::Service() {
    // With FALSE the iteration never blocks, and it returns false once nothing was dispatched,
    // which ends the loop early.
    for (int i = 0; i < MaxIterations && g_main_context_iteration(context_, FALSE); ++i) {
    }
}

uint16_t IceAgent::HostPort() const {
    uint16_t port = 0;
    GSList* all = nice_agent_get_local_candidates(agent_, stream_, Component);
    for (GSList* at = all; at; at = at->next) {
        const auto* c = static_cast<NiceCandidate*>(at->data);
        // Gives the port of the first IPv4 host candidate, or 0 while none has been gathered.
        if (!port && c->type == NICE_CANDIDATE_TYPE_HOST && nice_address_ip_version(&c->addr) == 4) port = nice_address_get_port(&c->addr);
    }
    g_slist_free_full(all, reinterpret_cast<GDestroyNotify>(nice_candidate_free));
    return port;
}

ConnectionOffer IceAgent::LocalOffer(bool answer, const std::optional<Candidate>& mapped) const {
    ConnectionOffer offer;
    offer.Answer = answer;
    gchar *user = nullptr, *password = nullptr;
    nice_agent_get_local_credentials(agent_, stream_, &user, &password);
    offer.User = user;
    offer.Password = password;
    g_free(user);
    g_free(password);
    GSList* all = nice_agent_get_local_candidates(agent_, stream_, Component);
    for (GSList* at = all; at; at = at->next) {
        const auto* c = static_cast<NiceCandidate*>(at->data);
        // Only UDP candidates are kept, since the peer's candidates are all set up as UDP in
        // SetRemote.
        if (c->transport != NICE_CANDIDATE_TRANSPORT_UDP) continue;
        offer.Candidates.push_back({KindOf(c->type), c->foundation, c->priority, AddressText(c->addr),
                                    static_cast<uint16_t>(nice_address_get_port(&c->addr))});
    }
    g_slist_free_full(all, reinterpret_cast<GDestroyNotify>(nice_candidate_free));
    // Stable sort puts the highest priority first and keeps gathered order among equal priorities.
    // FormatOffer's cut then drops the lowest.
    if (mapped) offer.Candidates.push_back(*mapped);
    // The offer is cut to size from its end: the best stay.
    std::stable_sort(offer.Candidates.begin(), offer.Candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.Priority > b.Priority; });
    return offer;
}

bool IceAgent::Has(CandidateKind kind) const {
    bool found = false;
    GSList* all = nice_agent_get_local_candidates(agent_, stream_, Component);
    for (GSList* at = all; at; at = at->next) found = found || KindOf(static_cast<NiceCandidate*>(at->data)->type) == kind;
    g_slist_free_full(all, reinterpret_cast<GDestroyNotify>(nice_candidate_free));
    return found;
}

void IceAgent::SetRemote(const ConnectionOffer& remote) {
    nice_agent_set_remote_credentials(agent_, stream_, remote.User.c_str(), remote.Password.c_str());
    GSList* list = nullptr;
    for (const Candidate& c : remote.Candidates) {
        // A router's mapping is reached like an address a STUN server saw.
        static const NiceCandidateType types[] = {NICE_CANDIDATE_TYPE_HOST, NICE_CANDIDATE_TYPE_SERVER_REFLEXIVE,
                                                  NICE_CANDIDATE_TYPE_SERVER_REFLEXIVE, NICE_CANDIDATE_TYPE_RELAYED};
        // Indexed by CandidateKind, so the table follows the enum's order.
        NiceCandidate* nc = nice_candidate_new(types[static_cast<int>(c.Kind)]);
        nc->stream_id = stream_;
        nc->component_id = Component;
        nc->transport = NICE_CANDIDATE_TRANSPORT_UDP;
        nc->priority = c.Priority;
        g_strlcpy(nc->foundation, c.Foundation.c_str(), NICE_CANDIDATE_MAX_FOUNDATION);
        // A candidate whose address libnice cannot read is skipped rather than failing the whole
        // offer.
        if (!nice_address_set_from_string(&nc->addr, c.Address.c_str())) {
            nice_candidate_free(nc);
            continue;
        }
        nice_address_set_port(&nc->addr, c.Port);
        // Built with Endpoint, as in Selected, so the two strings compare equal for the same
        // address and port.
        if (c.Kind == CandidateKind::Mapped) remoteMapped_.push_back(Endpoint(*nc));
        list = g_slist_append(list, nc);
    }
    // Zero or fewer candidates accepted, including an empty list, marks the agent failed.
    if (nice_agent_set_remote_candidates(agent_, stream_, Component, list) <= 0) failed_ = true;
    g_slist_free_full(list, reinterpret_cast<GDestroyNotify>(nice_candidate_free));
}

void IceAgent::Send(std::span<const uint8_t> datagram) {
    // Before the component is READY, datagrams are dropped.
    if (!connected_) return;
    nice_agent_send(agent_, stream_, Component, static_cast<unsigned>(datagram.size()),
                    reinterpret_cast<const char*>(datagram.data()));
}

std::optional<std::vector<uint8_t>> IceAgent::Receive() {
    if (arrived_.empty()) return std::nullopt;
    std::vector<uint8_t> datagram = std::move(arrived_.front());
    arrived_.pop_front();
    return datagram;
}

std::optional<IceAgent::Pair> IceAgent::Selected() const {
    NiceCandidate *local = nullptr, *remote = nullptr;
    if (!connected_ || !nice_agent_get_selected_pair(agent_, stream_, Component, &local, &remote)) return std::nullopt;
    Pair pair{KindOf(local->type), KindOf(remote->type), Endpoint(*local), Endpoint(*remote)};
    // The peer offered this endpoint as a router mapping, so its kind is restored from Reflexive.
    if (std::find(remoteMapped_.begin(), remoteMapped_.end(), pair.RemoteAddress) != remoteMapped_.end())
        pair.Remote = CandidateKind::Mapped;
    return pair;
}

}  // namespace talvara::net::traversal
