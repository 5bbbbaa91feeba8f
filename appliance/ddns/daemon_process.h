// Finding, signalling and starting the update daemon as ddnsd_protocol.h describes.
// A process counts as the daemon only while /proc/<pid>/exe is exactly the daemon
// program, and a signal is sent through a pidfd taken before that check, so that a
// pid that is reused between the check and the signal is never signalled.
#ifndef ZENT_APPLIANCE_DDNS_DAEMON_PROCESS_H_
#define ZENT_APPLIANCE_DDNS_DAEMON_PROCESS_H_

#include <sys/types.h>

namespace zentddns {

// True when the daemon program is installed (a regular, executable file).
bool DaemonInstalled();

// True while pid is a live process running exactly program (not a zombie).
bool ProcessRunsProgram(pid_t pid, const char* program);

// The pid of the running daemon from its pid file, or 0 when the pid file is
// missing, unreadable, or names a process that is not the daemon.
pid_t RunningDaemonPid();

// Sends sig to pid if it is still the daemon. 0: sent. -ESRCH: pid is gone or not
// the daemon; other negative errno: not sent. When exit_wait_ms is above zero it
// then waits that long for the process to end: -ETIMEDOUT when it still runs.
int SignalDaemon(pid_t pid, int sig, int exit_wait_ms);

// Starts the daemon program detached (new session, /dev/null for the standard
// descriptors, every other descriptor closed, default signal dispositions).
// The pid of the started program, or negative errno when it could not be started.
pid_t SpawnDaemon();

}  // namespace zentddns

#endif  // ZENT_APPLIANCE_DDNS_DAEMON_PROCESS_H_
