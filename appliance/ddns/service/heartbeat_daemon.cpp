#include "heartbeat_daemon.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "zentddns.h"

// glibc's declarations of the pidfd calls lack C linkage under C++.
extern "C" {
#include <sys/pidfd.h>
}

namespace {

constexpr int kPollMs = 50;

void SleepMs(int ms) {
  timespec pause{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}

bool Installed() { return access(zentddns::kHeartbeatProgram, X_OK) == 0; }

bool RunsProgram(pid_t pid) {
  char link[64];
  char exe[PATH_MAX] = {};
  snprintf(link, sizeof(link), "/proc/%d/exe", static_cast<int>(pid));
  ssize_t length = readlink(link, exe, sizeof(exe) - 1);
  if (length <= 0) return false;
  exe[length] = '\0';
  return strcmp(exe, zentddns::kHeartbeatProgram) == 0;
}

// The daemon's pid while it runs, else 0.
pid_t RunningPid() {
  int fd = open(zentddns::kHeartbeatPidFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[32] = {};
  ssize_t length = read(fd, text, sizeof(text) - 1);
  close(fd);
  if (length <= 0) return 0;
  char* end = nullptr;
  long pid = strtol(text, &end, 10);
  if (pid <= 0 || pid > INT_MAX || (*end != '\0' && *end != '\n')) return 0;
  return RunsProgram(static_cast<pid_t>(pid)) ? static_cast<pid_t>(pid) : 0;
}

// Runs the program detached from the caller (its own session, reparented to init)
// so that it outlives the request that started it. Only async-signal-safe calls
// between fork and exec: the caller may have threads.
bool Spawn() {
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    setsid();
    if (fork() != 0) _exit(0);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    // Nothing of the caller's reaches the daemon: no descriptor, no blocked or
    // ignored signal.
    close_range(3, ~0U, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGPIPE, SIGCHLD}) signal(sig, SIG_DFL);
    char* const argv[] = {const_cast<char*>(zentddns::kHeartbeatProgram), nullptr};
    execv(zentddns::kHeartbeatProgram, argv);
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace

extern "C" {

int ZENTDDNSZentHeartBeatdStart(void) {
  if (!Installed()) return 0;
  if (RunningPid() != 0) return 1;
  if (!Spawn()) return -1;
  for (int waited = 0; waited <= zentddns::kDaemonWaitMs; waited += kPollMs) {
    if (RunningPid() != 0) return 1;
    SleepMs(kPollMs);
  }
  return -1;
}

int ZENTDDNSZentHeartBeatdStop(void) {
  if (!Installed()) return 0;
  pid_t pid = RunningPid();
  if (pid == 0) return 1;
  // The signal goes through a pidfd taken before the program is checked again, so
  // that a pid reused in between is never signalled.
  int process = pidfd_open(pid, 0);
  if (process < 0) return errno == ESRCH ? 1 : -1;
  if (!RunsProgram(pid)) {
    close(process);
    return 1;
  }
  if (pidfd_send_signal(process, SIGTERM, nullptr, 0) != 0) {
    int error = errno;
    close(process);
    return error == ESRCH ? 1 : -1;
  }
  pollfd exited{process, POLLIN, 0};
  int ready = poll(&exited, 1, zentddns::kDaemonWaitMs);
  close(process);
  return ready > 0 ? 1 : -1;
}

}  // extern "C"
