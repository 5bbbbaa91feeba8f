// The system log: one worded line per event in the appliance's log file. Runs only
// inside the appliance sandbox.
#include "system_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "klib.h"
#include "temp_folder.h"

namespace {

// Logs events through ZENTLogSet1 and compares the lines that end up in this file. The fixture
// deletes the file before each test, so the number of lines can be compared with the number of
// events. The tests check the wording and escaping of each event, that lines from several threads
// stay whole, and that a symlink in place of the log is refused.
constexpr char kLog[] = "/var/log/zent-system.log";

// A missing log reads as no lines. A line break that got through unescaped would show up here as
// an extra line.
std::vector<std::string> LogLines() {
  std::istringstream text(klib_test::ReadAll(kLog));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

struct EventCase {
  const char* name;
  unsigned int id;
  const char* strings[4];
  const char* line;  // the line after the time
};

// Which string names the record depends on the id: the first for 0x13100005, the second for
// 0x13100029 and the fourth for 0x13100013. An id without wording prints all four in brackets, a
// null one as []. In the last row control characters come out as visible escapes and a backslash
// is doubled, so one event stays one line.
constexpr EventCase kEvents[] = {
    {"daemon started",
     0x13100003,
     {"enabled", "", "", ""},
     "info 2 0x13100003 The DDNS update service was enabled."},
    {"daemon stop failed",
     0x13100004,
     {"disabled", "", "", ""},
     "info 2 0x13100004 The DDNS update service could not be disabled."},
    {"password changed",
     0x13100005,
     {"dyndns", "", "", ""},
     "info 2 0x13100005 DDNS record [dyndns]: the password was changed."},
    {"field changed",
     0x13100013,
     {"Host name", "old.example", "new.example", "dyndns"},
     "info 2 0x13100013 DDNS record [dyndns]: Host name changed from [old.example] to "
     "[new.example]."},
    {"record added",
     0x13100029,
     {"add", "dyndns", "", ""},
     "info 2 0x13100029 DDNS record [dyndns]: add succeeded."},
    {"record delete failed",
     0x13100030,
     {"delete", "dyndns", "", ""},
     "info 2 0x13100030 DDNS record [dyndns]: delete failed."},
    {"unworded id", 0x0badf00d, {"a", "b", nullptr, "d"}, "info 2 0x0badf00d event [a] [b] [] [d]"},
    {"line breaks cannot forge a line",
     0x13100013,
     {"Host\nname", "a\r\n2026 info 2 0x13100029 forged", "\\\t\x01", "x"},
     "info 2 0x13100013 DDNS record [x]: Host\\nname changed from [a\\r\\n2026 info 2 "
     "0x13100029 forged] to [\\\\\\t\\x01]."},
};

class SystemLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!klib_test::InApplianceSandbox()) GTEST_SKIP() << "runs only inside the sandbox";
    unlink(kLog);
  }
};

TEST_F(SystemLogTest, OneWordedLinePerEvent) {
  for (const EventCase& c : kEvents) {
    ZENTLogSet1(2, 1, c.id, c.strings[0], c.strings[1], c.strings[2], c.strings[3]);
  }
  std::vector<std::string> lines = LogLines();
  // Must stop the test on a mismatch, because the loop below uses the line's index to pick the
  // event.
  ASSERT_EQ(lines.size(), std::size(kEvents));
  // Matches date, time, zone offset and the space after them. The suffix of the match is then the
  // rest of the line, which can be compared exactly although the time differs on each run.
  const std::regex time(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d{4} )");
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(kEvents[i].name);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(lines[i], match, time)) << lines[i];
    EXPECT_EQ(match.suffix().str(), kEvents[i].line);
  }
  EXPECT_EQ(ZENTLogSet1(1, 3, 0x13100003, "x", "", "", ""), 0);
  // The number after the word is the first argument: 2 in the table, 1 here.
  EXPECT_NE(LogLines().back().find(" error 1 0x13100003 "), std::string::npos);
}

TEST_F(SystemLogTest, ConcurrentEventsKeepWholeLines) {
  constexpr int kThreads = 4;
  constexpr int kEach = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      // Each thread logs its own digit, 0 to 3, as the record name, which the single \d of the
      // pattern below accepts.
      std::string id = std::to_string(t);
      for (int i = 0; i < kEach; ++i) ZENTLogSet1(2, 1, 0x13100029, "add", id.c_str(), "", "");
    });
  }
  for (auto& thread : threads) thread.join();
  std::vector<std::string> lines = LogLines();
  // 4 threads with 50 events each must give 200 lines. A lost event changes the count, while two
  // events mixed into one line fail the pattern.
  EXPECT_EQ(lines.size(), static_cast<size_t>(kThreads * kEach));
  const std::regex whole(R"(^\S+ info 2 0x13100029 DDNS record \[\d\]: add succeeded\.$)");
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, whole)) << line;
}

TEST_F(SystemLogTest, SymlinkAtTheLogIsNotWrittenThrough) {
  const char kTarget[] = "/var/log/elsewhere";
  // The target has content of its own, so both appending and truncating through the link would be
  // noticed.
  klib_test::WriteAll(kTarget, "precious\n");
  ASSERT_EQ(symlink(kTarget, kLog), 0);
  EXPECT_LT(ZENTLogSet1(2, 1, 0x13100003, "enabled", "", "", ""), 0);
  EXPECT_EQ(klib_test::ReadAll(kTarget), "precious\n");
  unlink(kLog);
  // SetUp removes only the log, so the target has to be removed here.
  unlink(kTarget);
}

}  // namespace
