#pragma once
// Whether this build can reach another player's machine at all: the desktop's has the UDP
// transport (enet_transport.cpp); a browser's has none (its stand-in says so).
namespace talvara::net {
bool OnlinePlayAvailable();
}
