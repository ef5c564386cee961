// A UDP relay between two game processes that adds delay, jitter, loss, duplicates, reordering and
// blackouts each way, for the online tests (the kernel's own link emulation is not at hand).
// One client: the host's replies go to the last address that reached the listening port.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "link_faults.h"
#include "relay_options.h"

namespace {
using namespace talvara::relay;

// Prefix of every error message that BadArguments and main write to stderr.
constexpr const char* Name = "talvara-net-relay";
// Larger than any UDP payload, so no datagram is ever cut short.
constexpr size_t DatagramBuffer = 65536;
// Datagrams read from one socket before the queues get a turn, so a flood cannot starve releases.
constexpr int ReadsPerTurn = 64;

// Written by the signal handler and read by Run's loop, hence a volatile sig_atomic_t, the type a
// handler may write.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

// Every bad option, unresolvable name or unopenable port ends here, before the relay runs: the
// message, then the usage text, on stderr, and exit status 2.
[[noreturn]] void BadArguments(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n%s", Name, message.c_str(), Usage);
    std::exit(2);
}

// Asks for IPv4 datagram addresses only and copies the first result into out; on failure problem
// holds the resolver's message and out is left untouched.
bool Resolve(const std::string& host, int port, sockaddr_in& out, std::string& problem) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (status != 0) {
        problem = gai_strerror(status);
        return false;
    }
    std::memcpy(&out, found->ai_addr, sizeof out);
    freeaddrinfo(found);
    return true;
}

// The socket is non-blocking, so the read loops in Relay end when recvfrom has nothing left
// instead of stalling; a failure to create or bind exits through BadArguments.
int OpenSocket(const sockaddr_in& address, const std::string& what) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        BadArguments(what + ": cannot open the port: " + std::strerror(errno));
    return fd;
}

// Address and port are compared as stored, in network byte order, so no conversion is needed.
bool SameAddress(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

// Five counts of at most 20 digits plus their labels stay well under 256 bytes, so the line is
// never cut short.
std::string CountsLine(const char* direction, const DirectionCounts& c) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s forwarded=%llu dropped=%llu duplicated=%llu reordered=%llu unsent=%llu\n", direction,
                  static_cast<unsigned long long>(c.Forwarded), static_cast<unsigned long long>(c.Dropped),
                  static_cast<unsigned long long>(c.Duplicated), static_cast<unsigned long long>(c.Reordered),
                  static_cast<unsigned long long>(c.Unsent));
    return line;
}

class Relay {
public:
    // Both directions share the faults and blackouts, but the client-bound one gets its seed mixed
    // with a constant, so the two do not make identical decisions; blackouts counted in datagrams
    // count per direction.
    Relay(const RelayOptions& options, int listenFd, int hostFd, const sockaddr_in& host)
        : toHost_(options.Faults, options.Blackouts, options.Seed),
          toClient_(options.Faults, options.Blackouts, options.Seed ^ 0x9e3779b9u),
          listenFd_(listenFd),
          hostFd_(hostFd),
          host_(host),
          start_(std::chrono::steady_clock::now()) {}

    void Run() {
        // One buffer is reused for every read; Accept copies the bytes it keeps, so the next read
        // may overwrite it.
        std::vector<uint8_t> buffer(DatagramBuffer);
        sigset_t waitMask;
        // Reads the current mask, in which main has blocked SIGTERM and SIGINT, and takes those
        // two out so that only ppoll lets them through.
        sigprocmask(SIG_SETMASK, nullptr, &waitMask);
        sigdelset(&waitMask, SIGTERM);
        sigdelset(&waitMask, SIGINT);
        while (!stopRequested) {
            // Releasing first means the wait below is computed from copies still queued, and one
            // that came due while reading goes out without another wait.
            Release();
            pollfd fds[2] = {{listenFd_, POLLIN, 0}, {hostFd_, POLLIN, 0}};
            timespec timeout{};
            // nullptr, when both queues are empty, makes ppoll wait with no timeout for a datagram
            // or a stop signal.
            const timespec* wait = WaitUntilNextDue(timeout);
            // The stop signals are blocked but while waiting here, so none slips in between the
            // check above and the wait.
            if (ppoll(fds, 2, wait, &waitMask) < 0) continue;
            // A pending error (a host not yet listening) is taken by the read, or the wait would
            // return at once for good.
            if (fds[0].revents & (POLLIN | POLLERR)) ReadFromClient(buffer);
            // Both sockets may be read in the same turn; neither loop runs past ReadsPerTurn, so
            // Release comes round again soon.
            if (fds[1].revents & (POLLIN | POLLERR)) ReadFromHost(buffer);
        }
    }

