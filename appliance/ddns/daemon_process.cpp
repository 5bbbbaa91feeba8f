#include "daemon_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ddnsd_protocol.h"
#include "safe_file.h"

extern char** environ;

namespace zentddns {
namespace {

constexpr int kPollStepMs = 20;

int Fail() { return errno > 0 ? -errno : -EIO; }

long NowMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

void SleepMs(int ms) {
  struct timespec step = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&step, nullptr);
}

int PidfdOpen(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

int PidfdSignal(int pidfd, int sig) {
  return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0));
}

// Waits for the process behind pidfd (or, without one, pid) to end.
bool WaitForExit(int pidfd, pid_t pid, int wait_ms) {
  long deadline = NowMs() + wait_ms;
  while (true) {
    if (pidfd >= 0) {
      struct pollfd p = {pidfd, POLLIN, 0};
      long left = deadline - NowMs();
      int ready = poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
      if (ready > 0) return true;
      if (ready == 0) return false;
      if (errno != EINTR) return !ProcessRunsProgram(pid, ddnsd::kDaemonProgram);
      continue;
    }
    if (!ProcessRunsProgram(pid, ddnsd::kDaemonProgram)) return true;
    if (NowMs() >= deadline) return false;
    SleepMs(kPollStepMs);
  }
}

// Reads up to size bytes; fewer only at the end of the stream.
ssize_t ReadFull(int fd, void* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, static_cast<char*>(data) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// Child side of SpawnDaemon: only async-signal-safe calls from here on.
[[noreturn]] void ExecDaemon(char* const argv[], int exec_fd) {
  if (exec_fd < 3) exec_fd = fcntl(exec_fd, F_DUPFD_CLOEXEC, 3);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction dfl;
  memset(&dfl, 0, sizeof(dfl));
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
  }
  // The caller's descriptors, its lock files above all, must not live on in the
  // daemon; exec_fd stays, close-on-exec, to report a failed exec.
  if (exec_fd > 3 && syscall(SYS_close_range, 3U, static_cast<unsigned>(exec_fd - 1), 0) != 0) {
    for (int fd = 3; fd < exec_fd; ++fd) close(fd);
  }
  if (syscall(SYS_close_range, static_cast<unsigned>(exec_fd + 1), ~0U, 0) != 0) {
    for (int fd = exec_fd + 1; fd < 65536; ++fd) close(fd);
  }
  execve(ddnsd::kDaemonProgram, argv, environ);
  int error = errno;
  ssize_t ignored = write(exec_fd, &error, sizeof(error));
  (void)ignored;
  _exit(127);
}

}  // namespace

bool DaemonInstalled() {
  struct stat st;
  return stat(ddnsd::kDaemonProgram, &st) == 0 && S_ISREG(st.st_mode) &&
         access(ddnsd::kDaemonProgram, X_OK) == 0;
}

bool ProcessRunsProgram(pid_t pid, const char* program) {
  if (pid <= 0) return false;
  std::string link = "/proc/" + std::to_string(pid) + "/exe";
  char target[4096];
  ssize_t n = readlink(link.c_str(), target, sizeof(target) - 1);
  if (n <= 0) return false;  // gone, a zombie, or not ours to look at
  target[n] = '\0';
  return strcmp(target, program) == 0;
}

pid_t RunningDaemonPid() {
  std::string text;
  if (klib::ReadFileNoFollow(ddnsd::kPidFile, &text) != 0) return 0;
  char* end = nullptr;
  long pid = strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || pid <= 0 || pid > 0x3fffffff) return 0;
  if (*end != '\0' && *end != '\n') return 0;
  return ProcessRunsProgram(static_cast<pid_t>(pid), ddnsd::kDaemonProgram)
             ? static_cast<pid_t>(pid)
             : 0;
}

int SignalDaemon(pid_t pid, int sig, int exit_wait_ms) {
  int pidfd = PidfdOpen(pid);
  if (pidfd < 0 && errno != ENOSYS) return errno == ESRCH ? -ESRCH : Fail();
  int result = 0;
  if (!ProcessRunsProgram(pid, ddnsd::kDaemonProgram)) {
    result = -ESRCH;
  } else if ((pidfd >= 0 ? PidfdSignal(pidfd, sig) : kill(pid, sig)) != 0) {
    result = Fail();
  } else if (exit_wait_ms > 0 && !WaitForExit(pidfd, pid, exit_wait_ms)) {
    result = -ETIMEDOUT;
  }
  if (pidfd >= 0) close(pidfd);
  return result;
}

pid_t SpawnDaemon() {
  // Everything the children need is made before fork: the caller may have threads.
  char program[sizeof(ddnsd::kDaemonProgram)];
  memcpy(program, ddnsd::kDaemonProgram, sizeof(program));
  char* const argv[] = {program, nullptr};
  // pid_pipe carries the daemon's pid from the first child; exec_pipe closes
  // without a word when the daemon program was executed, and carries errno when it
  // could not be.
  int pid_pipe[2], exec_pipe[2];
  if (pipe2(pid_pipe, O_CLOEXEC) != 0) return Fail();
  if (pipe2(exec_pipe, O_CLOEXEC) != 0) {
    int result = Fail();
    close(pid_pipe[0]);
    close(pid_pipe[1]);
    return result;
  }

  // Two forks: the daemon is no child of the caller, so the caller never has to
  // reap it.
  pid_t first = fork();
  if (first == 0) {
    close(pid_pipe[0]);
    close(exec_pipe[0]);
    setsid();
    pid_t daemon = fork();
    if (daemon == 0) {
      ExecDaemon(argv, exec_pipe[1]);
    }
    ssize_t ignored = write(pid_pipe[1], &daemon, sizeof(daemon));
    (void)ignored;
    _exit(daemon < 0 ? 1 : 0);
  }
  int fork_errno = errno;
  close(pid_pipe[1]);
  close(exec_pipe[1]);
  pid_t daemon = -1;
  int exec_errno = 0;
  ssize_t pid_bytes = 0, exec_bytes = 0;
  if (first > 0) {
    pid_bytes = ReadFull(pid_pipe[0], &daemon, sizeof(daemon));
    exec_bytes = ReadFull(exec_pipe[0], &exec_errno, sizeof(exec_errno));
    int status = 0;
    while (waitpid(first, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(pid_pipe[0]);
  close(exec_pipe[0]);
  if (first < 0) return fork_errno > 0 ? -fork_errno : -EIO;
  if (pid_bytes != static_cast<ssize_t>(sizeof(daemon)) || daemon <= 0) return -ECHILD;
  if (exec_bytes != 0) return exec_errno > 0 ? -exec_errno : -ECHILD;
  return daemon;
}

}  // namespace zentddns
