#pragma once
// The STUN and TURN servers a lobby hands its players (XEP-0215 external services): the TURN
// server with time-limited credentials, so that none are ever built into the game. The answer
// comes from the lobby's server and is checked as anything else from outside.
#include <cstdint>
#include <optional>
#include <string>

typedef struct _xmpp_stanza_t xmpp_stanza_t;
typedef struct _xmpp_ctx_t xmpp_ctx_t;

namespace talvara::lobby {

inline constexpr const char* ExternalServicesNamespace = "urn:xmpp:extdisco:2";
inline constexpr size_t MaxServiceHostBytes = 253;
inline constexpr size_t MaxCredentialBytes = 256;

struct ExternalService {
    std::string Host;  // a name or numbers
    uint16_t Port = 3478;
    std::string User, Password;  // TURN's; none for STUN
};

struct ExternalServices {
    std::optional<ExternalService> Stun, Turn;
};

// The first usable UDP STUN and TURN services of a services answer from `server`; nothing when
// the stanza is not one (an error answer among them: the server offers none).
std::optional<ExternalServices> ReadExternalServices(xmpp_stanza_t* stanza, const std::string& server);
// The request, which the caller sends and then releases.
xmpp_stanza_t* MakeServicesRequest(xmpp_ctx_t* ctx, const std::string& server, const std::string& id);

}  // namespace talvara::lobby
