/*
 * Runs DDNSHandler::testRecord against the fake platform and checks what it answers, which
 * platform calls it makes and what it leaves behind. A test first queues the daemon's status
 * writes on a virtual clock, then makes the one blocking handler call, during which that clock
 * advances, and afterwards reads the answers, the journal and the store. The handler tries the
 * parameters in a scratch section named test_record, while the outcome arrives under the
 * provider's own id. That is why the fixture seeds earlier texts for A: the handler has to put
 * them back once it has answered.
 */
#include <string>
#include <vector>

#include "ddns_handler.h"
#include "fake_platform.h"
#include "manage_fixture.h"

namespace {

using manage_test::Answers;
using manage_test::Event;
using manage_test::ExpectInOrder;
using manage_test::Formats;
using manage_test::RecordParams;

using Strings = std::vector<std::string>;

// Both texts differ from what the queued daemon writes report, so a restore that did not happen
// shows up as a wrong value.
constexpr char kOldStatus[] = "Updated before";
constexpr char kOldLast[] = "2026-12-22 18:00:00 +0100";  // the field's full 25 characters
constexpr char kSuccess[] = "answer success {\"status\":\"Update OK\"}";

class TestRecordTest : public fake::Test {
 protected:
  // Also called by hand for each row of EveryWayOut, so it must build the complete starting state
  // and not rely on running once per test.
  void SetUp() override {
    fake::Test::SetUp();
    fake::Store("A", fake::MakeRecord("A"));
    fake::SetValue(fake::kStatusFile, "A", kOldStatus);
    fake::SetValue(fake::kLastUpdatedFile, "A", kOldLast);
  }
};

// Returns after the virtual wait is over. Timed writes, scripted results and the running set must
// therefore be in place before this call.
void RunTest(fake::Call& call) { DDNSHandler::testRecord(&call.request, &call.response); }

// The daemon marks A "loading" when it takes the scratch section, within the first
// second.
void DaemonTakesIt() { fake::W().timedWrites.push_back({1, fake::kStatusFile, "A", "loading"}); }

// The daemon takes the section and reports its outcome for A after `at` seconds.
void DaemonReportsAt(unsigned int at, const std::string& status = "Update OK") {
  // A real test passes through loading first; the final texts follow at the later second.
  DaemonTakesIt();
  fake::W().timedWrites.push_back({at, fake::kStatusFile, "A", status});
  fake::W().timedWrites.push_back({at, fake::kLastUpdatedFile, "A", "2026-12-22 19:00:00 +0100"});
}

// Each row leaves testRecord at a different point, and the shared checks below derive the expected
// calls from the row's flags. A new exit needs a row with consistent flags rather than checks of
// its own.
TEST_F(TestRecordTest, EveryWayOut) {
  struct Case {
    const char* name;
    bool withProvider;
    bool running;          // ddnsd runs before the test
    // The scripted result applies to the call whose argument matches arg, which keeps other calls
    // of the same function working.
    const char* function;  // one call scripted, or null
    int result;
    const char* arg;
    bool reports;  // the daemon reports an outcome after 5 s, else stays loading
    Strings answers;
    // The handler sleeps two seconds before it reads the status, so a report at second 5 is missed
    // at 2 and 4 and found at 6.
    unsigned int seconds;  // virtual seconds the test took
    // Stays false when the handler leaves before it needs the daemon; the start, stop and request
    // counts below then have to be zero.
    bool daemonChecked;    // the daemon was looked at
    bool restored;         // the saved texts were written back
    bool runningAfter;
  };
  // Rows follow the handler's progress: parameters, scratch section, daemon, waiting, cleaning up.
  // Refusal has two forms here: ZENTDDNSUpdate refuses with 0, the other scripted calls fail with
  // -1. The last row expects two answers, because success has already been sent when the deletion
  // fails.
  const Case kCases[] = {
      {"no provider",
       false,
       false,
       nullptr,
       0,
       "",
       true,
       {"answer error 114 \"WEBAPI_ERR_NO_REQUIRED_PARAM\""},
       0,
       false,
       false,
       false},
      {"scratch section refused",
       true,
       true,
       "ZENTDDNSConfigSet",
       -1,
       "test_record",
       true,
       {"answer error 1404 \"ERR_SET_RECORD_FAILED\""},
       0,
       false,
       false,
       true},
      {"daemon cannot start",
       true,
       false,
       "ZENTDDNSDaemonAction",
       -1,
       "3",
       true,
       {"answer error 1415 \"ERR_START_DAEMON_FAILED,\""},
       0,
       true,
       false,
       false},
      {"running daemon refuses",
       true,
       true,
       "ZENTDDNSUpdate",
       0,
       "test_record",
       true,
       {"answer error 1407 \"ERR_UPDATE_FAILED\""},
       0,
       true,
       false,
       true},
      {"no outcome in time",
       true,
       true,
       nullptr,
       0,
       "",
       false,
       {"answer error 1409 \"ERR_OPERATION_TIMEOUT\""},
       62,
       true,
       true,
       true},
      {"success, daemon started for the test",
       true,
       false,
       nullptr,
       0,
       "",
       true,
       {kSuccess},
       6,
       true,
       true,
       false},
      {"success, daemon running",
       true,
       true,
       nullptr,
       0,
       "",
       true,
       {kSuccess},
       6,
       true,
       true,
       true},
      {"success, scratch section left behind",
       true,
       true,
       "ZENTDDNSConfigDel",
       -1,
       "",
       true,
       {kSuccess, "answer error 1406 \"ERR_DELETE_RECORD_FAILED\""},
       6,
       true,
       true,
       true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The framework calls SetUp once for the whole test. Without this call the journal counts, the
    // clock and the scripts of one row would carry over into the next.
    SetUp();
    if (c.running) fake::W().running.insert(fake::kDdnsd);
    // Must follow SetUp, which would otherwise discard the script.
    if (c.function) fake::Script(c.function, c.result, c.arg);
    if (c.reports) {
      DaemonReportsAt(5);
    } else {
      // The status stays at loading, which the handler does not take for an outcome, so it waits
      // until its limit at 62 seconds.
      DaemonTakesIt();
    }
    Json::Value params = RecordParams("A");
    // The other parameters stay, so the refusal can be due to the provider alone.
    if (!c.withProvider) params.removeMember("provider");
    fake::Call call(params);
    RunTest(call);

    EXPECT_EQ(Answers(), c.answers);
    EXPECT_EQ(fake::W().now, c.seconds);
    // Without a provider the handler neither reads the stored record nor writes a scratch section.
    EXPECT_EQ(fake::Count("ZENTDDNSConfigGet(A)"), c.withProvider ? 1 : 0);
    EXPECT_EQ(fake::Count("ZENTDDNSConfigSet(test_record)"), c.withProvider ? 1 : 0);
    // The deletion is attempted once on every way out, even where no scratch section was written.
    EXPECT_EQ(fake::Count("ZENTDDNSConfigDel(test_record)"), 1);
    // The true asks for a partial match, since the journal entry goes on with the program's path.
    EXPECT_EQ(fake::Count("KLIBCBlProcessIsAlive(", true) > 0, c.daemonChecked);
    // The handler leaves the daemon as it found it: one started for the test is gone again, one
    // that ran before still runs.
    EXPECT_EQ(fake::W().running.count(fake::kDdnsd) == 1, c.runningAfter);
    // A started daemon gets no request; a running one is asked for the scratch section.
    bool asked = c.daemonChecked && c.running;
    EXPECT_EQ(fake::Count("ZENTDDNSUpdate(test_record)"), asked ? 1 : 0);
    // Action 3 starts the daemon and action 1 stops it.
    EXPECT_EQ(fake::Count("ZENTDDNSDaemonAction(3)"), c.daemonChecked && !c.running ? 1 : 0);
    // The stop is also sent after a failed start, as in the row "daemon cannot start", where both
    // counts are 1.
    EXPECT_EQ(fake::Count("ZENTDDNSDaemonAction(1)"), c.daemonChecked && !c.running ? 1 : 0);
    // One write per file, status and last update time. The values seeded in SetUp and the daemon's
    // timed writes do not appear as calls, so 0 means the handler wrote nothing.
    EXPECT_EQ(fake::Count("KLIBCFileSetKeyValue(", true), c.restored ? 2 : 0);
    if (c.restored) {
      EXPECT_EQ(fake::Value(fake::kStatusFile, "A"), std::string(kOldStatus));
      EXPECT_EQ(fake::Value(fake::kLastUpdatedFile, "A"), std::string(kOldLast));
      // The answer goes out before the old texts return, and the scratch section is removed last.
      ExpectInOrder(
          {c.answers[0], "KLIBCFileSetKeyValue(/tmp/ddns.status, A, Updated before)",
           "KLIBCFileSetKeyValue(/tmp/ddns.lastupdated, A, " + std::string(kOldLast) + ")",
           "ZENTDDNSConfigDel(test_record)"});
    }
    // Two answers mean the deletion failed, so test_record is still expected in the store.
    Strings sections = {"A"};
    if (c.answers.size() == 2) sections.push_back("test_record");
    EXPECT_EQ(fake::Sections(), sections);
    // The provider's own record is never touched.
    EXPECT_EQ(fake::Count("ZENTDDNSConfigSet(A)"), 0);
    EXPECT_EQ(fake::Count("ZENTDDNSConfigDel(A)"), 0);
  }
}

// Fixes the complete sequence for a daemon that was not running. Starting and stopping each raise
// the same event with a different state, and the stop comes after the scratch section is gone. An
// asterisk ends a pattern whose remainder does not matter.
TEST_F(TestRecordTest, StartedDaemonIsStoppedAfterTheAnswerAndTheRestore) {
  DaemonReportsAt(5);
  fake::Call call(RecordParams("A"));
  RunTest(call);
  ExpectInOrder({"ZENTDDNSConfigGet(A)", "ZENTDDNSConfigSet(test_record)",
                 "KLIBCBlProcessIsAlive(/usr/zent/sbin/ddnsd)", "ZENTDDNSDaemonAction(3)",
                 Event("0x13100003", "enabled"), "sleep(2)", "KLIBCFileGetKeyValue(*", kSuccess,
                 "KLIBCFileSetKeyValue(/tmp/ddns.status, A, Updated before)",
                 "KLIBCFileSetKeyValue(/tmp/ddns.lastupdated, A, *",
                 "ZENTDDNSConfigDel(test_record)", "ZENTDDNSDaemonAction(1)",
                 Event("0x13100003", "disabled")});
}

TEST_F(TestRecordTest, LeftOutParametersComeFromTheStoredRecord) {
  fake::W().running.insert(fake::kDdnsd);
  fake::Script("ZENTDDNSConfigDel", -1, "test_record");  // keeps the scratch section to look at
  DaemonReportsAt(3);
  // Sends just two fields, so the user name and password in the scratch section must have been
  // taken from A.
  Json::Value params(Json::objectValue);
  params["provider"] = "A";
  params["hostname"] = "tried.example.com";
  fake::Call call(params);
  RunTest(call);

  const _tag_DDNS_INFO_* scratch = fake::Stored("test_record");
  ASSERT_NE(scratch, nullptr);
  // The section is called test_record but its id stays A, which is why the outcome is filed under
  // A.
  EXPECT_STREQ(scratch->id, "A");
  EXPECT_STREQ(scratch->hostname, "tried.example.com");
  EXPECT_STREQ(scratch->username, "user");
  EXPECT_STREQ(scratch->passwd, "secret");
  // The tried host name must not leak into the stored record.
  EXPECT_STREQ(fake::Stored("A")->hostname, "A.example.com");
}

// With no stored record there are no old texts to put back, so the reported status remains. "Bad
// auth" is still a success answer: success means that an outcome arrived, not that the provider
// accepted the data.
TEST_F(TestRecordTest, ProviderWithoutStoredRecordKeepsTheOutcome) {
  fake::W().running.insert(fake::kDdnsd);
  Json::Value params = RecordParams("B");  // B has no record; the daemon reports under B
  fake::W().timedWrites.push_back({1, fake::kStatusFile, "B", "loading"});
  fake::W().timedWrites.push_back({3, fake::kStatusFile, "B", "Bad auth"});
  fake::Call call(params);
  RunTest(call);

  EXPECT_EQ(Answers(), Strings{"answer success {\"status\":\"Bad auth\"}"});
  EXPECT_EQ(fake::Value(fake::kStatusFile, "B"), std::string("Bad auth"));
  EXPECT_EQ(fake::Count("KLIBCFileSetKeyValue(", true), 0);
}

// Of 70 characters the first 63 are answered and the last 7 dropped, without an error.
TEST_F(TestRecordTest, LongStatusIsAnsweredCut) {
  fake::W().running.insert(fake::kDdnsd);
  DaemonReportsAt(3, std::string(70, 's'));
  fake::Call call(RecordParams("A"));
  RunTest(call);
  // Stops the test here when there is no answer, since the next line indexes the first one.
  ASSERT_EQ(call.answers().size(), 1u);
  EXPECT_EQ(call.answers()[0].data["status"].asString(), std::string(63, 's'));
}

TEST_F(TestRecordTest, FailedRestoresAreOnlyLogged) {
  fake::W().running.insert(fake::kDdnsd);
  DaemonReportsAt(3);
  // Given without an argument, the script hits both restores. The second is still tried after the
  // first has failed, and the answer stays a single success.
  fake::Script("KLIBCFileSetKeyValue", -1);
  fake::Call call(RecordParams("A"));
  RunTest(call);

  EXPECT_EQ(Answers(), Strings{kSuccess});
  EXPECT_EQ(fake::Messages(),
            (Strings{"Restore status [A:Updated before] failed",
                     "Restore lastUpdated [A:" + std::string(kOldLast) + "] failed"}));
  // The raw formats begin with a source position that the messages above leave out, so both forms
  // are compared.
  EXPECT_EQ(Formats(), (Strings{"%s:%d Restore status [%s:%s] failed",
                                "%s:%d Restore lastUpdated [%s:%s] failed"}));
}

// The number 12 is not converted to text but treated like a missing provider, before any record is
// read or the daemon looked at.
TEST_F(TestRecordTest, ProviderThatIsNoTextIsRefusedBeforeAnything) {
  Json::Value params = RecordParams("A");
  params["provider"] = 12;
  fake::Call call(params);
  RunTest(call);
  EXPECT_EQ(Answers(), Strings{"answer error 114 \"WEBAPI_ERR_NO_REQUIRED_PARAM\""});
  EXPECT_EQ(fake::Count("ZENTDDNSConfigGet(", true), 0);
  EXPECT_EQ(fake::Count("ZENTDDNSConfigSet(", true), 0);
  EXPECT_EQ(fake::Count("KLIBCBlProcessIsAlive(", true), 0);
}

}  // namespace
