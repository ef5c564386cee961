/*
 * POSIX helpers for relay tests. LoopbackSocket is a UDP socket bound on the loopback address,
 * with a port the test reads back. RelayProcess spawns the relay binary with its stdout and stderr
 * on pipes. Tests read the relay's first line for its port, send datagrams through it, and stop it
 * with a signal before draining stderr.
 */
#include "support/relay_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

namespace talvara::testing {

LoopbackSocket::LoopbackSocket() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    address_.sin_family = AF_INET;
    address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port zero, left in place by the zeroed address_, lets the system pick the port; getsockname
    // then reads the chosen port back.
    bind(fd_, reinterpret_cast<sockaddr*>(&address_), sizeof address_);
    socklen_t length = sizeof address_;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &length);
}

LoopbackSocket::~LoopbackSocket() {
    close(fd_);
}

int LoopbackSocket::Port() const {
    return ntohs(address_.sin_port);
}

void LoopbackSocket::SendTo(int port, const std::vector<uint8_t>& bytes) const {
    sockaddr_in to = address_;
    to.sin_port = htons(uint16_t(port));
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

std::optional<std::pair<std::vector<uint8_t>, int>> LoopbackSocket::Receive() const {
    pollfd fd{fd_, POLLIN, 0};
    if (poll(&fd, 1, 5000) != 1) return std::nullopt;
    // 65536 bytes holds any UDP datagram; the vector is then trimmed to the received size.
    std::vector<uint8_t> bytes(65536);
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t size = recvfrom(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (size < 0) return std::nullopt;
    bytes.resize(size_t(size));
    return std::make_pair(bytes, int(ntohs(from.sin_port)));
}

RelayProcess::RelayProcess(std::vector<std::string> args) {
    args.insert(args.begin(), TALVARA_NET_RELAY_EXE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 in the child leaves descriptors 1 and 2 without close-on-exec, so only these copies of
    // the pipes reach the relay.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write ends, so its reads see end of file once the relay closes its own.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
}

RelayProcess::~RelayProcess() {
    if (pid_ > 0) Stop(SIGKILL);
    close(out_);
    close(err_);
}

std::string RelayProcess::FirstLine() {
    std::string line;
    char c;
    pollfd fd{out_, POLLIN, 0};
    while (poll(&fd, 1, 5000) == 1 && read(out_, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

int RelayProcess::ListeningPort() {
    int port = 0;
    return std::sscanf(FirstLine().c_str(), "listening %d", &port) == 1 ? port : 0;
}

int RelayProcess::Stop(int signal) {
    kill(pid_, signal);
    int status = -1;
    waitpid(pid_, &status, 0);
    // Cleared so the destructor does not signal and wait a second time.
    pid_ = -1;
    return status;
}

std::string RelayProcess::Stderr() const {
    std::string text;
    char buffer[4096];
    // Reads to end of file, which blocks until the relay has closed its stderr, so call it after
    // Stop.
    for (ssize_t n; (n = read(err_, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    return text;
}

}  // namespace talvara::testing
