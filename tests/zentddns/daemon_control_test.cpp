// Daemon control and the update hand-over against the stand-in daemon, with the
// faults a real daemon or a stale appliance can show.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "contract_world.h"
#include "ddnsd_protocol.h"
#include "klib.h"
#include "standin_journal.h"
#include "zentddns.h"

namespace {

// Runs the daemon program as a real process, drives it through ZENTDDNSDaemonAction and
// ZENTDDNSUpdate, and judges the outcome from return values, /proc and the journal. The fixture
// gives every test a fresh appliance without a fault mode, and teardown kills daemons that would
// otherwise outlive the test. A test that wants a fault sets the mode variable before the start,
// because a process gets its environment when it is started.
constexpr int kStop = 1, kStart = 3, kHangUp = 4;

// The monotonic clock is not moved by changes of the wall clock, so differences are true
// durations: 5 s and 250000000 ns give 5.25.
double Seconds() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Every process that runs the daemon program.
std::vector<pid_t> DaemonProcesses() {
  std::vector<pid_t> pids;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return pids;
  while (struct dirent* entry = readdir(proc)) {
    // atoi gives 0 for names such as "self" or "..", so only the numbered process directories pass
    // the check.
    pid_t pid = static_cast<pid_t>(atoi(entry->d_name));
    if (pid <= 0) continue;
    char target[4096];
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    // readlink writes no terminating zero, so one byte of the buffer is kept for it.
    ssize_t n = readlink(link.c_str(), target, sizeof(target) - 1);
    // The link cannot be read when the process has just ended, is a zombie or is a kernel thread;
    // such entries do not count as daemons.
    if (n <= 0) continue;
    target[n] = '\0';
    // The full path of the executable is compared, so a process that merely carries the same name
    // is not taken for the daemon.
    if (strcmp(target, ddnsd::kDaemonProgram) == 0) pids.push_back(pid);
  }
  closedir(proc);
  return pids;
}

// SIGKILL also ends a daemon that ignores SIGTERM. The loop waits up to 100 times 10 ms, about one
// second, for the processes to go, and the pid file is removed here because a killed process
// cannot do it itself.
void KillDaemons() {
  for (pid_t pid : DaemonProcesses()) kill(pid, SIGKILL);
  for (int i = 0; i < 100 && !DaemonProcesses().empty(); ++i) usleep(10000);
  unlink(ddnsd::kPidFile);
}

class DaemonControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv(standin::kModeVariable);
    contract::FreshAppliance();
  }
  void TearDown() override {
    unsetenv(standin::kModeVariable);
    KillDaemons();
  }
};

