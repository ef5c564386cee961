/*
 * Turns the argument list into RelayOptions in one pass, checking each value against its range as
 * it is read. Parser's helpers report through Fail, which keeps only the first message, and the
 * main loop stops as soon as one is recorded, so the result names the earliest fault. Every option
 * but --blackout may appear once, while blackouts accumulate in order. The result is either the
 * complete options or that one message, and both --listen and --to must have parsed.
 */
#include "relay_options.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>

namespace talvara::relay {

namespace {
// Upper bound for --delay, which keeps the value within the int of LinkFaults::DelayMs.
constexpr int64_t MaxDelayMs = 60'000;
// One day in milliseconds; it bounds blackout starts and lengths, so a start plus a length stays
// far inside int64_t.
constexpr int64_t MaxBlackoutMs = 24 * 3600 * 1000;

// Accepts the text only if from_chars consumes all of it: empty text, leading spaces, a leading
// plus, trailing characters or a value out of the type's range all give nullopt. For double,
// fractions and exponents such as "2.5" or "1e1" pass.
template <typename Number>
std::optional<Number> Whole(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

struct Parser {
    std::string problem;

    // Later failures never overwrite the first message; returning false lets callers write return
    // Fail(...).
    bool Fail(const std::string& message) {
        if (problem.empty()) problem = message;
        return false;
    }

    // Bounds are inclusive: with 0 and 60000, "60000" passes, while "60001" or "-1" fails with a
    // message naming the range.
    bool Integer(const std::string& option, const std::string& text, int64_t low, int64_t high,
                 int64_t& out) {
        const auto value = Whole<int64_t>(text);
        if (!value || *value < low || *value > high)
            return Fail(option + ": " + Quoted(text) + " is not a whole number from " + std::to_string(low) +
                        " to " + std::to_string(high));
        out = *value;
        return true;
    }

    // "nan" and "inf" parse as doubles, so isfinite refuses them before the range test; "12.5" is
    // a valid percentage.
    bool Percent(const std::string& option, const std::string& text, double& out) {
        const auto value = Whole<double>(text);
        if (!value || !std::isfinite(*value) || *value < 0 || *value > 100)
            return Fail(option + ": " + Quoted(text) + " is not a percentage from 0 to 100");
        out = *value;
        return true;
    }

    // HOST:PORT, or PORT alone where a host is optional.
    bool Address(const std::string& option, const std::string& text, bool hostOptional, int lowPort,
                 std::string& host, int& port) {
        // The last colon splits host from port: "localhost:9000" gives host "localhost" and port
        // text "9000". Without a colon the whole text is the port, and host keeps its earlier
        // value, the default for --listen.
        const size_t colon = text.rfind(':');
        std::string portText = text;
        if (colon != std::string::npos) {
            host = text.substr(0, colon);
            portText = text.substr(colon + 1);
        } else if (!hostOptional) {
            return Fail(option + ": " + Quoted(text) + " is not HOST:PORT");
        }
        // ":9000" names no host and is refused even where a host is optional.
        if (colon != std::string::npos && host.empty())
            return Fail(option + ": " + Quoted(text) + " has no host before the colon");
        const auto value = Whole<int>(portText);
        // lowPort is 0 for --listen, so the system may choose, and 1 for --to, which needs a real
        // destination.
        if (!value || *value < lowPort || *value > 65535)
            return Fail(option + ": " + Quoted(text) + " has no port from " + std::to_string(lowPort) +
                        " to 65535");
        port = *value;
        return true;
    }

    // Two forms: "@500:2000" opens a 2000 ms window at the arrival of the 500th datagram, and
    // "1500:300" a window from 1500 ms to 1800 ms after the start.
    bool Blackout(const std::string& option, const std::string& text, std::vector<relay::Blackout>& out) {
        const size_t colon = text.find(':');
        if (text.starts_with("@")) {
            // The count runs from just after "@" up to the colon, hence colon - 1 characters:
            // "@500:2000" gives "500". Without a colon the count is everything after "@", and the
            // missing length fails below.
            const auto count = Whole<int64_t>(text.substr(1, colon == std::string::npos ? colon : colon - 1));
            const auto length =
                colon == std::string::npos ? std::nullopt : Whole<int64_t>(text.substr(colon + 1));
            if (!count || !length || *count < 1 || *length < 1 || *length > MaxBlackoutMs)
                return Fail(option + ": " + Quoted(text) + " is not @DATAGRAMS:LENGTH_MS with a count from 1 and a length from 1 to " +
                            std::to_string(MaxBlackoutMs) + " ms");
            // StartMs stays 0 here; FaultyDirection sets it when the counted datagram arrives.
            out.push_back({0, *length, static_cast<uint64_t>(*count)});
            return true;
        }
        // Without a colon, substr takes the whole text as the start, and the missing length is
        // refused.
        const auto start = Whole<int64_t>(text.substr(0, colon));
        const auto length =
            colon == std::string::npos ? std::nullopt : Whole<int64_t>(text.substr(colon + 1));
        if (!start || !length)
            return Fail(option + ": " + Quoted(text) + " is not START_MS:LENGTH_MS in whole milliseconds");
        if (*start < 0 || *start > MaxBlackoutMs || *length < 1 || *length > MaxBlackoutMs)
            return Fail(option + ": " + Quoted(text) +
                        " needs a start from 0 and a length from 1, both up to " +
                        std::to_string(MaxBlackoutMs) + " ms");
        // AfterDatagrams left at 0 marks a window timed from the relay's start.
        out.push_back({*start, *length});
        return true;
    }
};
}  // namespace

std::variant<RelayOptions, std::string> ParseRelayOptions(const std::vector<std::string>& args) {
    RelayOptions options;
    Parser parser;
    // Options already given, so that repeats can be refused.
    std::set<std::string> seen;
    // Set only when the address parsed; after a bad address, the recorded problem is returned
    // first anyway.
    bool listen = false, to = false;
    // The loop stops at the first recorded problem, so no later option is examined.
    for (size_t i = 0; i < args.size() && parser.problem.empty(); ++i) {
        const std::string& option = args[i];
        // --help takes effect only if it is reached before any fault, and everything after it is
        // ignored, unknown options included.
        if (option == "--help" || option == "-h") {
            options.Help = true;
            return options;
        }
        const bool known = option == "--listen" || option == "--to" || option == "--delay" ||
                           option == "--jitter" || option == "--loss" || option == "--duplicate" ||
                           option == "--reorder" || option == "--seed" || option == "--blackout" ||
                           option == "--stats";
        if (!known) return "unknown option " + Quoted(option);
        // Every known option takes its value from the next argument, which is consumed just below.
        if (i + 1 >= args.size()) return option + " needs a value";
        // --blackout is exempt so that several windows may be given.
        if (option != "--blackout" && !seen.insert(option).second) return option + " is given twice";
        const std::string& value = args[++i];
        int64_t number = 0;
        if (option == "--listen") {
            listen = parser.Address(option, value, true, 0, options.ListenHost, options.ListenPort);
        } else if (option == "--to") {
            to = parser.Address(option, value, false, 1, options.ToHost, options.ToPort);
        } else if (option == "--delay") {
            // The range fits an int, so the narrowing cast keeps the value.
            if (parser.Integer(option, value, 0, MaxDelayMs, number)) options.Faults.DelayMs = int(number);
        } else if (option == "--jitter") {
            parser.Percent(option, value, options.Faults.JitterPercent);
        } else if (option == "--loss") {
            parser.Percent(option, value, options.Faults.LossPercent);
        } else if (option == "--duplicate") {
            parser.Percent(option, value, options.Faults.DuplicatePercent);
        } else if (option == "--reorder") {
            parser.Percent(option, value, options.Faults.ReorderPercent);
        } else if (option == "--seed") {
            // Anything from 0 to UINT32_MAX fits the generator's 32-bit seed.
            if (parser.Integer(option, value, 0, UINT32_MAX, number)) options.Seed = uint32_t(number);
        } else if (option == "--blackout") {
            parser.Blackout(option, value, options.Blackouts);
        } else if (value.empty()) {
            parser.Fail(option + ": the file name is empty");
        } else {
            options.StatsFile = value;
        }
    }
    // The problem is checked before the required options, so a bad value is reported rather than a
    // missing --listen.
    if (!parser.problem.empty()) return parser.problem;
    if (!listen) return std::string("--listen is required");
    if (!to) return std::string("--to is required");
    return options;
}

}  // namespace talvara::relay
