#pragma once

namespace zk {

/// SIGTERM, SIGINT and SIGHUP ask the run to stop: the frame under way finishes, then the game saves,
/// writes its log and report and exits as it would on quitting. A second signal ends the process at once.
void InstallStopSignals();
/// The signal that asked the run to stop, or 0 while none has.
int StopSignal();
/// "SIGTERM", "SIGINT" or "SIGHUP".
const char* StopSignalName(int signal);

}  // namespace zk
