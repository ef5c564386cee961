/*
 * Chooses what opens once a fight ends, from the outcome and the current settings.
 */
#include "frontend/fight_requests.h"
#include "frontend/module1.h"
#include "frontend/screens.h"
#include "platform/system_calls.h"

namespace talvara {

void OpenScreenAfter(const FightOutcome& outcome) {
    const GameSettings& settings = Module1::Settings();
    platform::Application& app = platform::Application::Get();
    const bool computer = settings.Player2Device == PlayerDevice::Computer;
    const bool player1Lost = outcome.Player1Lost;
    // Online, the online screen lies beneath and brings the selection back for a rematch.
    if (settings.ArcadeStage == 5 && !player1Lost) {
        // Player 1 winning arcade stage 5 launches the external program instead of opening a
        // screen.
        platform::LaunchProgram("Staff.exe");
    } else if (computer && !player1Lost) {
        // Against the computer, a win goes on to Order1. A loss opens Continue1 until the one
        // continue is used, then GameOver1. Any case not listed here opens nothing.
        app.Open(Order1());
    } else if (computer && player1Lost && !settings.ContinueUsed) {
        app.Open(Continue1());
    } else if (computer && player1Lost && settings.ContinueUsed) {
        app.Open(GameOver1());
    }
}

}  // namespace talvara
