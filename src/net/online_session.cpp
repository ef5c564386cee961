#include "net/online_session.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/fight_checksum.h"
#include "core_hash.h"
#include "net/packets.h"
#include "net/rollback_session.h"
#include "platform/faults.h"
#include "platform/program_folder.h"
#include "platform/stop_signals.h"

namespace talvara::net {
int AutomaticInputDelay(int roundTripMs) {
    constexpr double PassMs = 1000.0 / 60.0;
    constexpr int MarginPasses = 3;
    const int oneWayPasses = static_cast<int>(std::ceil(roundTripMs / 2.0 / PassMs));
    return std::clamp(oneWayPasses + MarginPasses - PredictionWindow, DefaultInputDelay, MaxInputDelay);
}

int OnlineSession::ChooseDelay() {
    FightDelay = ManualDelay ? *ManualDelay : AutomaticInputDelay(RoundTripMs());
    return FightDelay;
}

int OnlineSession::RoundTripMs() const {
    return Active() ? link_->RoundTripMs() : 0;
}

std::string OnlineSession::Figures() const {
    if (!Active()) return "";
    const int delay = ManualDelay ? *ManualDelay : AutomaticInputDelay(RoundTripMs());
    return "ping " + std::to_string(RoundTripMs()) + " ms  loss " +
           std::to_string(static_cast<int>(Loss() * 100 + 0.5)) + "%  delay " + std::to_string(delay) +
           (ManualDelay ? "" : " (automatic)");
}

OnlineSession& OnlineSession::Get() {
    static OnlineSession session;
    return session;
}

// The version and the hash of the fight core's sources at build time: two builds that would run
// another fight, or speak another protocol, never shake hands.
uint64_t OnlineSession::BuildId() {
    const std::string version = TALVARA_VERSION;
    uint64_t hash = Fnv1a(FnvOffset, version.data(), version.size());
    const uint64_t core = TALVARA_CORE_HASH;
    hash = Fnv1a(hash, &core, sizeof core);
    hash = Fnv1a(hash, &ProtocolVersion, 1);
    // For tests: this run passes for another build.
    return platform::Faults::Get().Has("other-version") ? ~hash : hash;
}

// The pictures and sounds, by name and content: another set of sheets would draw another fight.
// Over a hundred megabytes, so the files are read whole and mixed a word at a time.
uint64_t OnlineSession::DataHash() {
    static const uint64_t hash = [] {
        namespace fs = std::filesystem;
        std::vector<fs::path> files;
        std::error_code error;
        for (fs::recursive_directory_iterator it(ProgramFolder(), error), end; !error && it != end;
             it.increment(error)) {
            const std::string extension = it->path().extension().string();
            if (it->is_regular_file(error) && (extension == ".bmp" || extension == ".wav"))
                files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        uint64_t h = FnvOffset;
        std::vector<uint64_t> words;
        for (const fs::path& file : files) {
            const std::string name = file.lexically_relative(ProgramFolder()).generic_string();
            h = Fnv1a(h, name.data(), name.size());
            const uintmax_t size = fs::file_size(file, error);
            if (error) continue;
            words.assign(size / 8 + 1, 0);
            std::ifstream in(file, std::ios::binary);
            in.read(reinterpret_cast<char*>(words.data()), static_cast<std::streamsize>(size));
            h = Fnv1a(h, &size, sizeof size);
            for (uint64_t word : words) h = (h ^ word) * FnvPrime;
        }
        return h;
    }();
    return hash;
}

void OnlineSession::Start(std::unique_ptr<EnetTransport> transport, bool host, std::string address) {
    spectators_.reset();
    link_.reset();
    transport_ = std::move(transport);
    if (host) spectators_ = std::make_unique<SpectatorHub>(BuildId(), DataHash(), *transport_);
    hosting_ = host;
    address_ = std::move(address);
    linkedPeer_ = transport_->PeersTaken();
    link_ = std::make_unique<SessionLink>(LinkConfig{host, BuildId(), DataHash()}, *transport_);
    LastProblem.clear();
    platform::CatchStopSignals();
}

void OnlineSession::Host(uint16_t port) {
    traversal_.reset();
    Start(EnetTransport::Host(port), true, "port " + std::to_string(port));
}

void OnlineSession::Join(const std::string& address, uint16_t port) {
    traversal_.reset();
    Start(EnetTransport::Join(address, port), false, address + ":" + std::to_string(port));
}

void OnlineSession::Traverse(traversal::TraversalSetup setup) {
    End("");
    hosting_ = setup.Host;
    traversal_ = std::make_unique<traversal::Traversal>(std::move(setup));
}

std::string OnlineSession::PeerName() const {
    if (traversal_ && traversal_->Ready()) return traversal_->PeerName() + " (" + traversal_->Path() + ")";
    return Active() ? transport_->PeerName() : "";
}

void OnlineSession::Service(int64_t nowMs) {
    if (traversal_) {
        traversal_->Service(nowMs);
        if (Traversing() && traversal_->Ready()) {
            // ENet talks to the bridge on loopback, which carries its datagrams along the path found.
            const std::string peer = traversal_->PeerName();
            if (hosting_) Start(EnetTransport::Host(0), true, peer);
            else Start(EnetTransport::Join("127.0.0.1", traversal_->BridgePort()), false, peer);
            traversal_->Attach(transport_->Port());
        }
    }
    if (!Active()) return;
    transport_->Service();
    // A joiner's ENet socket has its port only once it has sent.
    if (traversal_) traversal_->Attach(transport_->Port());
    if (hosting_) WatchCaller(nowMs);
    link_->Service(nowMs);
    if (link_->Ready()) transport_->KeepPeer();
    if (spectators_) spectators_->Service(nowMs);
}

void OnlineSession::WatchCaller(int64_t nowMs) {
    if (link_->Ready()) return;
    // A new caller's silence counts from its arrival, not from the one before it (or the start of
    // the wait): so it comes first.
    if (transport_->PeersTaken() != linkedPeer_) {
        // Another caller: a handshake of its own, with keys of its own.
        linkedPeer_ = transport_->PeersTaken();
        peerSinceMs_ = nowMs;
        link_ = std::make_unique<SessionLink>(LinkConfig{true, BuildId(), DataHash()}, *transport_);
    }
    if (transport_->Connected() && !link_->HeardPeer() && nowMs - peerSinceMs_ > DropSilenceMs)
        transport_->DropPeer();
}

void OnlineSession::End(const std::string& why) {
    if (Traversing()) {
        traversal_.reset();
        LastProblem = why;
    }
    if (!Active()) return;
    link_->Leave();
    // ENet drops what has arrived but not yet been read when a disconnection comes with it, so the
    // goodbye gets a moment to be read before the connection goes.
    for (int i = 0; i < 10 && transport_->Connected(); ++i) {
        transport_->Service(10);
        if (traversal_) traversal_->Service(0);
    }
    LastProblem = why;
    spectators_.reset();
    link_.reset();
    transport_.reset();
    if (traversal_) traversal_->Service(0);
    traversal_.reset();
    platform::ReleaseStopSignals();
}

}  // namespace talvara::net