// With a pid file that does not lead to the daemon, hang-up and stop must report 1 and signal
// nobody. The sleeper stands for an unrelated process that got the recorded pid.
TEST_F(DaemonControlTest, AStalePidFileNeverSignalsAnotherProcess) {
  pid_t sleeper = fork();
  ASSERT_GE(sleeper, 0);
  if (sleeper == 0) {
    execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit keeps the child from running the exit handlers it
    // inherited from the test.
    _exit(127);
  }
  usleep(50000);  // let it become sleep
  struct Case {
    const char* name;
    std::string pid_file;
  };
  // The value -1 matters most: kill() with pid -1 addresses every process the caller may signal,
  // so the text must be refused before it gets there.
  const Case kCases[] = {
      {"another program", std::to_string(sleeper) + "\n"},
      {"this test", std::to_string(getpid()) + "\n"},
      {"the sandbox's first process", "1\n"},
      {"no such process", "4000000\n"},
      {"not a number", "ddnsd\n"},
      {"empty", ""},
      {"negative", "-1\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::ofstream(ddnsd::kPidFile, std::ios::trunc) << c.pid_file;
    EXPECT_EQ(ZENTDDNSDaemonAction(kHangUp), 1);
    EXPECT_EQ(ZENTDDNSDaemonAction(kStop), 1);
    EXPECT_EQ(KLIBCBlProcessIsAlive(ddnsd::kDaemonProgram), 0);
    int status = 0;
    // With WNOHANG, 0 means the child still runs. Neither SIGHUP nor SIGTERM is handled by sleep,
    // so either one would have ended it and waitpid would give its pid.
    EXPECT_EQ(waitpid(sleeper, &status, WNOHANG), 0) << "the other program was signalled";
  }
  // The stale file does not keep the daemon from starting.
  EXPECT_EQ(ZENTDDNSDaemonAction(kStart), 1);
  EXPECT_EQ(KLIBCBlProcessIsAlive(ddnsd::kDaemonProgram), 1);
  kill(sleeper, SIGKILL);
  waitpid(sleeper, nullptr, 0);
}

TEST_F(DaemonControlTest, FaultsOfTheDaemonGiveFailureWithinBoundedTime) {
  struct Case {
    const char* name;
    const char* mode;
    int action;  // the action whose result is judged, after a start when it is a stop
    int result;
    double at_most_seconds;
  };
  // The limits add 1.5 s to the library's own wait, so they follow when kStartWaitMs or
  // kStopWaitMs changes.
  constexpr Case kCases[] = {
      {"exits at once", "exit_now", kStart, -1, 1.5},
      {"never gets ready", "never_ready", kStart, -1, ddnsd::kStartWaitMs / 1000.0 + 1.5},
      {"ignores SIGTERM", "ignore_term", kStop, -1, ddnsd::kStopWaitMs / 1000.0 + 1.5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    setenv(standin::kModeVariable, c.mode, 1);
    // A stop needs a running daemon. It is started before the clock is read, so its start-up time
    // is not charged to the stop.
    if (c.action == kStop) {
      ASSERT_EQ(ZENTDDNSDaemonAction(kStart), 1);
    }
    double start = Seconds();
    EXPECT_EQ(ZENTDDNSDaemonAction(c.action), c.result);
    EXPECT_LT(Seconds() - start, c.at_most_seconds);
    // The daemon that ignores SIGTERM is still running here and would disturb whatever starts
    // next.
    KillDaemons();
  }
}

TEST_F(DaemonControlTest, AStopWaitsForTheDaemonToEnd) {
  ASSERT_EQ(ZENTDDNSDaemonAction(kStart), 1);
  std::vector<pid_t> running = DaemonProcesses();
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(ZENTDDNSDaemonAction(kHangUp), 1);
  ASSERT_EQ(ZENTDDNSDaemonAction(kStop), 1);
  // Checked at once, without polling: the stop may return 1 only after the process is gone.
  EXPECT_TRUE(DaemonProcesses().empty());
  std::ifstream journal(standin::kJournal);
  std::string text((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
  // Each signal arrived once and in the order of the calls.
  EXPECT_EQ(text, "HUP\nTERM\n");
}

// All four callers must get 1, also those that find the daemon already started by another; only
// the number of processes tells that the starts did not double up.
TEST_F(DaemonControlTest, ConcurrentStartsGiveOneDaemon) {
  std::vector<std::thread> threads;
  std::atomic<int> done{0};
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&done] {
      if (ZENTDDNSDaemonAction(kStart) == 1) ++done;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(done.load(), 4);
  EXPECT_EQ(DaemonProcesses().size(), 1u);
}

TEST_F(DaemonControlTest, TheDaemonKeepsNoDescriptorOfItsStarter) {
  int leaked = open("/etc/zentinfo.conf", O_RDONLY);  // deliberately not close-on-exec
  ASSERT_GE(leaked, 0);
  ASSERT_EQ(ZENTDDNSDaemonAction(kStart), 1);
  std::vector<pid_t> running = DaemonProcesses();
  ASSERT_EQ(running.size(), 1u);
  std::string fds = "/proc/" + std::to_string(running[0]) + "/fd";
  DIR* dir = opendir(fds.c_str());
  ASSERT_NE(dir, nullptr);
  while (struct dirent* entry = readdir(dir)) {
    char target[4096];
    std::string link = fds + "/" + entry->d_name;
    ssize_t n = readlink(link.c_str(), target, sizeof(target) - 1);
    if (n <= 0) continue;
    target[n] = '\0';
    // Descriptors of sockets and pipes resolve to names that are not paths, so they pass; only the
    // file opened above would match.
    EXPECT_STRNE(target, "/etc/zentinfo.conf");
  }
  closedir(dir);
  close(leaked);
}

TEST_F(DaemonControlTest, ARequestIsTakenOnlyWhenTheDaemonAcknowledgesIt) {
  struct Case {
    const char* name;
    const char* mode;
    int result;
  };
  constexpr Case kCases[] = {
      {"acknowledged", "", 1},
      {"closed without an answer", "no_ack", 0},
      {"refused", "refuse", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Must come before the start, and the daemon is killed after each case so that the next one
    // starts with its own mode.
    setenv(standin::kModeVariable, c.mode, 1);
    ASSERT_EQ(ZENTDDNSDaemonAction(kStart), 1);
    EXPECT_EQ(ZENTDDNSUpdate("ALL"), c.result);
    KillDaemons();
  }
}

TEST_F(DaemonControlTest, AListenerThatIsNotTheDaemonTakesNothing) {
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  struct sockaddr_un address;
  memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  memcpy(address.sun_path, ddnsd::kRequestSocket, sizeof(ddnsd::kRequestSocket));
  // bind fails on a path that already exists, even if nobody listens there.
  unlink(ddnsd::kRequestSocket);
  ASSERT_EQ(bind(listener, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  std::atomic<bool> heard{false};
  std::thread impostor([listener, &heard] {
    struct pollfd p = {listener, POLLIN, 0};
    // The wait is bounded so that join() returns even if the library never connects.
    if (poll(&p, 1, 3000) != 1) return;
    int client = accept(listener, nullptr, nullptr);
    // The impostor says "OK" before it has read anything, so the acknowledgement alone must not
    // make the update succeed. MSG_NOSIGNAL keeps a peer that has already closed from ending the
    // test with SIGPIPE.
    send(client, "OK\n", 3, MSG_NOSIGNAL);
    char c;
    // recv gives 1 only if the library sent something; a connection closed without data gives 0.
    if (recv(client, &c, 1, 0) == 1) heard = true;
    close(client);
  });
  EXPECT_EQ(ZENTDDNSUpdate("ALL"), 0);
  impostor.join();
  EXPECT_FALSE(heard.load()) << "the request went to a process that is not the daemon";
  close(listener);
  unlink(ddnsd::kRequestSocket);
}

}  // namespace
