// Start and stop of the heartbeat daemon, with a stand-in program installed at its
// path inside the sandbox, and without one.
#include "heartbeat_daemon.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

#include "sim_world.h"
#include "zentddns.h"

namespace {

using zentddns::kHeartbeatPidFile;
using zentddns::kHeartbeatProgram;

bool Exists(const char* path) {
  struct stat info;
  return lstat(path, &info) == 0;
}

pid_t PidInFile() {
  std::ifstream in(kHeartbeatPidFile);
  int pid = 0;
  in >> pid;
  return pid;
}

std::string ExeOf(pid_t pid) {
  char exe[PATH_MAX] = {};
  std::string link = "/proc/" + std::to_string(pid) + "/exe";
  ssize_t length = readlink(link.c_str(), exe, sizeof(exe) - 1);
  return length > 0 ? std::string(exe, length) : "";
}

void WritePidFile(pid_t pid) {
  std::ofstream out(kHeartbeatPidFile);
  out << pid << "\n";
}

class HeartbeatDaemonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sim_world::InSandbox()) GTEST_SKIP() << "runs only inside the appliance sandbox";
    unlink(kHeartbeatProgram);
    unlink(kHeartbeatPidFile);
  }
  void TearDown() override {
    if (!sim_world::InSandbox()) return;
    ZENTDDNSZentHeartBeatdStop();
    unlink(kHeartbeatProgram);
    unlink(kHeartbeatPidFile);
  }
  void Install() {
    std::ifstream in(HEARTBEAT_STANDIN, std::ios::binary);
    std::ofstream out(kHeartbeatProgram, std::ios::binary);
    out << in.rdbuf();
    out.close();
    ASSERT_EQ(chmod(kHeartbeatProgram, 0755), 0);
  }
};

TEST_F(HeartbeatDaemonTest, MissingProgramIsReportedAndNothingChanges) {
  EXPECT_EQ(ZENTDDNSZentHeartBeatdStart(), 0);
  EXPECT_FALSE(Exists(kHeartbeatPidFile));
  // A pid file naming this test process is not acted on either.
  WritePidFile(getpid());
  EXPECT_EQ(ZENTDDNSZentHeartBeatdStop(), 0);
  EXPECT_EQ(PidInFile(), getpid());
}

TEST_F(HeartbeatDaemonTest, StartsOnceAndStops) {
  Install();
  ASSERT_EQ(ZENTDDNSZentHeartBeatdStart(), 1);
  pid_t pid = PidInFile();
  ASSERT_GT(pid, 0);
  EXPECT_EQ(ExeOf(pid), kHeartbeatProgram);

  EXPECT_EQ(ZENTDDNSZentHeartBeatdStart(), 1);  // already running: the same process
  EXPECT_EQ(PidInFile(), pid);

  EXPECT_EQ(ZENTDDNSZentHeartBeatdStop(), 1);
  EXPECT_EQ(ExeOf(pid), "");
  EXPECT_EQ(ZENTDDNSZentHeartBeatdStop(), 1);  // not running: nothing to do
}

TEST_F(HeartbeatDaemonTest, StalePidFileNeverSignalsAnotherProcess) {
  Install();
  // This test process is not the daemon: a stop must not send it SIGTERM.
  WritePidFile(getpid());
  EXPECT_EQ(ZENTDDNSZentHeartBeatdStop(), 1);
  // A start is not fooled into thinking the daemon runs.
  ASSERT_EQ(ZENTDDNSZentHeartBeatdStart(), 1);
  EXPECT_NE(PidInFile(), getpid());
  EXPECT_EQ(ExeOf(PidInFile()), kHeartbeatProgram);
}

}  // namespace
