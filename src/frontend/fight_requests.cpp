/*
 * Builds a fight request from the menu's game settings, the user's own settings and the run-wide
 * fight choices, and opens the fight screen with it. OpenFight serves offline, training and online
 * fights. OpenWatchedFight builds the same request, then takes its fighters from the host's setup
 * packet and marks it as watched.
 */
#include "frontend/fight_requests.h"

#include <utility>

#include "fight/form1.h"
#include "frontend/module1.h"
#include "frontend/own_settings.h"

namespace talvara {

// A function-local static, so there is one FightChoices for the whole run, created on first use.
FightChoices& RunFightChoices() {
    static FightChoices choices;
    return choices;
}

namespace {
FightRequest RequestFromSettings(const std::optional<net::SetupPacket>& online,
                                 std::function<void(const FightOutcome&)> then) {
    const GameSettings& settings = Module1::Settings();
    FightChoices& choices = RunFightChoices();
    FightRequest request;
    request.Player1Fighter = settings.Player1Fighter;
    request.Player2Fighter = settings.Player2Fighter;
    // A fight opened before the menu chose the devices plays at the keyboard.
    request.Player1Device = settings.Player1Device.value_or(PlayerDevice::Keyboard);
    request.Player2Device = settings.Player2Device.value_or(PlayerDevice::Keyboard);
    request.LevelBonus = settings.LevelBonus;
    request.Own = OwnSettings().Settings;
    // An online setup wins over TRAINING; without either the fight is offline.
    request.Kind = online ? FightKind::Online : choices.Training ? FightKind::Training : FightKind::Offline;
    request.Online = online;
    // std::exchange gives the seed to this request and leaves nullopt behind, so only the first
    // fight to ask gets it.
    request.Seed = std::exchange(choices.Seed, std::nullopt);
    request.SyncTestDepth = choices.SyncTestDepth;
    request.Then = std::move(then);
    return request;
}
}  // namespace

void OpenFight(const std::optional<net::SetupPacket>& online, std::function<void(const FightOutcome&)> then) {
    Form1::Open(RequestFromSettings(online, std::move(then)));
}

void OpenWatchedFight(const net::SetupPacket& fight, std::function<void(const FightOutcome&)> then) {
    FightRequest request = RequestFromSettings(fight, std::move(then));
    // The host's slots decide the fighters, not this machine's menu choices.
    request.Player1Fighter = Module1::CodeOfSlot(fight.Player1Slot);
    request.Player2Fighter = Module1::CodeOfSlot(fight.Player2Slot);
    request.Kind = FightKind::Watch;
    // A watched fight has no seed of its own.
    request.Seed.reset();
    Form1::Open(std::move(request));
}

}  // namespace talvara
