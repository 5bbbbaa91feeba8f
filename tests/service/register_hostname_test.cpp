/*
 * Follows registerHostname from its parameters through the provider configuration and the hostname
 * creation to the report that decides the answer. The order is part of the contract: an unreadable
 * parameter ends the request before the configuration is read, and an unreadable configuration
 * ends it before anything is sent. After that, a failed exchange gives 1410, and the report's code
 * chooses between success and 1413. The tests script the fake service, run one request, and
 * compare what was sent, logged and answered.
 */
#include <string>

#include "ddns_handler.h"
#include "expect_log.h"
#include "fake_platform.h"
#include "zentrova_fixture.h"

namespace {

using service_test::ExpectReleasedAfterAnswer;
using service_test::FreshWorld;
using service_test::kURLQuery;

class RegisterHostnameTest : public service_test::ZentrovaTest {};

void Register(fake::Call& call) { DDNSHandler::registerHostname(&call.request, &call.response); }

// Result 1 means that a report was found in the answer. In loops this has to follow FreshWorld, so
// that the script belongs to the current round.
void ScriptReport(int code, const char* text) {
  fake::W().reportResult = 1;
  fake::W().reportCode = code;
  fake::W().reportText = text;
}

// All five parameters are optional: absent flags are sent as 0 and absent texts as no value at
// all.
TEST_F(RegisterHostnameTest, RequestWithoutParametersStillReachesTheService) {
  ScriptReport(10, "login ok");
  fake::Call call;
  Register(call);

  ASSERT_EQ(fake::W().serviceRequests.size(), 1u);
  const fake::ServiceRequest& sent = fake::W().serviceRequests[0];
  EXPECT_EQ(sent.op, "hostname");
  EXPECT_EQ(sent.urlQuery, std::string(kURLQuery));
  EXPECT_TRUE(sent.urlQueryInConf);
  EXPECT_EQ(sent.forcedUpdate, 0);
  EXPECT_EQ(sent.heartbeat, 0);
  EXPECT_EQ(sent.one, 1);
  ASSERT_EQ(sent.texts.size(), 3u);
  // No value is not the same as an empty text, which is what a present but empty parameter sends.
  for (const auto& text : sent.texts) EXPECT_FALSE(text.has_value());
  EXPECT_TRUE(sent.responseWasZero);
  // The answer text "{}" is checked for a report directly after the creation, with no recorded
  // call in between.
  EXPECT_EQ(fake::Find("ZENTDDNSZentGetReport({})"),
            fake::Find("ZENTDDNSZentHostnameCreate()") + 1);

  ASSERT_EQ(call.answers().size(), 1u);
  EXPECT_TRUE(call.answers()[0].success);
  Json::Value expected(Json::objectValue);
  // The status is a fixed word chosen by code 10; the report's own text, "login ok", is not passed
  // on.
  expected["status"] = "SUCCESS_LOGIN";
  EXPECT_EQ(call.answers()[0].data, expected);
  ExpectReleasedAfterAnswer(call);
}

// The texts are cut at the same lengths as in getRecordParam: 200 characters of hostname become
// 127, 20 of ip become 15, and 50 of ipv6 become 39.
TEST_F(RegisterHostnameTest, PassesFlagsAndTextsCutToTheirBuffers) {
  Json::Value params(Json::objectValue);
  params["forced_update"] = true;
  params["heartbeat"] = true;
  params["hostname"] = std::string(200, 'h');
  params["ip"] = std::string(20, '1');
  params["ipv6"] = std::string(50, 'f');
  ScriptReport(10, "login ok");
  fake::Call call(params);
  Register(call);

  ASSERT_EQ(fake::W().serviceRequests.size(), 1u);
  const fake::ServiceRequest& sent = fake::W().serviceRequests[0];
  EXPECT_EQ(sent.forcedUpdate, 1);
  EXPECT_EQ(sent.heartbeat, 1);
  EXPECT_EQ(sent.one, 1);
  EXPECT_TRUE(sent.urlQueryInConf);
  EXPECT_TRUE(sent.textsOnCallerStack);
  ASSERT_EQ(sent.texts.size(), 3u);
  // The service receives the texts by position: hostname, ip, ipv6.
  EXPECT_EQ(sent.texts[0], std::string(127, 'h'));
  EXPECT_EQ(sent.texts[1], std::string(15, '1'));
  EXPECT_EQ(sent.texts[2], std::string(39, 'f'));
}

TEST_F(RegisterHostnameTest, FlagsAreOneOnlyForTrue) {
  struct Case {
    const char* name;
    bool present;
    Json::Value value;
    int flag;
  };
  // Values jsoncpp reads as booleans without complaint are taken as it reads them.
  const Case kCases[] = {
      {"absent", false, Json::Value(), 0},   {"false", true, Json::Value(false), 0},
      {"true", true, Json::Value(true), 1},  {"number 1", true, Json::Value(1), 1},
      {"number 0", true, Json::Value(0), 0}, {"null", true, Json::Value(), 0},
      {"real", true, Json::Value(0.5), 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Runs each value once per flag and sets only that flag, so a mix-up of the two would show.
    for (const char* name : {"forced_update", "heartbeat"}) {
      SCOPED_TRACE(name);
      FreshWorld();
      ScriptReport(10, "login ok");
      Json::Value params(Json::objectValue);
      if (c.present) params[name] = c.value;
      fake::Call call(params);
      Register(call);
      ASSERT_EQ(fake::W().serviceRequests.size(), 1u);
      const fake::ServiceRequest& sent = fake::W().serviceRequests[0];
      EXPECT_EQ(std::string(name) == "heartbeat" ? sent.heartbeat : sent.forcedUpdate, c.flag);
      // The flag that was not sent must stay 0, even when the other one is 1.
      EXPECT_EQ(std::string(name) == "heartbeat" ? sent.forcedUpdate : sent.heartbeat, 0);
    }
  }
}

// ip is left out on purpose: the middle position must stay without a value while its neighbours
// carry empty texts, so an absent text does not shift the others.
TEST_F(RegisterHostnameTest, PresentEmptyTextsAreSentAsEmptyTexts) {
  Json::Value params(Json::objectValue);
  params["hostname"] = "";
  params["ipv6"] = "";
  ScriptReport(10, "login ok");
  fake::Call call(params);
  Register(call);
  ASSERT_EQ(fake::W().serviceRequests.size(), 1u);
  const fake::ServiceRequest& sent = fake::W().serviceRequests[0];
  ASSERT_EQ(sent.texts.size(), 3u);
  EXPECT_EQ(sent.texts[0], std::string());
  EXPECT_FALSE(sent.texts[1].has_value());
  EXPECT_EQ(sent.texts[2], std::string());
  EXPECT_TRUE(sent.textsOnCallerStack);
}

TEST_F(RegisterHostnameTest, AnswersByReportCode) {
  struct Case {
    int code;
    bool success;
    const char* status;  // success: the "status"; error: the expected JSON text
    const char* message;
  };
  // Codes 10 and 25 are successes with a fixed status each. The others answer 1413 with the
  // report's text, while the log quotes the raw service answer. The sign counts: -25 is a failure
  // although 25 is not.
  constexpr Case kCases[] = {
      {10, true, "SUCCESS_LOGIN", "Create Zent Hostname: SUCCESS_LOGIN"},
      {25, true, "EMAIL_UNVERIFIED", "Create Zent Hostname: EMAIL_UNVERIFIED"},
      {3, false, "hostname already taken", "Create Zent Hostname failed: [{\"result\":3}]"},
      {0, false, "hostname already taken", "Create Zent Hostname failed: [{\"result\":3}]"},
      {-25, false, "hostname already taken", "Create Zent Hostname failed: [{\"result\":3}]"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    FreshWorld();
    fake::W().hostnameAnswer.text = "{\"result\":3}";
    ScriptReport(c.code, "hostname already taken");
    fake::Call call;
    Register(call);

    ASSERT_EQ(call.answers().size(), 1u);
    const ZENT::APIAnswer& answer = call.answers()[0];
    EXPECT_EQ(answer.success, c.success);
    if (c.success) {
      EXPECT_EQ(answer.data["status"], c.status);
      // The status must be the only member of a successful answer.
      EXPECT_EQ(answer.data.size(), 1u);
    } else {
      EXPECT_EQ(answer.code, 1413);
      EXPECT_EQ(answer.data, c.status);
    }
    // Successes are logged as well, through the same error line as failures.
    fake::ExpectOneErrorLine(c.message);
    EXPECT_LT(fake::Find("syslog(", true), fake::Find("answer ", true));
    ExpectReleasedAfterAnswer(call);
  }
}

// Getting past this stage takes a creation result of exactly 0, an answer text, a report result of
// exactly 1 and a report text. Each row breaks one of these, and the failure is answered without a
// log line.
TEST_F(RegisterHostnameTest, FailedExchangeOrMissingReportAnswers1410) {
  struct Case {
    const char* name;
    int result;       // of the hostname creation
    bool answerText;  // the creation left an answer text
    int reportResult;
    bool reportText;
  };
  constexpr Case kCases[] = {
      {"creation failed", -1, true, 1, true},
      {"creation gave a positive value", 1, true, 1, true},
      {"no report in the answer", 0, true, 0, true},
      {"report without a text", 0, true, 1, false},
      {"no answer text", 0, false, 1, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    fake::W().hostnameAnswer.result = c.result;
    if (!c.answerText) fake::W().hostnameAnswer.text.reset();
    fake::W().reportResult = c.reportResult;
    // Code 3 with a text would give 1413, so a row that slipped past its broken condition would
    // show a different code.
    fake::W().reportCode = 3;
    if (c.reportText) fake::W().reportText = "refused";
    fake::Call call;
    Register(call);

    ASSERT_EQ(call.answers().size(), 1u);
    EXPECT_FALSE(call.answers()[0].success);
    EXPECT_EQ(call.answers()[0].code, 1410);
    EXPECT_EQ(call.answers()[0].data, "ERR_OPERATION_FAILED");
    EXPECT_TRUE(fake::W().logs.empty());
    ExpectReleasedAfterAnswer(call);
  }
}

// As only 1 counts as a successful read, 2 is refused like 0 and -1. The tag's suffix names the
// setting that could not be read.
TEST_F(RegisterHostnameTest, UnreadableProviderAnswers1403AndSendsNothing) {
  for (int result : {0, -1, 2}) {
    SCOPED_TRACE(result);
    FreshWorld();
    fake::Script("ZENTDDNSProviderConfigGet", result, "Zentrova");
    fake::Call call;
    Register(call);
    ASSERT_EQ(call.answers().size(), 1u);
    EXPECT_EQ(call.answers()[0].code, 1403);
    EXPECT_EQ(call.answers()[0].data, "ERR_GET_PROVIDER_CONF_FAILED: URLQuery");
    EXPECT_TRUE(fake::W().serviceRequests.empty());
    ExpectReleasedAfterAnswer(call);
  }
}

TEST_F(RegisterHostnameTest, ParameterOfAnUnreadableTypeAnswers114BeforeAnythingIsSent) {
  struct Case {
    const char* name;
    Json::Value value;
  };
  // A null hostname is refused although a missing one is accepted. Flags differ: null is read as
  // false there, so their rows need a text or an array to fail.
  const Case kCases[] = {
      {"forced_update", Json::Value("yes")},
      {"heartbeat", Json::Value(Json::arrayValue)},
      {"hostname", Json::Value(5)},
      {"ip", Json::Value(true)},
      {"ipv6", Json::Value(Json::objectValue)},
      {"hostname", Json::Value()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    ScriptReport(10, "login ok");
    Json::Value params(Json::objectValue);
    params["hostname"] = "nas.example.com";
    // Replaces the valid hostname in the rows that test hostname and adds a bad value next to it
    // in the others.
    params[c.name] = c.value;
    fake::Call call(params);
    Register(call);
    ASSERT_EQ(call.answers().size(), 1u);
    EXPECT_EQ(call.answers()[0].code, 114);
    EXPECT_EQ(call.answers()[0].data, "WEBAPI_ERR_NO_REQUIRED_PARAM");
    EXPECT_TRUE(fake::W().serviceRequests.empty());
    // Parameters are checked first, so the provider configuration is not even read.
    EXPECT_EQ(fake::Count("ZENTDDNSProviderConfigGet", true), 0);
    ExpectReleasedAfterAnswer(call);
  }
}

}  // namespace
