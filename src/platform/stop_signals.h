#pragma once
// SIGTERM and SIGINT while the game has someone to say goodbye to: caught, they end the program
// the way closing its window does, so that the goodbye goes out. Otherwise they keep their default.
namespace talvara::platform {

void CatchStopSignals();
void ReleaseStopSignals();
// A caught signal has asked the program to end.
bool StopSignalled();

}  // namespace talvara::platform
