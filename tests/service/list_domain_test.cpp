/*
 * Follows list_domain from the provider configuration through the domain enumeration and the
 * report check to the parsed answer. Each stage can end the request with its own code: 1403 for
 * the configuration, 1402 for the enumeration or the parsing, 1410 for a report. The fake service
 * records what it was sent, and the journal shows the order of calls, log line and answer. Exactly
 * one answer is expected, whichever stage ends the request.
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

class ListDomainTest : public service_test::ZentrovaTest {};

// The fields down to reportCode script the service; the rest describe the single answer and log
// line expected from it.
struct Case {
  const char* name;
  int enumResult;    // what the domain enumeration returns
  const char* text;  // the answer text it leaves, or null for none
  int reportResult;  // what ZENTDDNSZentGetReport returns
  int reportCode;
  int code;              // 0: success
  const char* expected;  // success: the JSON text of "domains"; error: the tag
  const char* message;   // the one diagnostic line, or null
};

// A report stops the request only if its result is exactly 1 and its code is not 10: result 2 with
// code 3 is still parsed, result 1 with code 0 gives 1410. Whatever JSON parses is passed on
// unchanged, even a bare number. The enumeration must return exactly 0 and leave a text. Missing
// text fails silently, while text that does not parse is quoted in the log.
constexpr Case kCases[] = {
    {"array of names", 0, "[\"a.zentrova.example\",\"b.zentrova.example\"]", 0, 0, 0,
     "[\"a.zentrova.example\",\"b.zentrova.example\"]", nullptr},
    {"object", 0, "{\"domains\":[\"a\"],\"count\":1}", 0, 0, 0, "{\"domains\":[\"a\"],\"count\":1}",
     nullptr},
    {"a text", 0, "\"only.zentrova.example\"", 0, 0, 0, "\"only.zentrova.example\"", nullptr},
    {"a number", 0, "5", 0, 0, 0, "5", nullptr},
    {"report of code 10 is still parsed", 0, "[\"a\"]", 1, 10, 0, "[\"a\"]", nullptr},
    {"report not exactly 1 is no report", 0, "[\"a\"]", 2, 3, 0, "[\"a\"]", nullptr},
    {"report of another code", 0, "{\"code\":3}", 1, 3, 1410, "ERR_OPERATION_FAILED",
     "Get Domain List Failed. [200][{\"code\":3}]"},
    {"report of code 0", 0, "{\"code\":0}", 1, 0, 1410, "ERR_OPERATION_FAILED",
     "Get Domain List Failed. [200][{\"code\":0}]"},
    {"enumeration failed", -1, "[\"a\"]", 0, 0, 1402, "ERR_LIST_ZENTROVA_DOMAIN_FAILED", nullptr},
    {"enumeration gave a positive value", 1, "[\"a\"]", 0, 0, 1402,
     "ERR_LIST_ZENTROVA_DOMAIN_FAILED", nullptr},
    {"success without an answer text", 0, nullptr, 0, 0, 1402, "ERR_LIST_ZENTROVA_DOMAIN_FAILED",
     nullptr},
    {"not JSON", 0, "[1,", 0, 0, 1402, "ERR_LIST_ZENTROVA_DOMAIN_FAILED", "Parsing err[[1,]"},
    {"empty text", 0, "", 0, 0, 1402, "ERR_LIST_ZENTROVA_DOMAIN_FAILED", "Parsing err[]"},
};

TEST_F(ListDomainTest, AnswersTheParsedServiceAnswerOrItsFailure) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Requests, log lines and journal entries are counted per row, so each row needs an empty
    // world.
    FreshWorld();
    fake::W().domainAnswer.result = c.enumResult;
    if (c.text == nullptr) {
      // Assigning a null pointer to a string is undefined, so a missing text has to be set by
      // clearing the optional.
      fake::W().domainAnswer.text.reset();
    } else {
      fake::W().domainAnswer.text = c.text;
    }
    fake::W().reportResult = c.reportResult;
    fake::W().reportCode = c.reportCode;
    // This text must not reach the client: a bad report is answered with a fixed tag, unlike in
    // registerHostname, which answers the report's own text.
    fake::W().reportText = "report";
    fake::Call call;
    DDNSHandler::list_domain(&call.request, &call.response);

    ASSERT_EQ(fake::W().serviceRequests.size(), 1u);
    const fake::ServiceRequest& sent = fake::W().serviceRequests[0];
    EXPECT_EQ(sent.op, "domain");
    EXPECT_EQ(sent.urlQuery, std::string(kURLQuery));
    EXPECT_TRUE(sent.urlQueryInConf);
    EXPECT_TRUE(sent.responseWasZero);

    ASSERT_EQ(call.answers().size(), 1u);
    const ZENT::APIAnswer& answer = call.answers()[0];
    if (c.code == 0) {
      ASSERT_TRUE(answer.success);
      Json::Value domains;
      // Comparing parsed values keeps spacing and member order in the table from mattering.
      ASSERT_TRUE(Json::Reader().parse(c.expected, domains));
      Json::Value expected(Json::objectValue);
      expected["domains"] = domains;
      EXPECT_EQ(answer.data, expected);
    } else {
      EXPECT_FALSE(answer.success);
      EXPECT_EQ(answer.code, c.code);
      EXPECT_EQ(answer.data, c.expected);
    }
    if (c.message == nullptr) {
      EXPECT_TRUE(fake::W().logs.empty());
    } else {
      fake::ExpectOneErrorLine(c.message);
      // Journal positions prove that the failure is logged before the answer goes out.
      EXPECT_LT(fake::Find("syslog(", true), fake::Find("answer ", true));
    }
    ExpectReleasedAfterAnswer(call);
  }
}

// The report check must see the raw text directly after the enumeration, with no recorded call in
// between.
TEST_F(ListDomainTest, ClassifiesTheAnswerTextBeforeParsingIt) {
  fake::W().domainAnswer.text = "[\"a\"]";
  fake::Call call;
  DDNSHandler::list_domain(&call.request, &call.response);
  int enumerated = fake::Find("ZENTDDNSZentDomainEnum()");
  // Without this check, a lookup that finds no enumeration could still satisfy the neighbour
  // comparison below.
  EXPECT_GE(enumerated, 0);
  EXPECT_EQ(fake::Find("ZENTDDNSZentGetReport([\"a\"])"), enumerated + 1);
}

// Only a result of 1 means the configuration was read; 0, -1 and 2 are all failures. The tag here
// lacks the ": URLQuery" that registerHostname and sendVerifiedMail append.
TEST_F(ListDomainTest, UnreadableProviderAnswers1403WithoutTheSuffix) {
  for (int result : {0, -1, 2}) {
    SCOPED_TRACE(result);
    FreshWorld();
    fake::Script("ZENTDDNSProviderConfigGet", result, "Zentrova");
    fake::Call call;
    DDNSHandler::list_domain(&call.request, &call.response);
    ASSERT_EQ(call.answers().size(), 1u);
    EXPECT_EQ(call.answers()[0].code, 1403);
    EXPECT_EQ(call.answers()[0].data, "ERR_GET_PROVIDER_CONF_FAILED");
    EXPECT_TRUE(fake::W().serviceRequests.empty());
    EXPECT_TRUE(fake::W().logs.empty());
    ExpectReleasedAfterAnswer(call);
  }
}

// The same account value of 5 makes sendVerifiedMail answer 114; here it has no effect. An empty
// list is a success too.
TEST_F(ListDomainTest, ReadsNoParameter) {
  Json::Value params(Json::objectValue);
  params["account"] = 5;
  params["hostname"] = Json::Value(Json::arrayValue);
  fake::W().domainAnswer.text = "[]";
  fake::Call call(params);
  DDNSHandler::list_domain(&call.request, &call.response);
  ASSERT_EQ(call.answers().size(), 1u);
  EXPECT_TRUE(call.answers()[0].success);
  EXPECT_EQ(call.answers()[0].data["domains"], Json::Value(Json::arrayValue));
}

}  // namespace
