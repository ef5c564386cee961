/*
 * Gives the default fight mode's set-up, seating and script handling, and picks the mode a request
 * runs in.
 */
#include "fight/fight_mode.h"

#include "media/fight_assets.h"
#include "net/online_session.h"
#include "platform/script.h"

namespace talvara {

void FightMode::SetUp(FightState& fight, const FightRequest& request) {
    fight.OpponentLevel = OpponentLevelFor(request.Player2Fighter, request.Player2Device, request.LevelBonus);
    fight.Player1Device = FightDevice(request.Player1Device);
    fight.Player2Device = FightDevice(request.Player2Device);
}

std::vector<SideSeat> FightMode::Seats(const FightState& fight, const FightRequest&) const {
    // Key set N drives side N by the device the fight state records for it.
    return {{1, 1, PlayerDeviceOf(fight.Player1Device)}, {2, 2, PlayerDeviceOf(fight.Player2Device)}};
}

bool FightMode::Command(const std::string& words, int line, FightState&) {
    // The default accepts no script command; each one fails, naming its line.
    throw platform::UsageError("script line " + std::to_string(line) + ": " + words + ": needs --training");
}

std::unique_ptr<FightMode> PickFightMode(const FightRequest& request) {
    // An online request whose session is no longer active falls through to an offline fight.
    if (request.Kind == FightKind::Online && request.Online && net::OnlineSession::Get().Active())
        return OnlineMode(request);
    if (request.Kind == FightKind::Watch && request.Online) return WatchMode(request);
    if (request.Kind == FightKind::Training) return TrainingMode(request.Own);
    return OfflineMode();
}

}  // namespace talvara
