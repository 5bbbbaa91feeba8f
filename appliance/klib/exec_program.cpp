/*
 * Runs a program by absolute path with up to four arguments, waits for it and maps its end to a
 * result code. A close-on-exec pipe between parent and child separates a program that never
 * started from one that ran and failed.
 */
#include "exec_program.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "klib.h"

namespace {

// Runs in the forked child: only async-signal-safe calls until execv.
[[noreturn]] void StartChild(const char* program, char* const argv[], int report_fd) {
  int null_fd = open("/dev/null", O_RDONLY);
  if (null_fd >= 0 && null_fd != STDIN_FILENO) {
    dup2(null_fd, STDIN_FILENO);
    close(null_fd);
  }
  // The pipe can get a standard number if the caller had one closed. The child then quits without
  // writing to it, which the parent reports as kExecFailed.
  if (report_fd <= STDERR_FILENO) _exit(127);
  // Keep only the standard descriptors and the close-on-exec report pipe.
  if (report_fd > STDERR_FILENO + 1) close_range(STDERR_FILENO + 1, report_fd - 1, 0);
  // With report_fd 5, descriptors 3 and 4 were closed above and 6 upwards go here; with 3 there is
  // nothing in between.
  close_range(report_fd + 1, ~0U, 0);
  execv(program, argv);
  int error = errno;
  ssize_t ignored = write(report_fd, &error, sizeof(error));
  (void)ignored;
  // _exit skips the exit handlers and stdio buffers copied from the parent.
  _exit(127);
}

}  // namespace

extern "C" int KLIBCExec(const char* program, const char* arg1, const char* arg2, const char* arg3,
                         const char* arg4) {
  if (program == nullptr || program[0] != '/') return klib::kExecNotStarted;
  const char* given[] = {arg1, arg2, arg3, arg4};
  char* argv[6] = {const_cast<char*>(program)};
  int count = 1;
  for (const char* arg : given) {
    // The first null ends the list, so later arguments are dropped.
    if (arg == nullptr) break;
    argv[count++] = const_cast<char*>(arg);
  }
  argv[count] = nullptr;

  // The pipe closes on a successful execv; a failed one writes its errno into it.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return klib::kExecNotStarted;
  pid_t pid = fork();
  if (pid < 0) {
    close(report[0]);
    close(report[1]);
    return klib::kExecNotStarted;
  }
  if (pid == 0) StartChild(program, argv, report[1]);
  // The parent must drop its own write end first, or the read below would never see end of file.
  close(report[1]);
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof(error));
  } while (got < 0 && errno == EINTR);
  close(report[0]);

  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // Tested before the exit status, since a child whose execv failed also exits with 127 and would
  // look like a program that failed.
  if (got > 0) return klib::kExecNotStarted;
  if (waited != pid) return klib::kExecLost;
  if (WIFSIGNALED(status)) return klib::kExecKilled;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return klib::kExecFailed;
  return 0;
}
