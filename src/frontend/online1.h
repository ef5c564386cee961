#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "net/packets.h"
#include "net/traversal/ice_agent.h"
#include "net/traversal/offer_exchange.h"
#include "platform/forms.h"

namespace talvara {

// The STUN and TURN servers of the settings, those `offered` (by the lobby) standing in for them.
// Throws NetError naming a bad one.
net::traversal::IceServers ChosenIceServers(const net::traversal::IceServers& offered);

class Online1Screen : public platform::Screen {
public:
    Online1Screen();
    static Online1Screen& Get();

    void ResetControls() override;
    void Load() override;
    void Unload() override;
    void KeyDown(int code) override;
    void KeyPress(int character) override;
    void Paint(platform::Surface& frame) override;

    // From the command line too: false when the session could not even start (the screen then
    // shows why, and a command line's session ends the program with an error).
    bool StartHost(uint16_t port);
    bool StartJoin(const std::string& address, uint16_t port);
    // Across routers, through a connection offer and its answer in two files.
    bool StartOffered(bool host, const std::string& offerFile, const std::string& answerFile);
    // As a spectator of the match the host at `address` runs.
    bool StartWatch(const std::string& address, uint16_t port);
    // Across routers, the offer and answer carried by `exchange`; the servers `offered` (by the
    // lobby) stand in for those of the settings.
    bool StartTraversal(bool host, std::shared_ptr<net::traversal::OfferExchange> exchange,
                        const net::traversal::IceServers& offered);
    // As a spectator across routers, answering the offer the host made for it.
    bool StartWatchTraversal(std::shared_ptr<net::traversal::OfferExchange> exchange,
                             const net::traversal::IceServers& offered);
    // --fight with --host: the first fight's codes, started as soon as the other player is there.
    std::pair<std::string, std::string> AutoFight;

    platform::Timer NetTimer;
    // What the screen says: the lines under the title, and the problem in red.
    const std::array<platform::Label, 3>& InfoLines() const { return Lines; }
    const platform::Label& ProblemLine() const { return Problem; }

private:
    // Starts watching through `start`, which throws NetError when it cannot.
    bool BeginWatching(const std::function<void()>& start);
    enum class Step { Choose, Typing, Hosting, Joining, Session, Traversing, Watching };
    void Show(Step step);
    void Service();
    // Takes a copy: the problem may be the text of the connection it ends.
    void Fail(std::string problem);
    void HostFight(int slot1, int slot2);
    void StartFight(const net::SetupPacket& setup);
    // While calling, how long until the call gives up; once connected, the link's figures.
    void ShowProgress();
    // Until a path to the other player is found.
    void Traverse();
    // While watching: the host's fights, one after the other.
    void ServiceWatch();
    void TraceSpectators();

    Step step_ = Step::Choose;
    int choice_ = 0;
    std::string typed_;
    int64_t callStartMs_ = 0;
    // A fight of the session is on: it keeps the session going itself, and holds on to it.
    bool fighting_ = false;
    uint64_t spectatorsRefused_ = 0;  // by the host's connection, as last traced
    platform::PictureBox background_;
    platform::Label Title, Problem;
    std::array<platform::Label, 3> Choice;  // HOST, JOIN and, below them, LOBBY
    std::array<platform::Label, 3> Lines;
};

}  // namespace talvara
