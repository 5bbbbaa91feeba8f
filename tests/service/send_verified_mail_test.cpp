/*
 * Sends the verification mail through sendVerifiedMail and checks what reaches the service and
 * what is answered. The account is required and read first, then the provider configuration, and
 * only then is the mail sent; a failure at either earlier stage must leave the service untouched.
 * The sign of the sending result decides between success and 1408. The release of the response is
 * checked on early refusals too.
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

class SendVerifiedMailTest : public service_test::ZentrovaTest {};

void Send(fake::Call& call) { DDNSHandler::sendVerifiedMail(&call.request, &call.response); }

// Takes a JSON value rather than a text, so that tests can pass an account of the wrong type.
Json::Value Account(const Json::Value& account) {
  Json::Value params(Json::objectValue);
  params["account"] = account;
  return params;
}

TEST_F(SendVerifiedMailTest, SendsTheAccountAndAnswersBySendingResult) {
  struct Case {
    const char* name;
    int result;  // of the sending
    int code;    // 0: success
    const char* message;
  };
  // Only a negative result is a failure, so 7 succeeds. This differs from the hostname creation
  // and the domain enumeration, where a result of 1 already fails.
  constexpr Case kCases[] = {
      {"zero", 0, 0, nullptr},
      {"positive", 7, 0, nullptr},
      {"negative", -1, 1408, "Send verification mail failed. [500][mail refused]"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    // Status and text follow from the result: -1 gives 500 and "mail refused", which the log line
    // must quote as [500][mail refused].
    fake::W().mailAnswer = fake::ServiceAnswer{c.result, c.result < 0 ? 500 : 200,
                                               std::string(c.result < 0 ? "mail refused" : "{}")};
    fake::Call call(Account("user@example.com"));
    Send(call);

    ASSERT_EQ(fake::W().serviceRequests.size(), 1u);
    const fake::ServiceRequest& sent = fake::W().serviceRequests[0];
    EXPECT_EQ(sent.op, "mail");
    EXPECT_EQ(sent.urlQuery, std::string(kURLQuery));
    EXPECT_TRUE(sent.urlQueryInConf);
    EXPECT_TRUE(sent.textsOnCallerStack);
    EXPECT_TRUE(sent.responseWasZero);
    ASSERT_EQ(sent.texts.size(), 1u);
    EXPECT_EQ(sent.texts[0], std::string("user@example.com"));

    ASSERT_EQ(call.answers().size(), 1u);
    const ZENT::APIAnswer& answer = call.answers()[0];
    if (c.code == 0) {
      EXPECT_TRUE(answer.success);
      // Success carries no data at all, not even an empty object.
      EXPECT_TRUE(answer.data.isNull());
      EXPECT_TRUE(fake::W().logs.empty());
    } else {
      EXPECT_FALSE(answer.success);
      EXPECT_EQ(answer.code, c.code);
      EXPECT_EQ(answer.data, "ERR_SEND_MAIL_FAILED");
      fake::ExpectOneErrorLine(c.message);
      EXPECT_LT(fake::Find("syslog(", true), fake::Find("answer ", true));
    }
    ExpectReleasedAfterAnswer(call);
  }
}

// A failed sending may leave no text. The log line then has to show empty brackets, here with
// status 0, and the answer is still 1408.
TEST_F(SendVerifiedMailTest, FailureWithoutAnswerTextLogsAnEmptyText) {
  fake::W().mailAnswer = fake::ServiceAnswer{-2, 0, std::nullopt};
  fake::Call call(Account("user@example.com"));
  Send(call);
  ASSERT_EQ(call.answers().size(), 1u);
  EXPECT_EQ(call.answers()[0].code, 1408);
  // Stops the test before the first log line is indexed if there is none.
  ASSERT_EQ(fake::W().logs.size(), 1u);
  EXPECT_EQ(fake::W().logs[0].message, "Send verification mail failed. [0][]");
  ExpectReleasedAfterAnswer(call);
}

// 300 characters are cut to 256, the same limit the username has in getRecordParam.
TEST_F(SendVerifiedMailTest, AccountIsCutTo256Bytes) {
  fake::Call call(Account(std::string(300, 'a')));
  Send(call);
  ASSERT_EQ(fake::W().serviceRequests.size(), 1u);
  ASSERT_EQ(fake::W().serviceRequests[0].texts.size(), 1u);
  EXPECT_EQ(fake::W().serviceRequests[0].texts[0], std::string(256, 'a'));
  EXPECT_TRUE(fake::W().serviceRequests[0].textsOnCallerStack);
}

TEST_F(SendVerifiedMailTest, RefusesBeforeSendingAndStillReleasesTheResponse) {
  struct Case {
    const char* name;
    bool withAccount;
    Json::Value account;
    int confResult;  // scripted provider read, 1: left to the fake
    int code;
    const char* tag;
  };
  // The rows follow the order of the checks: first an account that is missing or not a string,
  // then a configuration read with any result but 1. Null is treated like a missing account, since
  // a mail cannot be sent without one.
  const Case kCases[] = {
      {"account absent", false, Json::Value(), 1, 114, "WEBAPI_ERR_NO_REQUIRED_PARAM"},
      {"account a number", true, Json::Value(5), 1, 114, "WEBAPI_ERR_NO_REQUIRED_PARAM"},
      {"account null", true, Json::Value(), 1, 114, "WEBAPI_ERR_NO_REQUIRED_PARAM"},
      {"account an array", true, Json::Value(Json::arrayValue), 1, 114,
       "WEBAPI_ERR_NO_REQUIRED_PARAM"},
      {"provider absent", true, Json::Value("user@example.com"), 0, 1403,
       "ERR_GET_PROVIDER_CONF_FAILED: URLQuery"},
      {"provider file unreadable", true, Json::Value("user@example.com"), -1, 1403,
       "ERR_GET_PROVIDER_CONF_FAILED: URLQuery"},
      {"provider read gave 2", true, Json::Value("user@example.com"), 2, 1403,
       "ERR_GET_PROVIDER_CONF_FAILED: URLQuery"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    if (c.confResult != 1) fake::Script("ZENTDDNSProviderConfigGet", c.confResult, "Zentrova");
    // The absent row sends an object without the member, which is a different input from an
    // account that is null.
    fake::Call call(c.withAccount ? Account(c.account) : Json::Value(Json::objectValue));
    Send(call);

    ASSERT_EQ(call.answers().size(), 1u);
    EXPECT_FALSE(call.answers()[0].success);
    EXPECT_EQ(call.answers()[0].code, c.code);
    EXPECT_EQ(call.answers()[0].data, c.tag);
    EXPECT_TRUE(fake::W().serviceRequests.empty());
    EXPECT_TRUE(fake::W().logs.empty());
    // Shows which check refused the request: 114 comes before the configuration is read, and 1403
    // after exactly one read, without a retry.
    EXPECT_EQ(fake::Count("ZENTDDNSProviderConfigGet", true), c.code == 114 ? 0 : 1);
    ExpectReleasedAfterAnswer(call);
  }
}

}  // namespace
