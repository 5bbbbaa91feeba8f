// ZENTDDNSDaemonAction: start, stop and hang-up of the update daemon.
//
// Results: 1 done; 0 the daemon program is not installed; -1 failed. Stopping or
// hanging up a daemon that does not run is done: there is nothing to do. Start,
// stop and hang-up of all callers are serialised by the control lock.
#include <errno.h>
#include <signal.h>
#include <time.h>

#include "daemon_process.h"
#include "ddnsd_protocol.h"
#include "safe_file.h"
#include "zentddns.h"

namespace zentddns {
namespace {

constexpr int kActionStop = 1;
constexpr int kActionStart = 3;
constexpr int kActionHangUp = 4;
constexpr int kDone = 1;
constexpr int kMissing = 0;
constexpr int kFailed = -1;
constexpr long kStartPollNs = 20 * 1000000L;

int StartDaemon() {
  if (RunningDaemonPid() != 0) return kDone;
  pid_t started = SpawnDaemon();
  if (started < 0) return kFailed;
  struct timespec step = {0, kStartPollNs};
  for (long waited = 0; waited <= ddnsd::kStartWaitMs * 1000000L; waited += kStartPollNs) {
    if (RunningDaemonPid() != 0) return kDone;
    // A daemon that ended before it was ready will not get ready.
    if (!ProcessRunsProgram(started, ddnsd::kDaemonProgram)) {
      return RunningDaemonPid() != 0 ? kDone : kFailed;
    }
    nanosleep(&step, nullptr);
  }
  return kFailed;
}

int SignalRunningDaemon(int sig, int exit_wait_ms) {
  pid_t pid = RunningDaemonPid();
  if (pid == 0) return kDone;
  int result = SignalDaemon(pid, sig, exit_wait_ms);
  if (result == 0 || result == -ESRCH) return kDone;  // -ESRCH: it ended meanwhile
  return kFailed;
}

}  // namespace
}  // namespace zentddns

extern "C" {

int ZENTDDNSDaemonAction(int action) {
  if (!zentddns::DaemonInstalled()) return zentddns::kMissing;
  if (action != zentddns::kActionStop && action != zentddns::kActionStart &&
      action != zentddns::kActionHangUp) {
    return zentddns::kFailed;
  }
  klib::FileLock control;
  if (control.Acquire(ddnsd::kControlLockFile, klib::FileLock::Mode::kExclusive) < 0) {
    return zentddns::kFailed;
  }
  switch (action) {
    case zentddns::kActionStart:
      return zentddns::StartDaemon();
    case zentddns::kActionStop:
      return zentddns::SignalRunningDaemon(SIGTERM, ddnsd::kStopWaitMs);
    default:
      return zentddns::SignalRunningDaemon(SIGHUP, 0);
  }
}

}  // extern "C"
