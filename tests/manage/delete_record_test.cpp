/*
 * Exercises deleteRecord with its kinds of request: no id, which empties the whole store through a
 * shell command, one id, or an array of ids. Delete hands the fake request and response to the
 * handler, and the outcome is read back from the fake journal, store and settings. A successful
 * deletion by id is followed, after the answer, by the relay signal, a new choice of the default
 * record and the heartbeat check. The service check comes last whether or not the deletion worked,
 * and stops the daemon when the service is off.
 */
#include <string>
#include <vector>

#include "ddns_handler.h"
#include "fake_platform.h"
#include "manage_fixture.h"

namespace {

using manage_test::Answers;
using manage_test::Event;
using manage_test::Events;
using manage_test::ExpectInOrder;

using Strings = std::vector<std::string>;

constexpr char kSuccess[] = "answer success null";
constexpr char kNoParam[] = "answer error 114 \"WEBAPI_ERR_NO_REQUIRED_PARAM\"";
constexpr char kDeleteFailed[] = "answer error 1406 \"ERR_DELETE_RECORD_FAILED\"";

class DeleteRecordTest : public fake::Test {};

void Delete(fake::Call& call) { DDNSHandler::deleteRecord(&call.request, &call.response); }

// Builds the array in the given order, which is the order of deletion. Starting from arrayValue
// keeps an empty list an array; a default Json::Value would be null, which the handler refuses
// while it accepts an empty array.
Json::Value Ids(const Strings& ids) {
  Json::Value array(Json::arrayValue);
  for (const std::string& id : ids) array.append(id);
  return array;
}

TEST_F(DeleteRecordTest, WithoutIdTheStoreIsEmptiedThroughTheShell) {
  for (bool serviceOn : {true, false}) {
    SCOPED_TRACE(serviceOn ? "service on" : "service off");
    fake::Reset();
    fake::Store("A", fake::MakeRecord("A"));
    fake::SetValue(fake::kSettingsFile, "ddns_update", serviceOn ? "yes" : "no");
    fake::SetValue(fake::kSettingsFile, "ddns_select", "A");
    fake::Call call;
    Delete(call);

    EXPECT_EQ(fake::W().commands, Strings{"/bin/echo > /etc/ddns.conf"});
    EXPECT_TRUE(fake::Sections().empty());
    // Complete journal of this path: the answer comes before the service check, and a switched-off
    // service adds the daemon stop and its event. As the comparison is exact, one extra call would
    // fail the test.
    Strings journal = {"system(/bin/echo > /etc/ddns.conf)", kSuccess, "ZENTDDNSIsServiceEnable()"};
    if (!serviceOn) {
      journal.push_back("ZENTDDNSDaemonAction(1)");
      journal.push_back(Event("0x13100003", "disabled"));
    }
    // No event, no relay, no recomputation, no heartbeat.
    EXPECT_EQ(fake::W().journal, journal);
    // The setting still names A although its record is gone, because this path does not choose a
    // default again.
    EXPECT_EQ(fake::Value(fake::kSettingsFile, "ddns_select"), std::string("A"));
  }
}

TEST_F(DeleteRecordTest, ByIdOrIds) {
  struct Case {
    const char* name;
    Json::Value id;
    const char* failing;  // ConfigDel scripted to fail for this id, or null
    const char* answer;
    Strings deletes;   // ConfigDel calls, in order
    Strings events;    // deletion events, in order
    Strings sections;  // the store afterwards (A, B, C stored before)
    bool followUps;    // relay told and default recomputed
  };
  // The array A, B, C with B failing stops there: A is gone, C is not tried, and B and C remain
  // stored. Types are checked before anything is deleted, so A, B, 3 deletes nothing, not even A.
  // An empty array passes that check and succeeds, follow-ups included.
  const Case kCases[] = {
      {"one id",
       "B",
       nullptr,
       kSuccess,
       {"B"},
       {Event("0x13100029", "delete", "B")},
       {"A", "C"},
       true},
      {"an id without record",
       "X",
       nullptr,
       kSuccess,
       {"X"},
       {Event("0x13100029", "delete", "X")},
       {"A", "B", "C"},
       true},
      {"one id that fails",
       "B",
       "B",
       kDeleteFailed,
       {"B"},
       {Event("0x13100030", "delete", "B")},
       {"A", "B", "C"},
       false},
      {"an array in order",
       Ids({"C", "A"}),
       nullptr,
       kSuccess,
       {"C", "A"},
       {Event("0x13100029", "delete", "C"), Event("0x13100029", "delete", "A")},
       {"B"},
       true},
      {"an array stopping at its first failure",
       Ids({"A", "B", "C"}),
       "B",
       kDeleteFailed,
       {"A", "B"},
       {Event("0x13100029", "delete", "A"), Event("0x13100030", "delete", "B")},
       {"B", "C"},
       false},
      {"an empty array",
       Json::Value(Json::arrayValue),
       nullptr,
       kSuccess,
       {},
       {},
       {"A", "B", "C"},
       true},
      {"a number", Json::Value(7), nullptr, kNoParam, {}, {}, {"A", "B", "C"}, false},
      {"an object",
       Json::Value(Json::objectValue),
       nullptr,
       kNoParam,
       {},
       {},
       {"A", "B", "C"},
       false},
      {"null", Json::Value(), nullptr, kNoParam, {}, {}, {"A", "B", "C"}, false},
      {"an array holding a number",
       [] {
         // Ids takes strings only, so the number is appended afterwards. It sits behind two valid
         // ids to show that a late bad element refuses the whole array.
         Json::Value ids = Ids({"A", "B"});
         ids.append(3);
         return ids;
       }(),
       nullptr,
       kNoParam,
       {},
       {},
       {"A", "B", "C"},
       false},
  };
  for (const Case& c : kCases) {
    for (bool serviceOn : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (serviceOn ? ", service on" : ", service off"));
      fake::Reset();
      for (const char* id : {"A", "B", "C"}) fake::Store(id, fake::MakeRecord(id, "false"));
      if (c.failing) fake::Script("ZENTDDNSConfigDel", -1, c.failing);
      // The recomputation leaves the switch off (no enabled record); a scripted
      // answer stands for a service that stays on.
      if (serviceOn) fake::Script("ZENTDDNSIsServiceEnable", 1);
      Json::Value params(Json::objectValue);
      // Assigned even when null, so the null case sends an id member that holds null. That is
      // refused, whereas leaving the member out would empty the store.
      params["id"] = c.id;
      fake::Call call(params);
      Delete(call);

      EXPECT_EQ(Answers(), Strings{c.answer});
      Strings deletes;
      for (const std::string& id : c.deletes) deletes.push_back("ZENTDDNSConfigDel(" + id + ")");
      EXPECT_EQ(fake::Entries("ZENTDDNSConfigDel("), deletes);
      Strings events = c.events;
      if (!serviceOn) events.push_back(Event("0x13100003", "disabled"));
      EXPECT_EQ(Events(), events);
      EXPECT_EQ(fake::Sections(), c.sections);
      EXPECT_EQ(fake::Count("KLIBCExec(/usr/zent/sbin/zentrelayd, -U)"), c.followUps ? 1 : 0);
      EXPECT_EQ(fake::Count("ZENTDDNSEnumSection(", true), c.followUps ? 1 : 0);
      EXPECT_EQ(fake::Count("ZENTDDNSIsHeartbeatEnable()"), c.followUps ? 1 : 0);
      // A request that carries an id, valid or not, must not reach the path that empties the store
      // through the shell.
      EXPECT_TRUE(fake::W().commands.empty());
      // The daemon is stopped on every path when the service is not enabled.
      EXPECT_EQ(fake::Count("ZENTDDNSDaemonAction(1)"), serviceOn ? 0 : 1);
      EXPECT_EQ(fake::W().journal.back(),
                serviceOn ? "ZENTDDNSIsServiceEnable()" : Event("0x13100003", "disabled"));
    }
  }
}