    // Two lines, to-host first, which main writes to stderr and to the stats file.
    std::string Counts() const {
        return CountsLine("to-host", toHost_.Counts()) + CountsLine("to-client", toClient_.Counts());
    }

private:
    // Fractional milliseconds since construction on the monotonic clock, the time FaultyDirection
    // works in; blackout starts are measured from here.
    double NowMs() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

    // Takes the earlier due time of the two queues and turns its distance from now into timeout; a
    // time already past clamps to zero, so ppoll returns at once. Example: 1234.5 ms left gives
    // tv_sec 1 and tv_nsec 234500000.
    const timespec* WaitUntilNextDue(timespec& timeout) const {
        std::optional<double> due = toHost_.NextDueMs();
        if (const auto other = toClient_.NextDueMs(); other && (!due || *other < *due)) due = other;
        if (!due) return nullptr;
        const double waitMs = std::max(0.0, *due - NowMs());
        timeout.tv_sec = static_cast<time_t>(waitMs / 1000);
        timeout.tv_nsec = static_cast<long>(std::fmod(waitMs, 1000.0) * 1e6);
        return &timeout;
    }

    // Up to ReadsPerTurn datagrams; recvfrom failing, as it does with nothing left on the
    // non-blocking socket or with a pending error, ends the turn.
    void ReadFromClient(std::vector<uint8_t>& buffer) {
        for (int i = 0; i < ReadsPerTurn; ++i) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t size = recvfrom(listenFd_, buffer.data(), buffer.size(), 0,
                                          reinterpret_cast<sockaddr*>(&from), &length);
            if (size < 0) return;
            // A sender address of another size or family is skipped, neither accepted nor counted.
            if (length != sizeof from || from.sin_family != AF_INET) continue;
            // Each accepted datagram moves the reply address, so if a client changes port, the
            // host's replies follow the newest one.
            client_ = from;
            hasClient_ = true;
            toHost_.Accept(NowMs(), {buffer.data(), static_cast<size_t>(size)});
        }
    }

    // The same loop as ReadFromClient, except that the sender must match host_ and nothing about
    // the client changes.
    void ReadFromHost(std::vector<uint8_t>& buffer) {
        for (int i = 0; i < ReadsPerTurn; ++i) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t size = recvfrom(hostFd_, buffer.data(), buffer.size(), 0,
                                          reinterpret_cast<sockaddr*>(&from), &length);
            if (size < 0) return;
            // Only the host speaks on this socket; anyone else is ignored.
            if (length != sizeof from || !SameAddress(from, host_)) continue;
            toClient_.Accept(NowMs(), {buffer.data(), static_cast<size_t>(size)});
        }
    }

    // One clock reading serves both queues, so each releases everything due by the same instant,
    // to-host first.
    void Release() {
        const double now = NowMs();
        while (auto bytes = toHost_.TakeDue(now)) Send(hostFd_, host_, *bytes, toHost_);
        while (auto bytes = toClient_.TakeDue(now)) Send(listenFd_, client_, *bytes, toClient_);
    }

    // A refused send (a full buffer, a peer not yet listening) loses that datagram, as a link would.
    void Send(int fd, const sockaddr_in& to, const std::vector<uint8_t>& bytes, FaultyDirection& direction) {
        // hasClient_ is tested first, so a client-bound copy released before any client has sent
        // has nowhere to go and counts as unsent without calling sendto; a send shorter than the
        // copy counts as unsent too.
        const bool sent = (&direction != &toClient_ || hasClient_) &&
                          sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                                 sizeof to) == static_cast<ssize_t>(bytes.size());
        if (!sent) direction.NoteUnsent();
    }

    FaultyDirection toHost_, toClient_;
    int listenFd_, hostFd_;
    sockaddr_in host_;
    // Zeroed until ReadFromClient sees a first datagram; hasClient_ records whether it holds a
    // real address.
    sockaddr_in client_{};
    bool hasClient_ = false;
    std::chrono::steady_clock::time_point start_;
};
}  // namespace

