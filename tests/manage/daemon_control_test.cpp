/*
 * Checks the DDNSHandler functions that write the status files, switch the service, and start or
 * stop its daemons. A fake platform stands in for the system, and fake::Script makes one of its
 * calls fail, if wanted only for a given argument. Failures can show in three places: the returned
 * value, a diagnostic line and an audit event. The tests compare whole journals and message lists,
 * so an extra, missing or reordered call fails too. Table tests reset the fake for each row, so a
 * script does not reach the next one.
 */
#include <string>
#include <vector>

#include "ddns_handler.h"
#include "fake_platform.h"
#include "manage_fixture.h"

namespace {

using manage_test::Event;
using manage_test::Events;
using manage_test::Formats;

using Strings = std::vector<std::string>;

class DaemonControlTest : public fake::Test {};

TEST_F(DaemonControlTest, SetStatusFileWritesBothFilesWhateverTheFirstGave) {
  struct Case {
    const char* name;
    const char* failingPath;  // the write scripted to fail, or null
    bool result;
    const char* status;       // "/tmp/ddns.status" of A afterwards, or null
    const char* lastupdated;  // "/tmp/ddns.lastupdated" of A afterwards, or null
    const char* message;      // the one diagnostic line, or null
  };
  // One refused write is enough for a false result, but the other file must still be written.
  constexpr Case kCases[] = {
      {"both written", nullptr, true, "loading", "loading", nullptr},
      {"status refused", "/tmp/ddns.status", false, nullptr, "loading",
       "Failed to set status to loading\n"},
      {"lastupdated refused", "/tmp/ddns.lastupdated", false, "loading", nullptr,
       "Failed to set lastupdated to loading\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    // The path limits the scripted failure to one of the two files.
    if (c.failingPath) fake::Script("KLIBCFileSetKeyValue", -1, c.failingPath);
    EXPECT_EQ(DDNSHandler::SetStatusFile("A", "loading", "loading"), c.result);
    // A refused write is in the journal as well, so both calls are expected in every row.
    EXPECT_EQ(fake::Entries("KLIBCFileSetKeyValue("),
              (Strings{"KLIBCFileSetKeyValue(/tmp/ddns.status, A, loading)",
                       "KLIBCFileSetKeyValue(/tmp/ddns.lastupdated, A, loading)"}));
    // Comparing optionals tells a key that was never written from one with an empty value.
    EXPECT_EQ(fake::Value(fake::kStatusFile, "A"),
              c.status ? std::optional<std::string>(c.status) : std::nullopt);
    EXPECT_EQ(fake::Value(fake::kLastUpdatedFile, "A"),
              c.lastupdated ? std::optional<std::string>(c.lastupdated) : std::nullopt);
    EXPECT_EQ(fake::Messages(), c.message ? Strings{c.message} : Strings{});
  }
}

TEST_F(DaemonControlTest, BothStatusWritesRefused) {
  fake::Script("KLIBCFileSetKeyValue", -1);
  // The two values differ here, so the messages show that each one names the value of its own
  // file.
  EXPECT_FALSE(DDNSHandler::SetStatusFile("A", "disabled", "gone"));
  EXPECT_EQ(Formats(), (Strings{"%s:%d Failed to set status to %s\n",
                                "%s:%d Failed to set lastupdated to %s\n"}));
  EXPECT_EQ(fake::Messages(),
            (Strings{"Failed to set status to disabled\n", "Failed to set lastupdated to gone\n"}));
}

TEST_F(DaemonControlTest, SelectionAndServiceSwitchWrites) {
  EXPECT_FALSE(DDNSHandler::setSelectedDDNS(nullptr));
  // A null name must be turned down before any platform call, and without a log line.
  EXPECT_TRUE(fake::W().journal.empty());
  EXPECT_TRUE(fake::W().logs.empty());

  EXPECT_TRUE(DDNSHandler::setSelectedDDNS("A"));
  EXPECT_TRUE(DDNSHandler::setDDNSEnable(true));
  EXPECT_EQ(fake::Value(fake::kSettingsFile, "ddns_select"), std::string("A"));
  // The switch is stored as yes or no, while the failure message further down prints it as 1 or 0.
  EXPECT_EQ(fake::Value(fake::kSettingsFile, "ddns_update"), std::string("yes"));
  EXPECT_TRUE(DDNSHandler::setDDNSEnable(false));
  EXPECT_EQ(fake::Value(fake::kSettingsFile, "ddns_update"), std::string("no"));
  EXPECT_TRUE(fake::W().logs.empty());

  // Both keys live in the settings file, so this one script makes the selection and the switch
  // fail.
  fake::Script("KLIBCFileSetKeyValue", -1, fake::kSettingsFile);
  EXPECT_FALSE(DDNSHandler::setSelectedDDNS("B"));
  EXPECT_FALSE(DDNSHandler::setDDNSEnable(true));
  EXPECT_FALSE(DDNSHandler::setDDNSEnable(false));
  EXPECT_EQ(Formats(), (Strings{"%s:%d Failed to set '%s = %s' at file %s",
                                "%s:%d Failed to setddns_update to %d of /etc/zentinfo.conf",
                                "%s:%d Failed to setddns_update to %d of /etc/zentinfo.conf"}));
  EXPECT_EQ(fake::Messages(), (Strings{"Failed to set 'ddns_select = B' at file /etc/zentinfo.conf",
                                       "Failed to setddns_update to 1 of /etc/zentinfo.conf",
                                       "Failed to setddns_update to 0 of /etc/zentinfo.conf"}));
}

struct DaemonCase {
  const char* name;
  int action;        // scripted result of the daemon action; 1 leaves the fake to act
  bool seenRunning;  // start only: the daemon is found running right after
  bool result;
  // Null where no event is expected, as for a daemon that started but was not found running.
  const char* event;    // the one audit event's id
  const char* message;  // the one diagnostic line, or null
};

TEST_F(DaemonControlTest, DaemonStart) {
  // Only the result of the start action decides the returned value, so the second row is still
  // true although the daemon is not found; it just logs no event. Result 0 adds "no such service "
  // to the line and -1 adds "failed ". For -2 both %s are empty, which leaves the two spaces at
  // the end of "Start ddnsd result:  ".
  constexpr DaemonCase kCases[] = {
      {"started and running", 1, true, true, "0x13100003", nullptr},
      {"started but not found running", 1, false, true, nullptr, nullptr},
      {"no such service", 0, false, false, "0x13100004", "Start ddnsd result: no such service "},
      {"failed", -1, false, false, "0x13100004", "Start ddnsd result: failed "},
      {"other failure", -2, false, false, "0x13100004", "Start ddnsd result:  "},
  };
  for (const DaemonCase& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    if (c.action != 1) fake::Script("ZENTDDNSDaemonAction", c.action, "3");
    // The failing rows set this too, but there it has no effect, since the liveness is not asked
    // after a failed start.
    if (!c.seenRunning) fake::Script("KLIBCBlProcessIsAlive", 0);
    EXPECT_EQ(DDNSHandler::DDNSServiceStart(), c.result);
    // The liveness is asked once, right after a start that was done; the line
    // comes before the event.
    Strings journal = {"ZENTDDNSDaemonAction(3)"};
    if (c.action > 0) journal.push_back("KLIBCBlProcessIsAlive(/usr/zent/sbin/ddnsd)");
    if (c.message) journal.push_back("syslog(3, " + std::string(c.message) + ")");
    if (c.event) journal.push_back(Event(c.event, "enabled"));
    // Compares the entire journal, so a second liveness check or an event before the diagnostic
    // line would fail.
    EXPECT_EQ(fake::W().journal, journal);
    if (c.message) {
      EXPECT_EQ(Formats(), Strings{"%s:%d Start ddnsd result: %s%s "});
    }
  }
}

TEST_F(DaemonControlTest, DaemonStop) {
  // The seenRunning column is not read here, because a stop is not followed by a liveness check.
  // Each row has an event, which is why it is added below without a null test.
  constexpr DaemonCase kCases[] = {
      {"stopped", 1, false, true, "0x13100003", nullptr},
      {"no such service", 0, false, false, "0x13100004", "Stop ddnsd result: no such service "},
      {"failed", -1, false, false, "0x13100004", "Stop ddnsd result: failed "},
      {"other failure", -2, false, false, "0x13100004", "Stop ddnsd result:  "},
  };
  for (const DaemonCase& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    // The daemon must be running first, or its absence afterwards would not show that the stop did
    // anything.
    fake::W().running.insert(fake::kDdnsd);
    if (c.action != 1) fake::Script("ZENTDDNSDaemonAction", c.action, "1");
    EXPECT_EQ(DDNSHandler::DDNSServiceStop(), c.result);
    Strings journal = {"ZENTDDNSDaemonAction(1)"};
    if (c.message) journal.push_back("syslog(3, " + std::string(c.message) + ")");
    journal.push_back(Event(c.event, "disabled"));
    EXPECT_EQ(fake::W().journal, journal);
    if (c.message) {
      EXPECT_EQ(Formats(), Strings{"%s:%d Stop ddnsd result: %s%s "});
    }
    // Only the unscripted row lets the fake stop the daemon; after a scripted failure it must
    // still be listed as running.
    EXPECT_EQ(fake::W().running.count(fake::kDdnsd) == 0, c.action == 1);
  }
}

TEST_F(DaemonControlTest, RelayDaemonRunsWithOneOptionAndItsResultIsPassedOn) {
  EXPECT_EQ(DDNSHandler::hupRelayd(), 0);
  // A failure comes back unchanged and is not logged here. Reporting it is left to the caller, as
  // createRecord does with its own message.
  fake::Script("KLIBCExec", -3);
  EXPECT_EQ(DDNSHandler::hupRelayd(), -3);
  EXPECT_EQ(fake::W().journal, (Strings{"KLIBCExec(/usr/zent/sbin/zentrelayd, -U)",
                                        "KLIBCExec(/usr/zent/sbin/zentrelayd, -U)"}));
  EXPECT_TRUE(fake::W().logs.empty());
}

}  // namespace
