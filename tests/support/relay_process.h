#pragma once
// The UDP relay program and plain loopback sockets, for tests that put the real relay between two
// ends, or send datagrams of their own through it.
#include <netinet/in.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace talvara::testing {

// A UDP socket on loopback, on a port the system chooses.
class LoopbackSocket {
public:
    LoopbackSocket();
    ~LoopbackSocket();
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    int Port() const;
    void SendTo(int port, const std::vector<uint8_t>& bytes) const;
    // The next datagram within five seconds, and the port it came from.
    std::optional<std::pair<std::vector<uint8_t>, int>> Receive() const;

private:
    int fd_;
    sockaddr_in address_{};
};

// The relay binary, started with its stdout and stderr on pipes.
class RelayProcess {
public:
    explicit RelayProcess(std::vector<std::string> args);
    ~RelayProcess();
    RelayProcess(const RelayProcess&) = delete;
    RelayProcess& operator=(const RelayProcess&) = delete;
    // The first line on stdout, waiting at most five seconds.
    std::string FirstLine();
    // The port of the first line's "listening PORT", or 0.
    int ListeningPort();
    // Sends the signal and returns the exit status.
    int Stop(int signal);
    std::string Stderr() const;

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
};

}  // namespace talvara::testing
