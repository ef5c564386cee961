/*
 * Writes and reads the one-line offer: a tag telling an offer from an answer, the ICE user and
 * password, then the candidates, with single spaces between words. Each candidate is five
 * comma-separated fields: kind letter, foundation, priority, address and port. FormatOffer stops
 * adding candidates once the count or byte limit would be passed. ParseOffer checks the size and
 * the tag first, then the credentials and the candidate count. It gives up on the first bad word
 * and sets `problem` to a sentence a player can read.
 */
#include "net/traversal/connection_offer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

namespace talvara::net::traversal {
namespace {

constexpr std::string_view OfferTag = "talvara-offer/1";
constexpr std::string_view AnswerTag = "talvara-answer/1";
// The position of each letter is the CandidateKind value, so the letters must stay in enum order:
// Host 'h', Mapped 'm', Reflexive 's', Relayed 'r'.
constexpr char Kinds[] = {'h', 'm', 's', 'r'};

// ICE's own alphabet for credentials and foundations (RFC 8445's ice-char).
bool IceText(std::string_view text, size_t least, size_t most) {
    // Both bounds are inclusive, so an empty text passes only when `least` is 0.
    return text.size() >= least && text.size() <= most && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
                      c == '/';
           });
}

bool NumericAddress(const std::string& text) {
    unsigned char bytes[16];
    return inet_pton(AF_INET, text.c_str(), bytes) == 1 || inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    // Ten digits are enough for the largest uint32_t, 4294967295. from_chars fails on a value too
    // big for Number, such as "70000" for a uint16_t port. Requiring `end` to reach the last
    // character rejects trailing text such as "80x".
    if (text.empty() || text.size() > 10) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Empty parts are kept: "a  b" gives "a", "", "b", and an empty text gives one empty part. So
    // the result is never empty, and ParseOffer may read words[0] without a check.
    for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string FormatCandidate(const Candidate& c) {
    return std::string(1, Kinds[static_cast<int>(c.Kind)]) + "," + c.Foundation + "," + std::to_string(c.Priority) +
           "," + c.Address + "," + std::to_string(c.Port);
}

std::optional<Candidate> ParseCandidate(std::string_view text) {
    const std::vector<std::string_view> fields = Split(text, ',');
    // The single-character check on the kind field lets fields[0][0] be read safely below.
    if (fields.size() != 5 || fields[0].size() != 1) return std::nullopt;
    Candidate c;
    const char* kind = std::find(std::begin(Kinds), std::end(Kinds), fields[0][0]);
    if (kind == std::end(Kinds)) return std::nullopt;
    c.Kind = static_cast<CandidateKind>(kind - Kinds);
    c.Foundation = fields[1];
    c.Address = fields[3];
    // 45 characters is the longest textual IPv6 address. Port 0 cannot be reached, so it is
    // refused.
    if (!IceText(c.Foundation, 1, 32) || !ParseNumber(fields[2], c.Priority) || c.Address.size() > 45 ||
        !NumericAddress(c.Address) || !ParseNumber(fields[4], c.Port) || c.Port == 0)
        return std::nullopt;
    return c;
}

}  // namespace

const char* KindName(CandidateKind kind) {
    static const char* const names[] = {"host", "mapped", "reflexive", "relayed"};
    // Indexed by the enum, in the same order as Kinds.
    return names[static_cast<int>(kind)];
}

std::string FormatOffer(const ConnectionOffer& offer) {
    std::string line = std::string(offer.Answer ? AnswerTag : OfferTag) + " " + offer.User + " " + offer.Password;
    size_t count = 0;
    for (const Candidate& c : offer.Candidates) {
        const std::string word = " " + FormatCandidate(c);
        // The first candidate that does not fit ends the list; later, shorter ones are not tried,
        // so the line keeps a prefix of the candidates in the order given.
        if (count == OfferMaxCandidates || line.size() + word.size() > OfferMaxBytes) break;
        line += word;
        ++count;
    }
    return line;
}

std::optional<ConnectionOffer> ParseOffer(std::string_view text, std::string& problem) {
    // A file may end its line.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (text.size() > OfferMaxBytes) {
        problem = "longer than " + std::to_string(OfferMaxBytes) + " bytes";
        return std::nullopt;
    }
    const std::vector<std::string_view> words = Split(text, ' ');
    ConnectionOffer offer;
    if (words[0] != OfferTag && words[0] != AnswerTag) {
        problem = "not a connection offer of this game";
        return std::nullopt;
    }
    offer.Answer = words[0] == AnswerTag;
    // Four words are required, so an offer with no candidate fails here. User is 4 to 256
    // characters and password 22 to 256, the ICE limits.
    if (words.size() < 4 || !IceText(words[1], 4, 256) || !IceText(words[2], 22, 256)) {
        problem = "no credentials or no address";
        return std::nullopt;
    }
    // Safe from underflow because at least four words are known. The count is checked before any
    // candidate is parsed.
    if (words.size() - 3 > OfferMaxCandidates) {
        problem = "more than " + std::to_string(OfferMaxCandidates) + " addresses";
        return std::nullopt;
    }
    offer.User = words[1];
    offer.Password = words[2];
    for (size_t i = 3; i < words.size(); ++i) {
        std::optional<Candidate> c = ParseCandidate(words[i]);
        if (!c) {
            // Candidates are numbered from 1 for the player: word 3 is address 1.
            problem = "address " + std::to_string(i - 2) + " is unreadable";
            return std::nullopt;
        }
        offer.Candidates.push_back(std::move(*c));
    }
    return offer;
}

}  // namespace talvara::net::traversal
