#include "app/Termination.h"

#include <csignal>

namespace app {

namespace {
volatile std::sig_atomic_t requested = 0;
bool installed = false;

extern "C" void OnTerminationSignal(int) { requested = 1; }
}  // namespace

void InstallTerminationHandler() {
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() { return requested != 0; }

void ResetTerminationRequest() { requested = 0; }

}  // namespace app
