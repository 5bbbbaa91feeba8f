/*
 * Exercises setRecord, which merges the sent fields into a stored record, writes it, answers and
 * then runs the follow-ups. Set passes the request to the handler, and the tests read the result
 * from the fake store, the answers, the audit events and the journal. A new provider moves the
 * record: the old section is deleted before the new one is written, so a refused write means
 * putting the old record back. The follow-ups signal daemon and relay, choose the default again,
 * adjust the heartbeat, check the service and log changed fields; their failures do not alter the
 * answer.
 */
#include <cstring>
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
using manage_test::Formats;

using Strings = std::vector<std::string>;

constexpr char kNoParam[] = "answer error 114 \"WEBAPI_ERR_NO_REQUIRED_PARAM\"";

class SetRecordTest : public fake::Test {};

void Set(fake::Call& call) { DDNSHandler::setRecord(&call.request, &call.response); }

// Holds the id alone. Fields left out keep their stored values, so a test adds just those it wants
// to change.
Json::Value Params(const Json::Value& id) {
  Json::Value params(Json::objectValue);
  params["id"] = id;
  return params;
}

// Compares the bytes of the whole structure, so leftovers behind a string's terminator count as
// well. A missing record is never equal.
bool SameRecord(const _tag_DDNS_INFO_* a, const _tag_DDNS_INFO_& b) {
  return a != nullptr && memcmp(a, &b, sizeof(b)) == 0;
}

TEST_F(SetRecordTest, RefusedRequestsChangeNothing) {
  struct Case {
    const char* name;
    bool withId;
    Json::Value id;
    const char* param;  // one more parameter, or null
    Json::Value value;
    const char* answer;
  };
  // A sent field is checked even when the stored record has a good value: an emptied passwd does
  // not fall back to the stored one but refuses the request. The missing record B gets an answer
  // of its own, 1405, as its id is well formed.
  const Case kCases[] = {
      {"no id", false, Json::Value(), "hostname", "x", kNoParam},
      {"id a number", true, Json::Value(5), nullptr, Json::Value(), kNoParam},
      {"id an array", true, Json::Value(Json::arrayValue), nullptr, Json::Value(), kNoParam},
      {"id null", true, Json::Value(), nullptr, Json::Value(), kNoParam},
      {"no such record", true, "B", "hostname", "x", "answer error 1405 \"ERR_GET_RECORD_FAILED\""},
      {"emptied field", true, "A", "passwd", "", kNoParam},
      {"field of the wrong type", true, "A", "hostname", Json::Value(3), kNoParam},
      {"provider of the wrong type", true, "A", "provider", Json::Value(true), kNoParam},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    _tag_DDNS_INFO_ stored = fake::MakeRecord("A");
    fake::Store("A", stored);
    Json::Value params(Json::objectValue);
    if (c.withId) params["id"] = c.id;
    if (c.param) params[c.param] = c.value;
    fake::Call call(params);
    Set(call);

    EXPECT_EQ(Answers(), Strings{c.answer});
    EXPECT_EQ(fake::Sections(), Strings{"A"});
    EXPECT_TRUE(SameRecord(fake::Stored("A"), stored));
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(fake::Count("ZENTDDNSConfigSet(", true), 0);
    EXPECT_EQ(fake::Count("ZENTDDNSConfigDel(", true), 0);
    EXPECT_EQ(fake::Count("ZENTDDNSDaemonAction(", true), 0);
  }
}