TEST_F(DeleteRecordTest, FollowUpsRunAfterTheAnswerInOrder) {
  fake::Store("Zentrova", fake::MakeRecord("Zentrova", "false", "yes"));
  fake::Store("A", fake::MakeRecord("A", "false"));
  fake::SetValue(fake::kStatusFile, "Zentrova", "Updated");
  fake::SetValue(fake::kLastUpdatedFile, "Zentrova", "2026-01-01 10:00");
  Json::Value params(Json::objectValue);
  params["id"] = Ids({"Zentrova"});
  fake::Call call(params);
  Delete(call);

  // Zentrova was the only record with the heartbeat on, so the check after its deletion stops the
  // heartbeat daemon. The remaining A is disabled, so ddns_update becomes "no" and the DDNS daemon
  // is stopped too.
  ExpectInOrder({"ZENTDDNSConfigDel(Zentrova)", Event("0x13100029", "delete", "Zentrova"), kSuccess,
                 "KLIBCExec(/usr/zent/sbin/zentrelayd, -U)", "ZENTDDNSEnumSection(/etc/ddns.conf)",
                 "KLIBCFileSetKeyValue(/etc/zentinfo.conf, ddns_update, no)",
                 "ZENTDDNSConfigEnumFree()", "ZENTDDNSIsHeartbeatEnable()",
                 "ZENTDDNSZentHeartBeatdStop()", "ZENTDDNSIsServiceEnable()",
                 "ZENTDDNSDaemonAction(1)", Event("0x13100003", "disabled")});
  EXPECT_EQ(fake::Count("ZENTDDNSZentHeartbeatStop()"), 0);  // the service is not told
  // The deleted record's status entries stay.
  EXPECT_EQ(fake::Value(fake::kStatusFile, "Zentrova"), std::string("Updated"));
  EXPECT_EQ(fake::Value(fake::kLastUpdatedFile, "Zentrova"), std::string("2026-01-01 10:00"));
}

TEST_F(DeleteRecordTest, HeartbeatDaemonStopsWhenTheHeartbeatIsNoLongerOn) {
  struct Case {
    const char* name;
    bool zentrova;  // a Zentrova record with the heartbeat on is stored
    const char* id;
    bool stopped;
  };
  // In the third case no heartbeat was on before either. The stop is sent all the same, as the
  // decision rests on the state after the deletion and not on a change.
  constexpr Case kCases[] = {
      {"Zentrova deleted", true, "Zentrova", true},
      {"other record deleted, heartbeat still on", true, "A", false},
      {"other record deleted, no heartbeat", false, "A", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    // Set directly, because with a daemon that was not running the last check would pass even if
    // no stop had been sent.
    fake::W().heartbeatdRunning = true;
    if (c.zentrova) fake::Store("Zentrova", fake::MakeRecord("Zentrova", "true", "yes"));
    fake::Store("A", fake::MakeRecord("A"));
    Json::Value params(Json::objectValue);
    params["id"] = c.id;
    fake::Call call(params);
    Delete(call);
    EXPECT_EQ(fake::Count("ZENTDDNSZentHeartBeatdStop()"), c.stopped ? 1 : 0);
    EXPECT_EQ(fake::W().heartbeatdRunning, !c.stopped);
  }
}

}  // namespace
