/*
 * SIGTERM and SIGINT either get a handler that only sets a flag, which StopSignalled reads, or go
 * back to their default action; the flag is never cleared.
 */
#include "platform/stop_signals.h"

#include <signal.h>

namespace talvara::platform {
namespace {
volatile sig_atomic_t signalled = 0;

void OnStop(int) {
    signalled = 1;
}

void Handle(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
}  // namespace

void CatchStopSignals() {
    Handle(OnStop);
}

void ReleaseStopSignals() {
    Handle(SIG_DFL);
}

bool StopSignalled() {
    return signalled != 0;
}

}  // namespace talvara::platform
