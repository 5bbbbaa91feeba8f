/*
 * Checks that createRecord validates the request, stores the record, answers, and only then does
 * its follow-up work. It runs against a fake platform whose journal, logs and stored records are
 * compared afterwards. RecordParams gives a complete request that the tests alter, and
 * fake::Script makes a platform call return a chosen result. Because the answer goes out before
 * the relay run and the settings writes, their failure is logged and does not change it.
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
using manage_test::Formats;
using manage_test::RecordParams;

using Strings = std::vector<std::string>;

class CreateRecordTest : public fake::Test {};

void Create(fake::Call& call) { DDNSHandler::createRecord(&call.request, &call.response); }

TEST_F(CreateRecordTest, StoresAnswersThenTellsTheRelayAndRecomputesTheDefault) {
  fake::Call call(RecordParams("A"));
  Create(call);

  ASSERT_NE(fake::Stored("A"), nullptr);
  EXPECT_STREQ(fake::Stored("A")->hostname, "A.example.com");
  EXPECT_EQ(Answers(), Strings{"answer success {\"id\":\"A\"}"});
  // The journal order is the point here: the answer comes after the store and before the relay
  // run. A is the one stored record, so the walk over the sections selects it as the default.
  ExpectInOrder(
      {"ZENTDDNSIsHeartbeatEnable()", "ZENTDDNSConfigSet(A)", "answer success {\"id\":\"A\"}",
       "KLIBCExec(/usr/zent/sbin/zentrelayd, -U)", "ZENTDDNSEnumSection(/etc/ddns.conf)",
       "KLIBCFileSetKeyValue(/etc/zentinfo.conf, ddns_update, yes)",
       "KLIBCFileSetKeyValue(/etc/zentinfo.conf, ddns_select, A)", "ZENTDDNSConfigEnumFree()"});
  // The heartbeat state must be read first of all, since after the store the earlier value is
  // gone.
  EXPECT_EQ(fake::Find("ZENTDDNSIsHeartbeatEnable()"), 0);
  // No success event, no daemon signal or stop, no heartbeat for another provider.
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(fake::Count("ZENTDDNSDaemonAction(", true), 0);
  EXPECT_EQ(fake::Count("ZENTDDNSProviderConfigGet(", true), 0);
  EXPECT_TRUE(fake::W().logs.empty());
}

TEST_F(CreateRecordTest, RefusedRequestsStoreNothing) {
  struct Case {
    const char* name;
    const char* drop;      // parameter left out, or null
    const char* badType;   // parameter sent as a number, or null
    const char* provider;  // provider sent
    bool storeRefuses;
    const char* answer;
    Strings events;
  };
  // The first three rows fail on the parameters: error 114, no store call and no event. The last
  // two reach the store and fail there: error 1404 and one event. The name a=b needs no script, as
  // the store itself refuses it.
  const Case kCases[] = {
      {"incomplete record",
       "passwd",
       nullptr,
       "A",
       false,
       "answer error 114 \"WEBAPI_ERR_NO_REQUIRED_PARAM\"",
       {}},
      {"hostname not a text",
       nullptr,
       "hostname",
       "A",
       false,
       "answer error 114 \"WEBAPI_ERR_NO_REQUIRED_PARAM\"",
       {}},
      {"enable not a boolean",
       nullptr,
       "enable",
       "A",
       false,
       "answer error 114 \"WEBAPI_ERR_NO_REQUIRED_PARAM\"",
       {}},
      {"store refuses",
       nullptr,
       nullptr,
       "A",
       true,
       "answer error 1404 \"ERR_SET_RECORD_FAILED\"",
       {Event("0x13100030", "add", "A")}},
      {"name the store cannot hold",
       nullptr,
       nullptr,
       "a=b",
       false,
       "answer error 1404 \"ERR_SET_RECORD_FAILED\"",
       {Event("0x13100030", "add", "a=b")}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Drops the journal, the stored records and the scripted results of the previous row.
    fake::Reset();
    Json::Value params = RecordParams(c.provider);
    if (c.drop) params.removeMember(c.drop);
    // The wrong type sent is an empty JSON object, which is neither a text nor a boolean.
    if (c.badType) params[c.badType] = Json::Value(Json::objectValue);
    if (c.storeRefuses) fake::Script("ZENTDDNSConfigSet", -1);
    fake::Call call(params);
    Create(call);

    EXPECT_TRUE(fake::Sections().empty());
    EXPECT_EQ(Answers(), Strings{c.answer});
    EXPECT_EQ(Events(), c.events);
    // The failure event is logged after the error answer, not before it.
    if (!c.events.empty()) ExpectInOrder({c.answer, c.events[0]});
    // An event is expected in just those rows where the store was asked, so the events also tell
    // how many store calls there must be.
    EXPECT_EQ(fake::Count("ZENTDDNSConfigSet(", true), c.events.empty() ? 0 : 1);
    // After a refusal neither the relay nor the settings may be touched.
    EXPECT_EQ(fake::Count("KLIBCExec(", true), 0);
    EXPECT_EQ(fake::Count("KLIBCFileSetKeyValue(", true), 0);
  }
}

TEST_F(CreateRecordTest, AStoredRecordOfTheSameIdIsLeftToTheStore) {
  fake::Store("A", fake::MakeRecord("A"));
  Json::Value params = RecordParams("A");
  params["hostname"] = "again.example.com";
  fake::Call call(params);
  Create(call);
  EXPECT_EQ(Answers(), Strings{"answer success {\"id\":\"A\"}"});
  // createRecord does not reject an id that already exists: the store overwrites the section, so
  // there is still one section but with the new hostname.
  EXPECT_EQ(fake::Sections(), Strings{"A"});
  EXPECT_STREQ(fake::Stored("A")->hostname, "again.example.com");
  EXPECT_EQ(fake::Count("ZENTDDNSConfigGet(A)"), 1);  // only the default record's walk reads it
}

TEST_F(CreateRecordTest, FailedFollowUpsAreOnlyLogged) {
  fake::Script("KLIBCExec", -1);
  // No path is given, so both the ddns_update and the ddns_select write fail. With the relay run
  // that makes three failures and three log lines, and the answer is still success.
  fake::Script("KLIBCFileSetKeyValue", -1);
  fake::Call call(RecordParams("A"));
  Create(call);

  EXPECT_EQ(Answers(), Strings{"answer success {\"id\":\"A\"}"});
  EXPECT_EQ(fake::Messages(), (Strings{"[createRecord] Hup Relayd failed",
                                       "Failed to setddns_update to 1 of /etc/zentinfo.conf",
                                       "setDefaultDDNS failed\n"}));
  // Formats gives the raw format strings and Messages the filled-in text without the leading file
  // and line. Checking both fixes which parts are arguments, such as the function name in the
  // first line.
  EXPECT_EQ(Formats(), (Strings{"%s:%d [%s] Hup Relayd failed",
                                "%s:%d Failed to setddns_update to %d of /etc/zentinfo.conf",
                                "%s:%d setDefaultDDNS failed\n"}));
}

TEST_F(CreateRecordTest, ZentrovaHeartbeatFollowsFromTheStateBeforeTheStore) {
  // The provider has to be known to the fake, because starting the heartbeat looks up its
  // configuration.
  fake::W().providers.push_back(fake::Provider{"Zentrova", "", "https://q.example", 1});
  Json::Value params = RecordParams("Zentrova");
  params["heartbeat"] = true;
  fake::Call call(params);
  Create(call);

  // Stored heartbeat off before, on after: the daemon starts, nothing is sent.
  ExpectInOrder({"ZENTDDNSIsHeartbeatEnable()", "ZENTDDNSConfigSet(Zentrova)",
                 "answer success {\"id\":\"Zentrova\"}", "KLIBCExec(*", "ZENTDDNSConfigEnumFree()",
                 "ZENTDDNSIsHeartbeatEnable()", "ZENTDDNSProviderConfigGet(Zentrova)",
                 "ZENTDDNSZentHeartBeatdStart()"});
  EXPECT_TRUE(fake::W().heartbeatdRunning);
  EXPECT_TRUE(fake::W().serviceRequests.empty());
  EXPECT_EQ(fake::Count("ZENTDDNSDaemonAction(", true), 0);
}

}  // namespace
