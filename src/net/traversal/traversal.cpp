/*
 * Drives one connection attempt as a state machine that Service steps through. It gathers
 * candidates (once more without TURN when no relay came), waits for the host's router mapping on a
 * background thread, trades the offer and answer lines through the exchange, then waits for ICE to
 * connect and names the path. The host writes its offer when gathering ends and then reads the
 * answer; the joiner reads the offer and then writes its answer. A failure at any step records a
 * problem, after which Service only turns the ICE agent. Once ready, each Service pumps datagrams
 * through the bridge.
 */
#include "net/traversal/traversal.h"

#include <charconv>

#include "net/enet_transport.h"
#include "net/traversal/net_news.h"

namespace talvara::net::traversal {
namespace {

// ICE's own checks end sooner when a path answers; this ends a wait where none ever will.
constexpr int64_t CheckGiveUpMs = 20000;
// How often the other side's line is looked for (a file may be where it comes).
constexpr int64_t LookEveryMs = 100;
// Between an address the world sees and a peer-reflexive one (RFC 8445's type preferences).
constexpr uint32_t MappedPreference = 105;

// The offer's candidate kinds, space-separated in the offer's order, become the message of the
// offer and answer events.
std::string Kinds(const ConnectionOffer& offer) {
    std::string kinds;
    for (const Candidate& c : offer.Candidates) kinds += (kinds.empty() ? "" : " ") + std::string(KindName(c.Kind));
    return kinds;
}

Server ServerFromText(const std::string& text, const char* what) {
    Server server;
    if (text.empty()) return server;
    // The last colon splits host from port, so "relay:5349" gives port 5349; with no colon the
    // whole text is the host and the port stays 3478.
    const auto colon = text.rfind(':');
    server.Host = text.substr(0, colon);
    int port = 3478;
    if (colon != std::string::npos) {
        const std::string digits = text.substr(colon + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // Trailing non-digits, an empty port or a number too large for int all zero the port, so
        // the range check below throws.
        if (error != std::errc() || end != digits.data() + digits.size()) port = 0;
    }
    if (server.Host.empty() || port < 1 || port > 65535)
        throw NetError(std::string("the ") + what + " server \"" + text + "\" is not HOST or HOST:PORT");
    server.Port = static_cast<uint16_t>(port);
    return server;
}

}  // namespace

IceServers ServersFromSettings(const std::string& stun, const std::string& turn, const std::string& turnUser,
                               const std::string& turnPassword) {
    return {ServerFromText(stun, "STUN"), ServerFromText(turn, "TURN"), turnUser, turnPassword};
}

Traversal::Traversal(TraversalSetup setup)
    : setup_(std::move(setup)), agent_(std::make_unique<IceAgent>(setup_.Host, setup_.Servers)) {
    if (agent_->Failed()) throw NetError("no network address to play from");
}

Traversal::~Traversal() {
    // A mapping request still running is waited for here, so a mapping the router grants late is
    // still removed.
    if (asking_.valid()) mapping_ = asking_.get();
    if (!path_.empty())
        Announce("traffic", path_,
                 {{"path", path_},
                  {"sent", std::to_string(bridge_.BytesSent())},
                  {"received", std::to_string(bridge_.BytesReceived())},
                  {"datagrams", std::to_string(bridge_.Datagrams())}});
    if (!mapping_) return;
    const std::string name = mapping_->Method() + " " + mapping_->ExternalAddress() + ":" +
                             std::to_string(mapping_->ExternalPort());
    // The name is built before reset because the mapping object is gone afterwards, and removal
    // happens before the event is announced.
    mapping_.reset();
    Announce("unmapped", name);
}

std::string Traversal::Status() const {
    switch (step_) {
        case Step::Gathering: return "finding this machine's addresses";
        case Step::Exchanging:
            return std::string(setup_.Host ? "waiting for the answer " : "waiting for the offer ") + Where();
        case Step::Checking: return "looking for a path to the other player";
        case Step::Ready: return "connected " + path_;
        case Step::Failed: return problem_;
    }
    return "";
}

void Traversal::Fail(const std::string& problem) {
    step_ = Step::Failed;
    problem_ = problem;
}

void Traversal::Service(int64_t nowMs) {
    agent_->Service();
    // The steps are separate ifs rather than a switch, so a step that advances during this call
    // lets the next one run at once.
    if (step_ == Step::Gathering) Gather();
    if (step_ == Step::Exchanging) Exchange(nowMs);
    if (step_ == Step::Checking) Check(nowMs);
    if (step_ == Step::Ready) bridge_.Pump(*agent_);
}

void Traversal::Gather() {
    if (agent_->Failed()) return Fail("no network address to play from");
    if (!agent_->Gathered()) return;
    // Only the first gathering can take this branch: turnProblem_ is set before returning, and the
    // new agent gathers over later calls.
    if (turnProblem_.empty() && setup_.Servers.Turn.Given() && !agent_->Has(CandidateKind::Relayed)) {
        // libnice learns the address the world sees from the TURN server's answer when the STUN
        // server is the same: without the relay it has none. Gathering again without TURN gets it,
        // and tells a server that refused from one that is not there.
        IceServers stunOnly = setup_.Servers;
        stunOnly.Turn = {};
        agent_ = std::make_unique<IceAgent>(setup_.Host, stunOnly);
        turnProblem_ = "the TURN server " + setup_.Servers.Turn.Name();
        return;
    }
    // If the STUN server is the TURN server and answered, the TURN server is there and refused the
    // credentials; otherwise the cause cannot be told. turnChecked_ stops this announcement from
    // repeating while the mapping is awaited below.
    if (!turnChecked_ && !turnProblem_.empty()) {
        const bool answered = setup_.Servers.Stun.Name() == setup_.Servers.Turn.Name() &&
                              agent_->Has(CandidateKind::Reflexive);
        turnProblem_ += answered ? " refused the credentials" : " gave no relay: no answer, or the credentials refused";
        Announce("turn", turnProblem_, {{"server", setup_.Servers.Turn.Name()}}, true);
    }
    turnChecked_ = true;
    // The host's router is asked once the port to forward is known; the one who joins needs nothing forwarded.
    if (setup_.Host && setup_.MapPort && !mappingAsked_ && agent_->HostPort() != 0) {
        // The request blocks for seconds, so it runs on its own thread; later calls poll the
        // future without waiting.
        asking_ = std::async(std::launch::async, PortMapping::Ask, agent_->HostPort());
        mappingAsked_ = true;
    }
    if (asking_.valid()) {
        // Gathering stays the step until the mapping answer is in, so the offer can carry the
        // mapped candidate.
        if (asking_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        mapping_ = asking_.get();
        if (mapping_)
            Announce("mapping", mapping_->Method() + " " + mapping_->ExternalAddress() + ":" +
                                    std::to_string(mapping_->ExternalPort()),
                     {{"method", mapping_->Method()}});
    }
    step_ = Step::Exchanging;
    // Only the host writes now; the joiner writes its answer after it has read the offer.
    if (setup_.Host) WriteOwn(false);
}

void Traversal::WriteOwn(bool answer) {
    std::optional<Candidate> mapped;
    // The priority follows ICE's layout, type<<24 | local<<8 | (256 − component): type 105, the
    // highest local preference and component 1 give 1778384895.
    if (mapping_)
        mapped = Candidate{CandidateKind::Mapped, "m", (MappedPreference << 24) | (65535u << 8) | 255u,
                           mapping_->ExternalAddress(), mapping_->ExternalPort()};
    const ConnectionOffer own = agent_->LocalOffer(answer, mapped);
    setup_.Exchange->Give(FormatOffer(own), answer);
    // A failed write ends the traversal before any event is announced.
    if (!setup_.Exchange->Problem().empty()) return Fail(setup_.Exchange->Problem());
    Announce(answer ? "answer" : "offer", Kinds(own), setup_.Exchange->Fields(answer));
}

bool Traversal::ReadOther() {
    // The host takes an answer and the joiner an offer, hence setup_.Host as the `answer` flag.
    const std::optional<std::string> text = setup_.Exchange->Take(setup_.Host);
    if (!text) return false;
    std::string problem;
    const std::optional<ConnectionOffer> other = ParseOffer(*text, problem);
    if (other && other->Answer != setup_.Host) problem = setup_.Host ? "an offer, not an answer" : "an answer, not an offer";
    // Fail has already set the step, and returning false stops Exchange from going on.
    if (!other || !problem.empty()) {
        Fail("the connection " + std::string(setup_.Host ? "answer " : "offer ") + Where() + " is unusable: " +
             problem);
        return false;
    }
    agent_->SetRemote(*other);
    return true;
}

void Traversal::Exchange(int64_t nowMs) {
    // Looks at most every 100 ms; on the first call lastLookMs_ is -1, so it looks at once.
    if (lastLookMs_ >= 0 && nowMs - lastLookMs_ < LookEveryMs) return;
    lastLookMs_ = nowMs;
    if (!ReadOther()) return;
    if (!setup_.Host) WriteOwn(true);
    // Writing the answer may have failed, and then the step stays Failed.
    if (step_ == Step::Failed) return;
    step_ = Step::Checking;
    // The 20-second limit counts from when both lines are known, not from the start.
    checkingSinceMs_ = nowMs;
}

void Traversal::Check(int64_t nowMs) {
    if (agent_->Connected()) return ChoosePath();
    // Gives up on libnice's own failure or after 20 s without a connection, naming the TURN
    // problem because a missing relay may be why.
    if (agent_->Failed() || nowMs - checkingSinceMs_ > CheckGiveUpMs)
        Fail("no path to the other player answered" + (turnProblem_.empty() ? "" : ": " + turnProblem_));
}

void Traversal::ChoosePath() {
    const std::optional<IceAgent::Pair> pair = agent_->Selected();
    // While connected without a selected pair, the step stays Checking, so Check tries ChoosePath
    // again on the next Service and the time limit no longer applies.
    if (!pair) return;
    const bool relayed = pair->Local == CandidateKind::Relayed || pair->Remote == CandidateKind::Relayed;
    // The host's router forwards what comes to its mapping; the one who joins sees it as the address.
    const bool mapped = pair->Remote == CandidateKind::Mapped || (mapping_ && setup_.Host);
    // A relay at either end makes the path relayed, even when the host also has a mapping; mapped
    // comes next, then direct.
    path_ = relayed ? "relayed" : mapped ? "mapped" : "direct";
    peer_ = pair->RemoteAddress;
    step_ = Step::Ready;
    Announce("path", path_ + " " + pair->LocalAddress + " to " + pair->RemoteAddress,
             {{"path", path_},
              {"local", pair->LocalAddress},
              {"localKind", KindName(pair->Local)},
              {"remote", pair->RemoteAddress},
              {"remoteKind", KindName(pair->Remote)}});
}

}  // namespace talvara::net::traversal
