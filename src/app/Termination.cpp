#include "app/Termination.h"

#include <csignal>

namespace app {

namespace {
volatile std::sig_atomic_t requested = 0;
bool installed = false;
// Hang-up (the terminal closed) and quit end the game as a kill does: save, then quit.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

extern "C" void OnTerminationSignal(int signal) { requested = signal; }

void Handle(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int s : kSignals) sigaction(s, &action, nullptr);
}
}  // namespace

void InstallTerminationHandler() {
    if (installed) return;
    installed = true;
    Handle(OnTerminationSignal);
}

void ReleaseTerminationHandler() {
    if (!installed) return;
    installed = false;
    Handle(SIG_DFL);
    if (requested) std::raise(requested);
}

bool TerminationRequested() { return requested != 0; }

void ResetTerminationRequest() { requested = 0; }

}  // namespace app
