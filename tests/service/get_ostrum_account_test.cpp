/*
 * Drives getOstrumAccount through its two library steps, getting the account and then querying its
 * information, with scripted results and error codes. When a step fails, the library's error code
 * decides the answer: 3 is a success whose email is a marker text, the other codes tried give
 * error 1418. The journal is checked as well, because the number and order of error code calls
 * affect what is logged.
 */
#include <deque>
#include <string>
#include <vector>

#include "ddns_handler.h"
#include "expect_log.h"
#include "fake_platform.h"

namespace {

class GetOstrumAccountTest : public fake::Test {};

// Used for the faked information and for expected values. The default jsoncpp reader accepts a
// bare value at the root, so "5" or "null" parse too.
Json::Value Info(const char* json) {
  Json::Value info;
  EXPECT_TRUE(Json::Reader().parse(json, info));
  return info;
}

TEST_F(GetOstrumAccountTest, AnswersTheEmailOrTheMissingAccount) {
  struct Case {
    const char* name;
    int getResult;
    int queryResult;
    const char* info;       // what the query fills in, as JSON
    std::deque<int> codes;  // ZENTOSTRUMErrGet in turn
    bool queried;           // the information was asked for
    const char* email;      // JSON text of the answered "email"
    int errGets;            // calls of ZENTOSTRUMErrGet
  };
  // The steps judge their results differently: the first fails on anything but 0, so 4 is a
  // failure, while the second fails only below 0, so 2 passes. The email is handed on with the
  // type it has, and is null when absent. Information that is an array must also give null, though
  // jsoncpp does not allow a lookup by name in an array.
  const Case kCases[] = {
      {"linked",
       0,
       0,
       "{\"email\":\"owner@example.com\",\"id\":7}",
       {0},
       true,
       "\"owner@example.com\"",
       0},
      {"query gave a positive value",
       0,
       2,
       "{\"email\":\"owner@example.com\"}",
       {0},
       true,
       "\"owner@example.com\"",
       0},
      {"email as the library gives it", 0, 0, "{\"email\":5}", {0}, true, "5", 0},
      {"no email member", 0, 0, "{\"name\":\"owner\"}", {0}, true, "null", 0},
      {"information not an object", 0, 0, "[\"owner@example.com\"]", {0}, true, "null", 0},
      {"no account at the first step",
       -1,
       0,
       "{\"email\":\"x@example.com\"}",
       {3},
       false,
       "\"NO_OSTRUM_ACCOUNT\"",
       1},
      {"no account at the first step, positive",
       4,
       0,
       "{}",
       {3},
       false,
       "\"NO_OSTRUM_ACCOUNT\"",
       1},
      {"no account at the second step", 0, -1, "{}", {3}, true, "\"NO_OSTRUM_ACCOUNT\"", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    fake::W().accountGetResult = c.getResult;
    fake::W().accountQueryResult = c.queryResult;
    fake::W().accountInfo = Info(c.info);
    fake::W().errCodes = c.codes;
    fake::Call call;
    DDNSHandler::getOstrumAccount(&call.response);

    std::vector<std::string> queries = fake::Entries("ZENTOSTRUMAccountQueryInfo");
    // A failed first step must skip the query, otherwise the email prepared in that row could be
    // answered.
    EXPECT_EQ(queries, c.queried ? std::vector<std::string>{"ZENTOSTRUMAccountQueryInfo(true)"}
                                 : std::vector<std::string>{});
    EXPECT_EQ(fake::Count("ZENTOSTRUMErrGet()"), c.errGets);
    ASSERT_EQ(call.answers().size(), 1u);
    EXPECT_TRUE(call.answers()[0].success);
    // The whole object is compared, so an additional member in the answer would fail the case.
    Json::Value expected(Json::objectValue);
    expected["email"] = Info(c.email);
    EXPECT_EQ(call.answers()[0].data, expected);
    EXPECT_TRUE(fake::W().logs.empty());
  }
}

// The error code is fetched twice, once to choose the answer and once for the log line, so the two
// can differ.
TEST_F(GetOstrumAccountTest, OtherErrorCodesAnswer1418AndLogTheCodeAfterTheAnswer) {
  struct Case {
    const char* name;
    int getResult;
    int queryResult;
    std::deque<int> codes;
    const char* message;
  };
  // With the codes 5 and then 8, the 5 leads to 1418 and the 8 appears in the log. A list with one
  // code serves both calls, as the rows logging 5 show.
  const Case kCases[] = {
      {"first step, code 5", -1, 0, {5}, "ERR_GET_OSTRUM_ACCOUNT_FAILED error code = 5"},
      {"second step, code 5", 0, -3, {5}, "ERR_GET_OSTRUM_ACCOUNT_FAILED error code = 5"},
      {"code 0", 1, 0, {0}, "ERR_GET_OSTRUM_ACCOUNT_FAILED error code = 0"},
      {"the code of the second ask is logged",
       -1,
       0,
       {5, 8},
       "ERR_GET_OSTRUM_ACCOUNT_FAILED error code = 8"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    fake::W().accountGetResult = c.getResult;
    fake::W().accountQueryResult = c.queryResult;
    // A usable email is in place, so the error answer cannot stem from missing information.
    fake::W().accountInfo = Info("{\"email\":\"owner@example.com\"}");
    fake::W().errCodes = c.codes;
    fake::Call call;
    DDNSHandler::getOstrumAccount(&call.response);

    ASSERT_EQ(call.answers().size(), 1u);
    EXPECT_FALSE(call.answers()[0].success);
    EXPECT_EQ(call.answers()[0].code, 1418);
    EXPECT_EQ(call.answers()[0].data, "ERR_GET_OSTRUM_ACCOUNT_FAILED");
    fake::ExpectOneErrorLine(c.message);
    EXPECT_EQ(fake::Count("ZENTOSTRUMErrGet()"), 2);
    // Asked, answered, asked again, logged.
    std::vector<std::string> tail;
    // Reduces the journal to the entries whose order matters. Seven characters are enough to tell
    // the three kinds apart and drop the arguments, which differ between rows.
    for (const std::string& entry : fake::W().journal) {
      if (entry == "ZENTOSTRUMErrGet()" || entry.rfind("answer ", 0) == 0 ||
          entry.rfind("syslog(", 0) == 0) {
        tail.push_back(entry.substr(0, 7));
      }
    }
    EXPECT_EQ(tail, (std::vector<std::string>{"ZENTOST", "answer ", "ZENTOST", "syslog("}));
  }
}

}  // namespace
