#pragma once
// A transport that hands on the datagrams a fuzz input holds, and sends nowhere.
#include <deque>

#include "net/transport.h"

class DatagramFeed final : public talvara::net::Transport {
public:
    void Send(std::span<const uint8_t>) override {}
    std::optional<std::vector<uint8_t>> Receive() override {
        if (queue.empty()) return std::nullopt;
        std::vector<uint8_t> next = std::move(queue.front());
        queue.pop_front();
        return next;
    }
    std::deque<std::vector<uint8_t>> queue;
};
