/*
 * Exercises the relay's one-way fault model, its command-line parser and the relay program itself.
 * FaultyDirection takes numbered datagrams through Accept at given times and gives them back
 * through TakeDue. Drive steps a 1 ms clock, so every release time is a whole millisecond, and
 * Inversions measures how far arrival order departs from sending order. Seeds are fixed, so rates
 * and timings are checked against exact or near values. ParseRelayOptions returns either options
 * or an error string, and RelayProcess runs the real relay between two loopback sockets.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "link_faults.h"
#include "relay_options.h"
#include "support/game_run.h"
#include "support/relay_process.h"

using namespace talvara::relay;
using talvara::testing::LoopbackSocket;
using talvara::testing::RelayProcess;

namespace {
struct Arrival {
    double AtMs;
    uint32_t Number;  // the datagram's own number, its first four bytes
};

// Stamps n into the first four bytes in host byte order and pads with 0xAB up to size, never below
// four bytes. Any arrival can then be identified by reading its number back.
std::vector<uint8_t> Numbered(uint32_t n, size_t size = 4) {
    std::vector<uint8_t> bytes(std::max<size_t>(size, 4), 0xAB);
    std::memcpy(bytes.data(), &n, 4);
    return bytes;
}

// Sends `count` numbered datagrams, one every `everyMs`, and steps the clock by a millisecond at a
// time, taking what is due; returns every arrival in order.
std::vector<Arrival> Drive(FaultyDirection& link, int count, double everyMs) {
    std::vector<Arrival> arrivals;
    int sent = 0;
    // Keeps stepping after the last send while NextDueMs reports anything queued, so held-back and
    // delayed copies are all collected.
    for (double now = 0; sent < count || link.NextDueMs(); now += 1) {
        // Accepts every datagram whose send time sent*everyMs has come. With everyMs 0.5, two go
        // in per millisecond, each at its exact fractional time.
        for (; sent < count && sent * everyMs <= now; ++sent) link.Accept(sent * everyMs, Numbered(sent));
        // Drains everything due at this step, so several arrivals can share one millisecond.
        while (auto bytes = link.TakeDue(now)) {
            uint32_t n;
            std::memcpy(&n, bytes->data(), 4);
            arrivals.push_back({now, n});
        }
    }
    return arrivals;
}

// Counts adjacent pairs that arrive in falling number order: arrivals 0, 2, 1, 3 give one.
int Inversions(const std::vector<Arrival>& arrivals) {
    int inversions = 0;
    for (size_t i = 1; i < arrivals.size(); ++i) inversions += arrivals[i].Number < arrivals[i - 1].Number;
    return inversions;
}
}  // namespace

TEST(NetRelayLink, DelayIsKeptAndJitterStaysWithinItsShare) {
    // With no jitter the delay is exact: datagram 3, sent at 15 ms, must arrive at 95.
    FaultyDirection steady({.DelayMs = 80}, {}, 7);
    const auto arrivals = Drive(steady, 50, 5);
    ASSERT_EQ(arrivals.size(), 50u);
    for (const Arrival& a : arrivals) EXPECT_EQ(a.AtMs, a.Number * 5 + 80) << "datagram " << a.Number;
    EXPECT_EQ(Inversions(arrivals), 0);

    // Half of the 100 ms delay either way gives 50 to 150 ms, and 151 once the whole-millisecond
    // release is allowed for. The last two checks require both ends of that range to be nearly
    // reached over 2000 datagrams.
    FaultyDirection jittery({.DelayMs = 100, .JitterPercent = 50}, {}, 7);
    // Released on a 1 ms clock: a copy due at 140.3 leaves at 141.
    std::vector<double> delays;
    for (const Arrival& a : Drive(jittery, 2000, 3)) delays.push_back(a.AtMs - a.Number * 3);
    ASSERT_EQ(delays.size(), 2000u);
    const auto [low, high] = std::minmax_element(delays.begin(), delays.end());
    EXPECT_GE(*low, 50);
    EXPECT_LE(*high, 151);
    EXPECT_LT(*low, 55) << "the jitter never reaches down";
    EXPECT_GT(*high, 145) << "the jitter never reaches up";
}

// Over many datagrams with a fixed seed, each fault comes near its setting, and every datagram is
// accounted for.
TEST(NetRelayLink, FaultRatesComeNearTheirSettings) {
    struct Case {
        double Loss, Duplicate, Reorder;
    };
    // Loss, duplicate and reorder settings are in percent. The 100% loss case checks that nothing
    // gets through and that no copy or reorder is counted.
    const Case cases[] = {{0, 0, 0}, {1, 0, 5}, {5, 20, 0}, {20, 1, 20}, {100, 0, 0}};
    constexpr int Count = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE("loss " + std::to_string(c.Loss) + " duplicate " + std::to_string(c.Duplicate) +
                     " reorder " + std::to_string(c.Reorder));
        FaultyDirection link({.DelayMs = 30,
                              .LossPercent = c.Loss,
                              .DuplicatePercent = c.Duplicate,
                              .ReorderPercent = c.Reorder},
                             {}, 11);
        // At 0.5 ms spacing all 20000 datagrams go out within 10 s.
        const auto arrivals = Drive(link, Count, 0.5);
        const DirectionCounts& n = link.Counts();
        // Rates after loss are measured against the datagrams that survived it, floored at 1 so
        // full loss does not divide by zero. Duplication is a share of those survivors, and
        // reordering a share of the survivors plus their copies.
        const double kept = std::max(1.0, Count - double(n.Dropped));
        EXPECT_NEAR(100.0 * n.Dropped / Count, c.Loss, 0.5);
        EXPECT_NEAR(100.0 * n.Duplicated / kept, c.Duplicate, c.Loss == 100 ? 0 : 1);
        EXPECT_NEAR(100.0 * n.Reordered / (kept + n.Duplicated), c.Reorder, c.Loss == 100 ? 0 : 1);
        EXPECT_EQ(n.Forwarded, arrivals.size());
        // Every accepted datagram and every extra copy ends either dropped or forwarded. At 5%
        // loss and 20% duplication, about 1000 drop, about 3800 copies are made of the 19000 kept,
        // and about 22800 are forwarded.
        EXPECT_EQ(n.Dropped + n.Forwarded, Count + n.Duplicated);
    }
}

TEST(NetRelayLink, EveryDuplicatedDatagramArrivesTwiceWhole) {
    // Datagram 9 goes in at 0 ms and 10 at 1 ms, due at 30 and 31. With every datagram duplicated,
    // taking at 30 must give two whole 1200-byte copies of 9 and nothing of 10.
    FaultyDirection link({.DelayMs = 30, .DuplicatePercent = 100}, {}, 3);
    const std::vector<uint8_t> datagram = Numbered(9, 1200);
    link.Accept(0, datagram);
    link.Accept(1, Numbered(10));
    std::map<uint32_t, int> seen;
    while (auto bytes = link.TakeDue(30)) {
        uint32_t n;
        std::memcpy(&n, bytes->data(), 4);
        ++seen[n];
        if (n == 9) {
            EXPECT_EQ(*bytes, datagram);
        }
    }
    EXPECT_EQ(seen[9], 2);
    EXPECT_EQ(seen[10], 0) << "released before its time";
    EXPECT_EQ(link.TakeDue(31), Numbered(10));
    EXPECT_EQ(link.TakeDue(31), Numbered(10));
    // After both copies of 10 the queue is empty, even far in the future.
    EXPECT_FALSE(link.TakeDue(1e9));
    EXPECT_EQ(link.Counts().Duplicated, 2u);
}

// A held-back datagram comes an extra delay late, so the ones sent after it overtake it; at no
// delay it still waits a little.
TEST(NetRelayLink, ReorderingLetsLaterDatagramsOvertake) {
    for (int delayMs : {0, 30, 150}) {
        SCOPED_TRACE("delay " + std::to_string(delayMs));
        // About 100 of the 500 datagrams are held back at 20%, hence the demand for more than 50
        // inversions.
        FaultyDirection link({.DelayMs = delayMs, .ReorderPercent = 20}, {}, 5);
        const auto arrivals = Drive(link, 500, 2);
        ASSERT_EQ(arrivals.size(), 500u);
        EXPECT_GT(Inversions(arrivals), 50);
        // The extra hold is the delay itself but at least MinHoldBackMs. At 150 ms a held datagram
        // arrives 300 ms after sending; at 0 ms it arrives MinHoldBackMs after.
        const double holdMs = std::max<double>(delayMs, FaultyDirection::MinHoldBackMs);
        int held = 0;
        for (const Arrival& a : arrivals) {
            const double late = a.AtMs - a.Number * 2;
            // Each arrival is either on time or late by exactly the hold, none in between, and the
            // number held must equal Reordered.
            if (late == delayMs + holdMs)
                ++held;
            else
                EXPECT_EQ(late, delayMs) << "datagram " << a.Number;
        }
        EXPECT_EQ(held, int(link.Counts().Reordered));
    }
}

TEST(NetRelayLink, BlackoutsDropExactlyTheirWindows) {
    // Windows are start and length in ms, judged by send time rather than arrival. {100, 200}
    // drops sends from 100 through 299 and {350, 1} drops only the one sent at 350, 201 in all,
    // though each would have arrived 40 ms later.
    FaultyDirection link({.DelayMs = 40}, {{100, 200}, {350, 1}}, 1);
    const auto arrivals = Drive(link, 500, 1);
    std::vector<bool> arrived(500);
    for (const Arrival& a : arrivals) arrived[a.Number] = true;
    for (int sentAt = 0; sentAt < 500; ++sentAt) {
        const bool dark = (sentAt >= 100 && sentAt < 300) || sentAt == 350;
        EXPECT_EQ(arrived[sentAt], !dark) << "sent at " << sentAt << " ms";
    }
    EXPECT_EQ(link.Counts().Dropped, 201u);
}

// A window that opens at the 100th datagram, whenever that comes: one a millisecond from 1000 ms on.
TEST(NetRelayLink, ACountedBlackoutOpensAtItsDatagram) {
    // With no delay each Accept is decided at once. The window waits for the 100th datagram, i =
    // 100 at 1099 ms. Its 50 ms then take i = 100 through 149, one per millisecond.
    FaultyDirection link({}, {{0, 50, 100}}, 1);
    std::vector<int> dropped;
    for (int i = 1; i <= 300; ++i) {
        const uint64_t before = link.Counts().Dropped;
        link.Accept(999.0 + i, std::vector<uint8_t>{1});
        if (link.Counts().Dropped > before) dropped.push_back(i);
    }
    ASSERT_EQ(dropped.size(), 50u);
    EXPECT_EQ(dropped.front(), 100);
    EXPECT_EQ(dropped.back(), 149);
}

// The same seed gives the same run; a blackout or another fault's setting leaves the other
// decisions of a seeded run as they were.
TEST(NetRelayLink, ASeedRepeatsItsDecisions) {
    const LinkFaults faults{.DelayMs = 50, .JitterPercent = 30, .LossPercent = 10, .ReorderPercent = 10};
    // Maps each arrived number to its arrival time, so runs can be compared datagram by datagram.
    auto run = [&](const LinkFaults& f, std::vector<Blackout> blackouts, uint32_t seed) {
        FaultyDirection link(f, std::move(blackouts), seed);
        std::map<uint32_t, double> at;
        for (const Arrival& a : Drive(link, 1000, 4)) at[a.Number] = a.AtMs;
        return at;
    };
    const auto first = run(faults, {}, 42);
    EXPECT_EQ(run(faults, {}, 42), first);
    // A neighbouring seed must give a different run.
    EXPECT_NE(run(faults, {}, 43), first);

    // The window from 1000 ms for 500 ms, at one send per 4 ms, covers numbers 250 to 374.
    // Removing just those from the first run must give the blacked-out run, so the window moves no
    // other datagram's timing.
    auto blackedOut = run(faults, {{1000, 500}}, 42);
    auto expected = first;
    std::erase_if(expected, [](const auto& entry) { return entry.first >= 250 && entry.first < 375; });
    EXPECT_EQ(blackedOut, expected);

    // With loss off, every datagram that survived the lossy run must arrive at the same time, so
    // loss decisions do not shift the jitter or reorder outcomes of the others.
    LinkFaults noLoss = faults;
    noLoss.LossPercent = 0;
    const auto lossless = run(noLoss, {}, 42);
    for (const auto& [number, atMs] : first) EXPECT_EQ(lossless.at(number), atMs) << "datagram " << number;
}

// A flood of the largest datagrams is stored only up to the queue's limit; the rest is dropped.
TEST(NetRelayLink, AFloodIsDroppedBeyondTheQueuesLimit) {
    // A 1000 ms delay keeps everything queued while 2000 datagrams of 64 KiB, about 131 MB, are
    // offered at time 0.
    FaultyDirection link({.DelayMs = 1000, .DuplicatePercent = 50}, {}, 2);
    const std::vector<uint8_t> largest(65536, 0x5A);
    constexpr int Count = 2000;
    for (int i = 0; i < Count; ++i) link.Accept(0, largest);
    // An empty datagram after the flood is the 2001st offer.
    link.Accept(0, {});
    EXPECT_GT(link.Counts().Dropped, 0u);
    uint64_t released = 0;
    size_t bytes = 0;
    while (auto datagram = link.TakeDue(1000)) {
        ++released;
        bytes += datagram->size();
    }
    EXPECT_LE(bytes, FaultyDirection::MaxQueuedBytes);
    // The queue must fill to within two of the largest datagrams of its limit, not stop far short
    // of it.
    EXPECT_GT(bytes, FaultyDirection::MaxQueuedBytes - 2 * largest.size());
    // The same accounting as before: offers plus copies equal releases plus drops.
    EXPECT_EQ(released + link.Counts().Dropped, Count + 1 + link.Counts().Duplicated);
}

TEST(NetRelayOptions, AFullCommandLineIsRead) {
    // "--listen 0" gives only a port, with the host defaulting to 127.0.0.1. The seed is the
    // largest 32-bit value. Blackouts come as START:LENGTH or @DATAGRAMS:LENGTH, and may repeat.
    const auto parsed = ParseRelayOptions(
        {"--listen", "0",          "--to",       "localhost:7600", "--delay",    "80",        "--jitter",
         "50",       "--loss",     "0.5",        "--duplicate",    "1",          "--reorder", "5",
         "--seed",   "4294967295", "--blackout", "1000:250",       "--blackout", "0:1",       "--blackout",
         "@120:5000", "--stats",   "s.txt"});
    ASSERT_TRUE(std::holds_alternative<RelayOptions>(parsed)) << std::get<std::string>(parsed);
    const RelayOptions& o = std::get<RelayOptions>(parsed);
    EXPECT_EQ(o.ListenHost, "127.0.0.1");
    EXPECT_EQ(o.ListenPort, 0);
    EXPECT_EQ(o.ToHost, "localhost");
    EXPECT_EQ(o.ToPort, 7600);
    EXPECT_EQ(o.Faults.DelayMs, 80);
    EXPECT_EQ(o.Faults.JitterPercent, 50);
    EXPECT_EQ(o.Faults.LossPercent, 0.5);
    EXPECT_EQ(o.Faults.DuplicatePercent, 1);
    EXPECT_EQ(o.Faults.ReorderPercent, 5);
    EXPECT_EQ(o.Seed, 4294967295u);
    ASSERT_EQ(o.Blackouts.size(), 3u);
    EXPECT_EQ(o.Blackouts[0].StartMs, 1000);
    EXPECT_EQ(o.Blackouts[0].LengthMs, 250);
    EXPECT_EQ(o.Blackouts[2].AfterDatagrams, 120u);
    EXPECT_EQ(o.Blackouts[2].LengthMs, 5000);
    EXPECT_EQ(o.StatsFile, "s.txt");

    // A listen value of HOST:PORT sets both parts.
    const auto hosted = ParseRelayOptions({"--to", "127.0.0.1:1", "--listen", "0.0.0.0:7601"});
    ASSERT_TRUE(std::holds_alternative<RelayOptions>(hosted));
    EXPECT_EQ(std::get<RelayOptions>(hosted).ListenHost, "0.0.0.0");
    EXPECT_EQ(std::get<RelayOptions>(hosted).ListenPort, 7601);
}

TEST(NetRelayOptions, BadArgumentsAreNamedWithTheirValue) {
    struct Case {
        std::vector<std::string> Extra;
        std::string Message;
    };
    const Case cases[] = {
        {{"--delay", "-1"}, "--delay: \"-1\" is not a whole number from 0 to 60000"},
        {{"--delay", "80ms"}, "--delay: \"80ms\" is not a whole number from 0 to 60000"},
        {{"--loss", "101"}, "--loss: \"101\" is not a percentage from 0 to 100"},
        {{"--jitter", "nan"}, "--jitter: \"nan\" is not a percentage from 0 to 100"},
        {{"--reorder", ""}, "--reorder: \"\" is not a percentage from 0 to 100"},
        {{"--seed", "4294967296"}, "--seed: \"4294967296\" is not a whole number from 0 to 4294967295"},
        {{"--blackout", "100"}, "--blackout: \"100\" is not START_MS:LENGTH_MS in whole milliseconds"},
        {{"--blackout", "100:0"}, "--blackout: \"100:0\" needs a start from 0 and a length from 1"},
        {{"--blackout", "@0:100"}, "--blackout: \"@0:100\" is not @DATAGRAMS:LENGTH_MS"},
        {{"--blackout", "@5"}, "--blackout: \"@5\" is not @DATAGRAMS:LENGTH_MS"},
        {{"--stats", ""}, "--stats: the file name is empty"},
        {{"--duplicate"}, "--duplicate needs a value"},
        {{"--delay", "1", "--delay", "2"}, "--delay is given twice"},
        {{"--lag", "5"}, "unknown option \"--lag\""},
    };
    // Each bad value is appended to a valid base, so only it can fail. rfind(message, 0) == 0
    // checks that the error starts with the message, leaving room for more text after it.
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--listen", "0", "--to", "localhost:7600"};
        args.insert(args.end(), c.Extra.begin(), c.Extra.end());
        const auto parsed = ParseRelayOptions(args);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.Message;
        EXPECT_EQ(std::get<std::string>(parsed).rfind(c.Message, 0), 0u) << std::get<std::string>(parsed);
    }
    // Errors about the addresses themselves must match exactly, with nothing after them.
    const std::pair<std::vector<std::string>, std::string> addresses[] = {
        {{"--listen", "0"}, "--to is required"},
        {{"--to", "localhost:7600"}, "--listen is required"},
        {{"--listen", "0", "--to", "localhost"}, "--to: \"localhost\" is not HOST:PORT"},
        {{"--listen", "0", "--to", "localhost:0"}, "--to: \"localhost:0\" has no port from 1 to 65535"},
        {{"--listen", "65536", "--to", "h:1"}, "--listen: \"65536\" has no port from 0 to 65535"},
        {{"--listen", ":5", "--to", "h:1"}, "--listen: \":5\" has no host before the colon"},
    };
    for (const auto& [args, message] : addresses) {
        const auto parsed = ParseRelayOptions(args);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << message;
        EXPECT_EQ(std::get<std::string>(parsed), message);
    }
}

namespace {
// Milliseconds of steady-clock time since start, with fractions kept.
double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

// The real relay between two sockets: both ways, the delay applied, the largest datagram whole, and
// its counts written on a stop.
TEST(NetRelayProcess, ForwardsBothWaysWithTheDelayAndReportsItsCounts) {
    talvara::testing::TempDir dir;
    LoopbackSocket host, client;
    // Port 0 lets the relay pick its own; the relay reports it on a first line "listening N".
    RelayProcess relay({"--listen", "0", "--to", "127.0.0.1:" + std::to_string(host.Port()), "--delay", "60",
                        "--stats", dir.File("stats.txt")});
    const std::string first = relay.FirstLine();
    int port = 0;
    ASSERT_EQ(std::sscanf(first.c_str(), "listening %d", &port), 1) << first;
    ASSERT_GT(port, 0);

    // 65507 is the largest UDP payload over IPv4, and the i*7 pattern makes any reordering or
    // truncation of bytes show.
    std::vector<uint8_t> largest(65507);
    for (size_t i = 0; i < largest.size(); ++i) largest[i] = uint8_t(i * 7);
    auto start = std::chrono::steady_clock::now();
    client.SendTo(port, largest);
    const auto atHost = host.Receive();
    ASSERT_TRUE(atHost) << "nothing reached the host";
    EXPECT_GE(MsSince(start), 60);
    EXPECT_EQ(atHost->first, largest);

    start = std::chrono::steady_clock::now();
    // The reply goes to the address the host saw, the relay's outgoing side. It must reach the
    // client from the relay's listening port.
    host.SendTo(atHost->second, {'o', 'k'});
    const auto atClient = client.Receive();
    ASSERT_TRUE(atClient) << "nothing came back to the client";
    EXPECT_GE(MsSince(start), 60);
    EXPECT_EQ(atClient->first, (std::vector<uint8_t>{'o', 'k'}));
    EXPECT_EQ(atClient->second, port) << "the reply came from elsewhere than the relay's port";

    // SIGTERM must end the relay with status 0, and the same per-direction counts must go to
    // stderr and to the stats file.
    const int status = relay.Stop(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string expected =
        "to-host forwarded=1 dropped=0 duplicated=0 reordered=0 unsent=0\n"
        "to-client forwarded=1 dropped=0 duplicated=0 reordered=0 unsent=0\n";
    EXPECT_EQ(relay.Stderr(), expected);
    std::ifstream stats(dir.File("stats.txt"));
    std::stringstream text;
    text << stats.rdbuf();
    EXPECT_EQ(text.str(), expected);
}

TEST(NetRelayProcess, ABadArgumentEndsWithCodeTwoNamingItsValue) {
    // A loss of 150% is outside 0 to 100, so the relay stops before printing a listening line and
    // exits with 2.
    RelayProcess relay({"--listen", "0", "--to", "127.0.0.1:9", "--loss", "150"});
    EXPECT_EQ(relay.FirstLine(), "");
    const int status = relay.Stop(0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(relay.Stderr().find("--loss: \"150\" is not a percentage"), std::string::npos);
}