TEST_F(SetRecordTest, AnswersThenSignalsRelaysSelectsHeartbeatStopsAndLogsFields) {
  fake::W().providers.push_back(fake::Provider{"Zentrova", "", "https://q.example", 1});
  fake::Store("Zentrova", fake::MakeRecord("Zentrova", "true", "yes"));
  Json::Value params = Params("Zentrova");
  params["enable"] = false;  // no enabled record is left: the service goes off
  fake::Call call(params);
  Set(call);

  EXPECT_EQ(Answers(), Strings{"answer success {\"id\":\"Zentrova\"}"});
  // The heartbeat is "yes" before and after the change, which makes it a pulse. Disabling the sole
  // record writes ddns_update "no", so the service check then stops the daemon, before the event
  // for the changed enable field is logged.
  ExpectInOrder({"ZENTDDNSIsHeartbeatEnable()", "ZENTDDNSConfigGet(Zentrova)",
                 "ZENTDDNSConfigSet(Zentrova)", "answer success {\"id\":\"Zentrova\"}",
                 Event("0x13100029", "add", "Zentrova"), "ZENTDDNSDaemonAction(4)",
                 "KLIBCExec(/usr/zent/sbin/zentrelayd, -U)", "ZENTDDNSEnumSection(/etc/ddns.conf)",
                 "KLIBCFileSetKeyValue(/etc/zentinfo.conf, ddns_update, no)",
                 "ZENTDDNSConfigEnumFree()", "ZENTDDNSIsHeartbeatEnable()",
                 "ZENTDDNSProviderConfigGet(Zentrova)", "ZENTDDNSZentHeartbeatPulse()",
                 "ZENTDDNSZENTHttpsResponseFree()", "ZENTDDNSIsServiceEnable()",
                 "ZENTDDNSDaemonAction(1)", Event("0x13100003", "disabled"),
                 Event("0x13100013", "Service", "true", "false", "Zentrova")});
  EXPECT_EQ(Events(),
            (Strings{Event("0x13100029", "add", "Zentrova"), Event("0x13100003", "disabled"),
                     Event("0x13100013", "Service", "true", "false", "Zentrova")}));
  // The previous heartbeat state must be sampled before the record is rewritten; index 0 makes it
  // the first platform call.
  EXPECT_EQ(fake::Find("ZENTDDNSIsHeartbeatEnable()"), 0);
  EXPECT_STREQ(fake::Stored("Zentrova")->enable, "false");
  EXPECT_TRUE(fake::W().logs.empty());
}

