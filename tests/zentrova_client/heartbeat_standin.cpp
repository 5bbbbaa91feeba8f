// Stands in for the heartbeat daemon in the tests: installed as
// "/usr/zent/sbin/ddnsheartbeatd", it publishes its pid as the daemon does and
// exits on SIGTERM, removing the pid file.
#include <signal.h>
#include <unistd.h>

#include <cstdio>

int main() {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigprocmask(SIG_BLOCK, &stops, nullptr);
  FILE* pidFile = fopen("/var/run/ddnsheartbeatd.pid", "w");
  if (pidFile == nullptr) return 1;
  fprintf(pidFile, "%d\n", static_cast<int>(getpid()));
  fclose(pidFile);
  int signal = 0;
  sigwait(&stops, &signal);
  unlink("/var/run/ddnsheartbeatd.pid");
  return 0;
}