int main(int argc, char** argv) {
    // The whole command line is checked before anything is resolved or opened; any problem exits
    // with status 2.
    const auto parsed = ParseRelayOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* problem = std::get_if<std::string>(&parsed)) BadArguments(*problem);
    const RelayOptions& options = std::get<RelayOptions>(parsed);
    // Usage goes to stdout with status 0 here, while errors print it to stderr.
    if (options.Help) {
        std::fputs(Usage, stdout);
        return 0;
    }

    std::string problem;
    sockaddr_in listenAddress{}, hostAddress{}, anyLocal{};
    if (!Resolve(options.ListenHost, options.ListenPort, listenAddress, problem))
        BadArguments("--listen: cannot resolve \"" + options.ListenHost + "\": " + problem);
    if (!Resolve(options.ToHost, options.ToPort, hostAddress, problem))
        BadArguments("--to: cannot resolve \"" + options.ToHost + "\": " + problem);
    // Opened before the sockets, so an unwritable stats path fails with status 2 before the relay
    // prints its port.
    std::FILE* stats = nullptr;
    if (!options.StatsFile.empty() && !(stats = std::fopen(options.StatsFile.c_str(), "w")))
        BadArguments("--stats: cannot write \"" + options.StatsFile + "\": " + std::strerror(errno));

    const int listenFd = OpenSocket(
        listenAddress, "--listen " + options.ListenHost + ":" + std::to_string(options.ListenPort));
    // A zeroed address with only the family set means any local interface and port 0, so the
    // system picks the port the host's replies come back to.
    anyLocal.sin_family = AF_INET;
    const int hostFd = OpenSocket(anyLocal, "the socket towards --to");
    socklen_t length = sizeof listenAddress;
    // With port 0 for --listen, the real port is known only after bind, so it is read back and
    // printed; the flush puts it out at once even when stdout is a pipe.
    getsockname(listenFd, reinterpret_cast<sockaddr*>(&listenAddress), &length);
    std::printf("listening %d\n", ntohs(listenAddress.sin_port));
    std::fflush(stdout);

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // The signals are blocked before the handler is installed and stay blocked, so they are
    // delivered only inside Run's ppoll.
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    struct sigaction onStop {};
    onStop.sa_handler = RequestStop;
    sigaction(SIGTERM, &onStop, nullptr);
    sigaction(SIGINT, &onStop, nullptr);

    // Run returns only once a stop signal has set stopRequested.
    Relay relay(options, listenFd, hostFd, hostAddress);
    relay.Run();

    const std::string counts = relay.Counts();
    std::fputs(counts.c_str(), stderr);
    // A failed write or close of the stats file gives status 1, after the counts have already
    // reached stderr.
    if (stats && (std::fputs(counts.c_str(), stats) < 0 || std::fclose(stats) != 0)) {
        std::fprintf(stderr, "%s: --stats: cannot write \"%s\": %s\n", Name, options.StatsFile.c_str(),
                     std::strerror(errno));
        return 1;
    }
    close(listenFd);
    close(hostFd);
    return 0;
}
