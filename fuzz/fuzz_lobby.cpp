// Anything another player or the server can put in front of the game in the lobby: a stanza as the
// XMPP library parses it, read as a room presence, a match message, a ping's answer and the server's
// STUN and TURN services; the offer a challenge carries, the answer to WATCH with its offer and a
// spectator's answer to it; and a code typed on JOIN. Whatever is taken
// keeps to its limits.
#include <strophe.h>

#include <cstdlib>
#include <string>

#include "lobby/external_services.h"
#include "lobby/lobby_stanzas.h"
#include "lobby/private_code.h"
#include "lobby/watch_offer.h"
#include "net/traversal/connection_offer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace talvara::lobby;
    static xmpp_ctx_t* ctx = xmpp_ctx_new(nullptr, nullptr);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string room = "lobby@rooms.example.org";
    if (xmpp_stanza_t* stanza = xmpp_stanza_new_from_string(ctx, text.c_str())) {
        if (const std::optional<Presence> presence = ReadPresence(stanza, room)) {
            if (presence->Nick.empty() || presence->Nick.size() > MaxNickBytes) abort();
            if (presence->RoundTripMs && (*presence->RoundTripMs < 0 || *presence->RoundTripMs > MaxRoundTripMs))
                abort();
        }
        if (const std::optional<MatchMessage> match = ReadMatchMessage(stanza, room)) {
            if (match->Blob.size() > MaxBlobBytes || !IsPrintable(match->Blob) || match->Id.empty() ||
                match->Id.size() > MaxIdBytes)
                abort();
            std::string problem;
            if (!talvara::net::traversal::ParseOffer(match->Blob, problem) && problem.empty()) abort();
        }
        if (const std::optional<ExternalServices> services = ReadExternalServices(stanza, "example.org")) {
            for (const std::optional<ExternalService>& s : {services->Stun, services->Turn})
                if (s && (s->Host.empty() || s->Host.size() > MaxServiceHostBytes || s->Port == 0 ||
                          s->User.size() > MaxCredentialBytes || s->Password.size() > MaxCredentialBytes))
                    abort();
            if (services->Turn && (services->Turn->User.empty() || services->Turn->Password.empty())) abort();
        }
        IsPingReply(stanza, "ping-1");
        xmpp_stanza_release(stanza);
    }
    // A host's answer to WATCH, and the connection offer it carries across routers.
    if (const std::optional<Endpoint> endpoint = ChooseWatchEndpoint(text, {{0xc0a80114, 0xffffff00}})) {
        if (endpoint->Port == 0 || endpoint->Address.empty()) abort();
        std::string problem;
        if (!talvara::net::traversal::ParseOffer(endpoint->ConnectionOffer, problem) && problem.empty()) abort();
    }
    if (const std::optional<std::string> code = ReadPrivateCode(text))
        if (code->size() != CodeLength || ReadPrivateCode(*code) != code) abort();
    return 0;
}