TEST_F(SetRecordTest, OneEventPerChangedFieldAndNeverAPassword) {
  struct Case {
    const char* name;
    const char* param;
    Json::Value value;
    Strings fieldEvents;  // after the "add" event
  };
  // The password event carries the id alone, neither the old nor the new value. A changed ip or
  // ipv6 adds no field event, and neither does a field sent with its stored value.
  const Case kCases[] = {
      {"enable", "enable", false, {Event("0x13100013", "Service", "true", "false", "A")}},
      {"hostname",
       "hostname",
       "new.example.com",
       {Event("0x13100013", "Host Name", "A.example.com", "new.example.com", "A")}},
      {"username", "username", "other", {Event("0x13100013", "User Name", "user", "other", "A")}},
      {"password", "passwd", "hidden", {Event("0x13100005", "A")}},
      {"net", "net", "lan", {Event("0x13100013", "Net", "wan", "lan", "A")}},
      {"heartbeat", "heartbeat", true, {Event("0x13100013", "Heartbeat", "no", "yes", "A")}},
      {"ip only", "ip", "5.6.7.8", {}},
      {"ipv6 only", "ipv6", "fe80::1", {}},
      {"same value", "hostname", "A.example.com", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    fake::Store("A", fake::MakeRecord("A"));
    fake::SetValue(fake::kSettingsFile, "ddns_update", "yes");
    Json::Value params = Params("A");
    params[c.param] = c.value;
    fake::Call call(params);
    Set(call);

    Strings events = {Event("0x13100029", "add", "A")};
    events.insert(events.end(), c.fieldEvents.begin(), c.fieldEvents.end());
    // Inserting at begin() + 1 gives the order add, disabled, Service: the service check runs
    // between the record event and the field events.
    if (std::string(c.name) == "enable") {
      // The record was the only enabled one: the service goes off and the daemon stops.
      events.insert(events.begin() + 1, Event("0x13100003", "disabled"));
    }
    EXPECT_EQ(Events(), events);
    // Scans the full journal, log lines included, in each case; "hidden" is the password that the
    // password case sends.
    for (const std::string& e : fake::W().journal) {
      EXPECT_EQ(e.find("secret"), std::string::npos) << e;
      EXPECT_EQ(e.find("hidden"), std::string::npos) << e;
    }
    EXPECT_EQ(Answers(), Strings{"answer success {\"id\":\"A\"}"});
  }
}

TEST_F(SetRecordTest, MovingToAnotherProvider) {
  fake::Store("A", fake::MakeRecord("A"));
  Json::Value params = Params("A");
  params["provider"] = "B";
  params["hostname"] = "b.example.com";
  fake::Call call(params);
  Set(call);

  EXPECT_EQ(fake::Sections(), Strings{"B"});
  // The request has no username, so the value must come from the old record.
  EXPECT_STREQ(fake::Stored("B")->username, "user");
  EXPECT_EQ(Answers(), Strings{"answer success {\"id\":\"B\"}"});
  // The old section goes first, and the answer names the new provider, which is the record's id
  // from now on.
  ExpectInOrder({"ZENTDDNSConfigGet(A)", "ZENTDDNSConfigDel(A)", Event("0x13100029", "delete", "A"),
                 "ZENTDDNSConfigSet(B)", "answer success {\"id\":\"B\"}",
                 Event("0x13100029", "add", "B")});
  // The fields of the old provider's record are compared with the new one's.
  EXPECT_EQ(Events(),
            (Strings{Event("0x13100029", "delete", "A"), Event("0x13100029", "add", "B"),
                     Event("0x13100013", "Host Name", "A.example.com", "b.example.com", "B")}));
}

TEST_F(SetRecordTest, FailedMovesLoseNothing) {
  struct Case {
    const char* name;
    const char* refusedSet;  // ConfigSet refused for this section ("" any), or null
    bool deleteFails;
    const char* answer;
    Strings events;
    Strings sections;  // the store afterwards
  };
  // The second case refuses B alone: A is deleted, B fails, and A is written again with its own
  // add event. In the third the refusal covers both sections, so the store ends empty, while the
  // answer stays 1404 for the failed new record.
  const Case kCases[] = {
      {"old record cannot be deleted",
       nullptr,
       true,
       "answer error 1406 \"ERR_DELETE_RECORD_FAILED\"",
       {Event("0x13100030", "delete", "A")},
       {"A"}},
      {"new record refused: the old one is put back",
       "B",
       false,
       "answer error 1404 \"ERR_SET_RECORD_FAILED\"",
       {Event("0x13100029", "delete", "A"), Event("0x13100030", "add", "B"),
        Event("0x13100029", "add", "A")},
       {"A"}},
      {"putting back refused as well",
       "",
       false,
       "answer error 1404 \"ERR_SET_RECORD_FAILED\"",
       {Event("0x13100029", "delete", "A"), Event("0x13100030", "add", "B"),
        Event("0x13100030", "add", "A")},
       {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    _tag_DDNS_INFO_ stored = fake::MakeRecord("A");
    fake::Store("A", stored);
    if (c.refusedSet) fake::Script("ZENTDDNSConfigSet", -1, c.refusedSet);
    if (c.deleteFails) fake::Script("ZENTDDNSConfigDel", -1);
    Json::Value params = Params("A");
    params["provider"] = "B";
    fake::Call call(params);
    Set(call);

    EXPECT_EQ(Answers(), Strings{c.answer});
    EXPECT_EQ(Events(), c.events);
    EXPECT_EQ(fake::Sections(), c.sections);
    if (!c.sections.empty()) {
      EXPECT_TRUE(SameRecord(fake::Stored("A"), stored));
    }
    // Nothing follows a failed change.
    EXPECT_EQ(fake::Count("ZENTDDNSDaemonAction(", true), 0);
    EXPECT_EQ(fake::Count("KLIBCExec(", true), 0);
    EXPECT_EQ(fake::Count("ZENTDDNSEnumSection(", true), 0);
  }
}

TEST_F(SetRecordTest, SameProviderIsReplacedInPlace) {
  fake::Store("A", fake::MakeRecord("A"));
  Json::Value params = Params("A");
  params["provider"] = "A";
  params["ip"] = "9.9.9.9";
  fake::Call call(params);
  Set(call);
  // Naming the current provider is not a move, so nothing is deleted and the write replaces the
  // record.
  EXPECT_EQ(fake::Count("ZENTDDNSConfigDel(", true), 0);
  EXPECT_STREQ(fake::Stored("A")->ip, "9.9.9.9");
  EXPECT_EQ(Events(), Strings{Event("0x13100029", "add", "A")});
}

TEST_F(SetRecordTest, IdIsCutToFifteenCharacters) {
  fake::Store("ABCDEFGHIJKLMNO", fake::MakeRecord("ABCDEFGHIJKLMNO"));
  // The 20 letters A to T are cut to the 15 from A to O, which name the stored section. The cut id
  // serves for the lookup and appears in the answer.
  Json::Value params = Params("ABCDEFGHIJKLMNOPQRST");
  params["ip"] = "9.9.9.9";
  fake::Call call(params);
  Set(call);
  EXPECT_EQ(fake::Find("ZENTDDNSConfigGet(ABCDEFGHIJKLMNO)"), 1);
  EXPECT_EQ(Answers(), Strings{"answer success {\"id\":\"ABCDEFGHIJKLMNO\"}"});
  EXPECT_EQ(fake::Sections(), Strings{"ABCDEFGHIJKLMNO"});
}

TEST_F(SetRecordTest, FailedFollowUpsAreOnlyLogged) {
  fake::Store("A", fake::MakeRecord("A"));
  // Scripted for action 4 alone, so a stop with action 1 would not be affected.
  fake::Script("ZENTDDNSDaemonAction", -1, "4");
  fake::Script("KLIBCExec", -1);
  fake::Script("ZENTDDNSEnumSection", -2);
  fake::Call call(Params("A"));
  Set(call);

  EXPECT_EQ(Answers(), Strings{"answer success {\"id\":\"A\"}"});
  // A failed step leaves its line and the next one still runs. The failed enumeration accounts for
  // two lines, its own with the total of -2 and the one saying that choosing the default failed.
  EXPECT_EQ(fake::Messages(),
            (Strings{"Failed to HUP DDNS Daemon", "[setRecord] Hup Relayd failed",
                     "Failed to enum DDNS Info: total = -2", "setDefaultDDNS failed\n"}));
  EXPECT_EQ(Formats()[0], "%s:%d Failed to HUP DDNS Daemon");
}

TEST_F(SetRecordTest, ZentrovaHeartbeatGetsTheStateFromBeforeTheChange) {
  struct Case {
    const char* name;
    const char* stored;  // heartbeat stored before
    bool requested;
    Strings heartbeat;  // heartbeat operations, in order
  };
  // Switching on shows why the early sample matters: previously off and now on starts the daemon,
  // while a state read after the write would look like on to on and send a pulse.
  const Case kCases[] = {
      {"switched on", "no", true, {"ZENTDDNSZentHeartBeatdStart()"}},
      {"switched off",
       "yes",
       false,
       {"ZENTDDNSZentHeartBeatdStop()", "ZENTDDNSZentHeartbeatStop()"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    fake::W().providers.push_back(fake::Provider{"Zentrova", "", "https://q.example", 1});
    fake::Store("Zentrova", fake::MakeRecord("Zentrova", "true", c.stored));
    Json::Value params = Params("Zentrova");
    params["heartbeat"] = c.requested;
    fake::Call call(params);
    Set(call);
    Strings ops;
    for (const std::string& e : fake::Entries("ZENTDDNSZentHeart")) ops.push_back(e);
    EXPECT_EQ(ops, c.heartbeat);
    // The answer is given before the first heartbeat operation starts.
    EXPECT_LT(fake::Find("answer ", true), fake::Find(c.heartbeat[0]));
  }
}

}  // namespace
