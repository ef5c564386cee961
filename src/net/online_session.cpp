#include "net/online_session.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/fight_checksum.h"
#include "net/packets.h"
#include "platform/faults.h"
#include "platform/program_folder.h"

namespace talvara::net {
OnlineSession& OnlineSession::Get() {
    static OnlineSession session;
    return session;
}

uint64_t OnlineSession::BuildId() {
    const std::string version = TALVARA_VERSION;
    uint64_t hash = Fnv1a(FnvOffset, version.data(), version.size());
    const size_t stateSize = sizeof(FightState);
    hash = Fnv1a(hash, &stateSize, sizeof stateSize);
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
    link_.reset();
    transport_ = std::move(transport);
    hosting_ = host;
    address_ = std::move(address);
    link_ = std::make_unique<SessionLink>(LinkConfig{host, BuildId(), DataHash()}, *transport_);
    LastProblem.clear();
}

void OnlineSession::Host(uint16_t port) {
    Start(EnetTransport::Host(port), true, "port " + std::to_string(port));
}

void OnlineSession::Join(const std::string& address, uint16_t port) {
    Start(EnetTransport::Join(address, port), false, address + ":" + std::to_string(port));
}

void OnlineSession::Service(int64_t nowMs) {
    if (!Active()) return;
    transport_->Service();
    link_->Service(nowMs);
}

void OnlineSession::End(const std::string& why) {
    if (!Active()) return;
    link_->Leave();
    // ENet drops what has arrived but not yet been read when a disconnection comes with it, so the
    // goodbye gets a moment to be read before the connection goes.
    for (int i = 0; i < 10 && transport_->Connected(); ++i) transport_->Service(10);
    LastProblem = why;
    link_.reset();
    transport_.reset();
}

}  // namespace talvara::net
