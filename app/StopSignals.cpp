#include "app/StopSignals.h"

#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX, declared here only

#include <csignal>
#include <initializer_list>

namespace zk {

namespace {

volatile std::sig_atomic_t received = 0;

// Only sets the flag: the frame loop reads it between frames, where saving is safe.
void OnStopSignal(int signal) { received = signal; }

}  // namespace

void InstallStopSignals() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls keep the disk writes whole; reset-hand lets a second signal end a run that hangs.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int StopSignal() { return received; }

const char* StopSignalName(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

}  // namespace zk
