// Process liveness and running a program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "exec_program.h"
#include "klib.h"

namespace {

// Tests KLIBCBlProcessIsAlive and KLIBCExec against real processes. The liveness test forks one
// sleep and asks about it while it runs, after it is killed and after it is reaped, using its
// resolved path because a symlink to the program must not count. The exec tests run small programs
// and compare the returned code, so those programs do much of the checking themselves through
// their exit status.
std::string RealPath(const char* path) {
  char resolved[PATH_MAX];
  return realpath(path, resolved) != nullptr ? resolved : "";
}

// readlink writes no terminating null, so the string is built from the returned length; a failed
// read gives an empty string.
std::string OwnProgram() {
  char target[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", target, sizeof(target) - 1);
  return length > 0 ? std::string(target, length) : "";
}

// Starts `sleep 30` and waits until it runs that program (not the test's copy).
pid_t StartSleeper(const std::string& sleep_path) {
  pid_t pid = fork();
  if (pid == 0) {
    execl(sleep_path.c_str(), sleep_path.c_str(), "30", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit ends the child without running the exit handlers or
    // flushing the buffers it copied from the test process.
    _exit(127);
  }
  // Polls at most 200 times, 10 ms apart, so about two seconds. The pid is returned even if the
  // program never showed up, and the caller's own checks then report it.
  for (int i = 0; i < 200 && KLIBCBlProcessIsAlive(sleep_path.c_str()) != 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return pid;
}

TEST(ProcessAliveTest, OnlyALiveProcessOfExactlyThatProgramCounts) {
  std::string sleep_path = RealPath("/bin/sleep");
  ASSERT_FALSE(sleep_path.empty());
  // The sandbox's own process table holds no other sleep.
  ASSERT_EQ(KLIBCBlProcessIsAlive(sleep_path.c_str()), 0);

  pid_t pid = StartSleeper(sleep_path);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(KLIBCBlProcessIsAlive(sleep_path.c_str()), 1);
  EXPECT_EQ(KLIBCBlProcessIsAlive(OwnProgram().c_str()), 1);
  // The sleeper still runs during these near misses, so a 0 comes from the path comparison and not
  // from an absent process. Where /bin/sleep is its own real path, the symlink row has nothing to
  // test and repeats the empty one.
  struct {
    const char* name;
    std::string program;
  } const others[] = {
      {"prefix of the program", sleep_path.substr(0, sleep_path.size() - 1)},
      {"longer path", sleep_path + "x"},
      {"path through a symlink", "/bin/sleep" == sleep_path ? "" : "/bin/sleep"},
      {"another program", RealPath("/bin/true")},
      {"empty", ""},
  };
  for (const auto& c : others) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KLIBCBlProcessIsAlive(c.program.c_str()), 0) << c.program;
  }
  EXPECT_EQ(KLIBCBlProcessIsAlive(nullptr), 0);

  // Killed but not yet reaped: a zombie runs nothing.
  kill(pid, SIGKILL);
  // Gives the signal time to end the child. waitpid cannot be used for this wait, since it would
  // also reap the zombie that the next check needs.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(KLIBCBlProcessIsAlive(sleep_path.c_str()), 0);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(KLIBCBlProcessIsAlive(sleep_path.c_str()), 0);
}

struct ExecCase {
  const char* name;
  const char* program;
  // Entries a row leaves out are null pointers, which end the argument list.
  const char* args[4];
  int result;
};

// The test program exits with 0 when its expression is true, so a 0 proves how the arguments
// arrived. For example "x = y" as one argument is a non-empty string and true, but split into
// three it would compare x with y and fail. In the row with a null in the middle, only x may
// arrive, for the same reason.
constexpr ExecCase kExecCases[] = {
    {"exit status 0", "/bin/true", {}, 0},
    {"exit status 1", "/bin/false", {}, klib::kExecFailed},
    {"missing program", "/nonexistent/program", {}, klib::kExecNotStarted},
    {"no PATH search", "true", {}, klib::kExecNotStarted},
    {"a folder is no program", "/usr", {}, klib::kExecNotStarted},
    {"null program", nullptr, {}, klib::kExecNotStarted},
    {"killed by a signal", "/bin/sh", {"-c", "kill -KILL $$"}, klib::kExecKilled},
    {"arguments reach it unchanged", "/usr/bin/test", {"a; b", "=", "a; b"}, 0},
    {"no shell expands an argument", "/usr/bin/test", {"$(true)", "=", "$(true)"}, 0},
    {"no shell splits an argument", "/usr/bin/test", {"x = y"}, 0},
    {"four arguments", "/bin/sh", {"-c", "test \"$0$1\" = ab", "a", "b"}, 0},
    {"the first null ends the list", "/usr/bin/test", {"x", nullptr, "=", "y"}, 0},
    {"argv[0] is the program", "/bin/sh", {"-c", "test \"$0\" = /bin/sh"}, 0},
};

TEST(ExecTest, Results) {
  for (const ExecCase& c : kExecCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KLIBCExec(c.program, c.args[0], c.args[1], c.args[2], c.args[3]), c.result);
  }
}

TEST(ExecTest, ProgramGetsNoDescriptorOfTheCaller) {
  int fd = open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
  // Descriptors 0 to 2 are the standard streams, which the started program has anyway, so a lower
  // number would prove nothing.
  ASSERT_GT(fd, 2);
  std::string check = "test ! -e /proc/self/fd/" + std::to_string(fd);
  EXPECT_EQ(KLIBCExec("/bin/sh", "-c", check.c_str(), nullptr, nullptr), 0);
  // Standard input is /dev/null, so a program that reads it meets its end at once.
  EXPECT_EQ(KLIBCExec("/bin/sh", "-c", "! read line", nullptr, nullptr), 0);
  close(fd);
}

}  // namespace
