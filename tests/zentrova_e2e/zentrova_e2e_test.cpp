// "ZENT.Core.DDNS.Zentrova" and "ZENT.Core.DDNS.ExtIP" as a client drives them:
// zent-webapi loads the installed module, which talks through the real libraries
// to the simulated maker's service over HTTPS.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "klib.h"
#include "service_settings.h"
#include "shared_sim.h"
#include "sim_harness.h"
#include "webapi_call.h"

namespace {

using e2e::Call;
using e2e::CallResult;
using sim::Parse;
using sim::ProviderSim;

constexpr char kZentrovaAPI[] = "ZENT.Core.DDNS.Zentrova";
constexpr char kExtIpAPI[] = "ZENT.Core.DDNS.ExtIP";
constexpr char kClusterFile[] = "/etc/ha.conf";

// The installed program marks the sandbox; elsewhere the tests are skipped before they touch a
// settings file.
bool InSandbox() { return access("/usr/zent/bin/zent-webapi", X_OK) == 0; }

// Stores one key="value" line in the file at path. The ASSERT ends only this helper, so a caller
// goes on after a failed write, with the failure recorded.
void Set(const char* path, const char* key, const std::string& value) {
  ASSERT_EQ(KLIBCFileSetKeyValue(path, key, value.c_str(), "%s=\"%s\"\n"), 1) << key;
}

// A success needs both the exit status 0 and "success" true, and the data must match as a whole:
// an extra member fails the test.
void ExpectSuccess(const CallResult& call, const Json::Value& data) {
  EXPECT_EQ(call.exit_status, 0) << call.output;
  EXPECT_EQ(call.answer["success"], Json::Value(true)) << call.output;
  EXPECT_EQ(call.answer["data"], data) << call.output;
}

// An error gives exit status 1 and carries its text in the error's "data", so both the code and
// the text are held fixed.
void ExpectError(const CallResult& call, int code, const Json::Value& data) {
  EXPECT_EQ(call.exit_status, 1) << call.output;
  EXPECT_EQ(call.answer["error"]["code"].asInt(), code) << call.output;
  EXPECT_EQ(call.answer["error"]["data"], data) << call.output;
}

class ZentrovaEndToEndTest : public ::testing::Test {
 protected:
  // The authority is stored anew for each test because one of them swaps it for another. The
  // script and the log are emptied so that LastOp() and the request counts concern the running
  // test alone.
  void SetUp() override {
    if (!InSandbox()) GTEST_SKIP() << "runs only inside the appliance sandbox";
    Set(zentddns::kSettingsFile, zentddns::kCaBundleKey, ProviderSim().caFile());
    Set(zentddns::kSettingsFile, zentddns::kTimeoutKey, "2");
    ProviderSim().Script(Json::Value(Json::objectValue));
    ProviderSim().ClearRequests();
  }
  // Replaces the whole script, so entries of an earlier call do not linger. The simulator reads it
  // for every request and needs no restart.
  void Script(const char* json) { ProviderSim().Script(Parse(json)); }
  // The operation of the newest logged request, or an empty text when nothing was sent.
  std::string LastOp() {
    std::vector<Json::Value> requests = ProviderSim().Requests();
    return requests.empty() ? "" : requests.back()["op"].asString();
  }
};

struct HostnameCase {
  const char* name;
  const char* script;
  bool success;
  // Compared only when success is false.
  int code;
  const char* data;  // JSON of the answer's data
};

// A report is not always a failure: code 25 still succeeds, with another status. Code 21 becomes
// 1413 and passes on the service's own text, while an answer without a report, or one that is not
// JSON, becomes 1410 with a fixed text.
constexpr HostnameCase kHostnameCases[] = {
    {"logged in", "{}", true, 0, R"({"status":"SUCCESS_LOGIN"})"},
    {"unverified", R"({"register_hostname":{"json":{"report":{"code":25,"text":"Verify"}}}})", true,
     0, R"({"status":"EMAIL_UNVERIFIED"})"},
    {"taken", R"({"register_hostname":{"json":{"report":{"code":21,"text":"Hostname taken"}}}})",
     false, 1413, R"("Hostname taken")"},
    {"no report", R"({"register_hostname":{"json":{"ok":1}}})", false, 1410,
     R"("ERR_OPERATION_FAILED")"},
    {"not json", R"({"register_hostname":{"body":"<html>"}})", false, 1410,
     R"("ERR_OPERATION_FAILED")"},
};

TEST_F(ZentrovaEndToEndTest, RegisterHostname) {
  for (const HostnameCase& c : kHostnameCases) {
    SCOPED_TRACE(c.name);
    Script(c.script);
    CallResult call =
        Call(kZentrovaAPI, "register_hostname",
             R"({"hostname":"nas1.zentrova.net","ip":"198.51.100.7","heartbeat":true})");
    if (c.success) {
      ExpectSuccess(call, Parse(c.data));
    } else {
      ExpectError(call, c.code, Parse(c.data));
    }
  }
  // All cases send the same call, so the last request stands for them. The address that was not
  // given is left out of the body, while "forced_update" is sent as false although the call does
  // not name it.
  Json::Value body = ProviderSim().Requests().back()["body"];
  EXPECT_EQ(body["hostname"].asString(), "nas1.zentrova.net");
  EXPECT_EQ(body["ip"].asString(), "198.51.100.7");
  EXPECT_FALSE(body.isMember("ipv6"));
  EXPECT_EQ(body["heartbeat"], Json::Value(true));
  EXPECT_EQ(body["forced_update"], Json::Value(false));
}

TEST_F(ZentrovaEndToEndTest, ListDomain) {
  ExpectSuccess(Call(kZentrovaAPI, "list_domain"),
                Parse(R"({"domains":["zentrova.net","zentrova.org"]})"));
  EXPECT_EQ(LastOp(), "list_domain");

  // Two failures are told apart: a report in place of the list gives 1410, an HTTP error status
  // gives 1402.
  Script(R"({"list_domain":{"json":{"report":{"code":30,"text":"Down"}}}})");
  ExpectError(Call(kZentrovaAPI, "list_domain"), 1410, Json::Value("ERR_OPERATION_FAILED"));
  Script(R"({"list_domain":{"status":503}})");
  ExpectError(Call(kZentrovaAPI, "list_domain"), 1402,
              Json::Value("ERR_LIST_ZENTROVA_DOMAIN_FAILED"));
}

TEST_F(ZentrovaEndToEndTest, SendVerifiedMail) {
  ExpectSuccess(Call(kZentrovaAPI, "send_verified_mail", R"({"account":"owner@example.com"})"),
                Json::Value());
  EXPECT_EQ(ProviderSim().Requests().back()["body"]["account"].asString(), "owner@example.com");

  Script(R"({"send_verified_mail":{"json":{"report":{"code":22,"text":"Unknown account"}}}})");
  ExpectError(Call(kZentrovaAPI, "send_verified_mail", R"({"account":"who@example.com"})"), 1408,
              Json::Value("ERR_SEND_MAIL_FAILED"));
  // The log is emptied first so that the check below proves that a call without "account" never
  // reaches the service.
  ProviderSim().ClearRequests();
  ExpectError(Call(kZentrovaAPI, "send_verified_mail", "{}"), 114,
              Json::Value("WEBAPI_ERR_NO_REQUIRED_PARAM"));
  EXPECT_TRUE(ProviderSim().Requests().empty());
}

TEST_F(ZentrovaEndToEndTest, RegisterAccountThenGetOstrumAccount) {
  // An account file left by an earlier run would hide the answer for a missing one.
  unlink("/etc/ostrum_account.conf");
  ExpectSuccess(Call(kZentrovaAPI, "get_ostrum_account"),
                Parse(R"({"email":"NO_OSTRUM_ACCOUNT"})"));

  // The password is missing here, so the call must fail before an account is stored.
  ExpectError(Call(kZentrovaAPI, "register_account", R"({"email":"owner@example.com"})"), 114,
              Json::Value("WEBAPI_ERR_NO_REQUIRED_PARAM"));
  ExpectSuccess(Call(kZentrovaAPI, "register_account",
                     R"({"email":"owner@example.com","password":"e2e-Secret-9"})"),
                Parse(R"({"email":"owner@example.com","account_id":"ZA-1001"})"));
  EXPECT_EQ(LastOp(), "register_account");

  ExpectSuccess(Call(kZentrovaAPI, "get_ostrum_account"),
                Parse(R"({"email":"owner@example.com"})"));
  // The password was sent to the service, but must not stay on the appliance, in the account file
  // or in the system log.
  EXPECT_EQ(e2e::ReadFile("/etc/ostrum_account.conf").find("e2e-Secret-9"), std::string::npos);
  EXPECT_EQ(e2e::ReadFile("/var/log/zent-system.log").find("e2e-Secret-9"), std::string::npos);

  // A broken account file is a failure, not "no account".
  ASSERT_EQ(unlink("/etc/ostrum_account.conf"), 0);
  {
    // The inner block closes the stream, so the line is on disk before the next call reads the
    // file.
    std::ofstream broken("/etc/ostrum_account.conf");
    broken << "email=\"owner@example.com\"\n";
  }
  ExpectError(Call(kZentrovaAPI, "get_ostrum_account"), 1418,
              Json::Value("ERR_GET_OSTRUM_ACCOUNT_FAILED"));
  unlink("/etc/ostrum_account.conf");
}

TEST_F(ZentrovaEndToEndTest, HeartbeatFollowsTheZentrovaRecord) {
  // The single %s takes the bare JSON word true or false. The filled text is under 200 characters,
  // well within the 512 of the buffer.
  constexpr char kRecord[] =
      R"({"enable":true,"provider":"Zentrova","hostname":"nas1.zentrova.net",)"
      R"("username":"owner@example.com","passwd":"rec-Secret-4","heartbeat":%s,)"
      R"("net":"DHCP","ip":"198.51.100.7","ipv6":""})";
  auto record = [&](const char* heartbeat) {
    char text[512];
    snprintf(text, sizeof(text), kRecord, heartbeat);
    return std::string(text);
  };
  // Without a stored record, the create below is a first one and not a change.
  unlink("/etc/ddns.conf");
  // Turned on: the daemon would be started (it is not installed); nothing is sent.
  CallResult created = Call("ZENT.Core.DDNS.Record", "create", record("true"));
  ASSERT_EQ(created.exit_status, 0) << created.output;
  EXPECT_TRUE(ProviderSim().Requests().empty());
  // Kept on: one pulse.
  std::string set = record("true");
  // Position 1 is just behind the opening brace: {"enable":true,... becomes
  // {"id":"Zentrova","enable":true,... and stays valid JSON.
  set.insert(1, R"("id":"Zentrova",)");
  ASSERT_EQ(Call("ZENT.Core.DDNS.Record", "set", set).exit_status, 0);
  EXPECT_EQ(LastOp(), "heartbeat_pulse");
  // Turned off: the service is told.
  set = record("false");
  set.insert(1, R"("id":"Zentrova",)");
  ASSERT_EQ(Call("ZENT.Core.DDNS.Record", "set", set).exit_status, 0);
  EXPECT_EQ(LastOp(), "heartbeat_stop");
  // The create sent nothing and each of the two sets sent exactly one request.
  EXPECT_EQ(ProviderSim().Requests().size(), 2u);
  unlink("/etc/ddns.conf");
}

TEST_F(ZentrovaEndToEndTest, UntrustedServiceIsNotTalkedTo) {
  // The service still runs and would answer, but its certificate is not signed by this authority.
  // The calls must fail with their usual codes, and the empty log shows that no request got
  // through.
  Set(zentddns::kSettingsFile, zentddns::kCaBundleKey, ProviderSim().otherCaFile());
  ExpectError(Call(kZentrovaAPI, "register_hostname", R"({"hostname":"nas1.zentrova.net"})"), 1410,
              Json::Value("ERR_OPERATION_FAILED"));
  ExpectError(Call(kZentrovaAPI, "list_domain"), 1402,
              Json::Value("ERR_LIST_ZENTROVA_DOMAIN_FAILED"));
  EXPECT_TRUE(ProviderSim().Requests().empty());
}

TEST_F(ZentrovaEndToEndTest, ExtIpListWithASimulatedCluster) {
  Set(zentddns::kSettingsFile, zentddns::kCheckIpv4Key, ProviderSim().checkIpUrl());
  // The line end belongs to the answer's text and must be gone from the listed address.
  Script(R"({"checkip":{"body":"203.0.113.40\n"}})");

  CallResult alone = Call(kExtIpAPI, "list");
  ASSERT_EQ(alone.exit_status, 0) << alone.output;
  // While no cluster runs, the list holds the WAN entry alone.
  ASSERT_EQ(alone.answer["data"].size(), 1u) << alone.output;
  EXPECT_EQ(alone.answer["data"][0]["type"].asString(), "WAN");
  EXPECT_EQ(alone.answer["data"][0]["ip"].asString(), "203.0.113.40");

  // From here the file describes a running cluster of two interfaces. The list must grow from one
  // entry to three, with the WAN entry still first.
  Set(kClusterFile, "ha_running", "yes");
  Set(kClusterFile, "ha_interface_1_name", "eth0");
  Set(kClusterFile, "ha_interface_1_address", "192.0.2.11");
  Set(kClusterFile, "ha_interface_2_name", "eth1");
  Set(kClusterFile, "ha_interface_2_address", "192.0.2.12");
  CallResult cluster = Call(kExtIpAPI, "list");
  ASSERT_EQ(cluster.exit_status, 0) << cluster.output;
  const Json::Value& list = cluster.answer["data"];
  ASSERT_EQ(list.size(), 3u) << cluster.output;
  EXPECT_EQ(list[0]["ip"].asString(), "203.0.113.40");
  // The IPv6 address depends on the machine and may be empty, so it is not compared with a fixed
  // text; the cluster entries must repeat the WAN entry's value.
  const std::string wanIpv6 = list[0]["ipv6"].asString();
  const char* kTypes[] = {"ha_eth0", "ha_eth1"};
  const char* kIps[] = {"192.0.2.11", "192.0.2.12"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(kTypes[i]);
    // Entry 0 is the WAN, so interface i is at i + 1. Its type is "ha_" and the interface's name:
    // eth0 gives "ha_eth0".
    EXPECT_EQ(list[i + 1]["type"].asString(), kTypes[i]);
    EXPECT_EQ(list[i + 1]["ip"].asString(), kIps[i]);
    EXPECT_EQ(list[i + 1]["ipv6"].asString(), wanIpv6);
  }

  // The settings outlive this test, so the cluster and the check service are turned off again for
  // whatever runs next.
  Set(kClusterFile, "ha_running", "no");
  Set(zentddns::kSettingsFile, zentddns::kCheckIpv4Key, "");
}

}  // namespace
