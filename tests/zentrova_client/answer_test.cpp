// Judging the service's answers: tables of (answer, verdict).
#include <gtest/gtest.h>

#include <cstring>

#include "zentddns.h"
#include "zentrova_answer.h"

namespace {

using zentrova::Verdict;

// Checks in two tables how an answer of the service is classified. The first goes through
// zentrova::Judge, whose verdict PassingResult and ActingResult turn into the return values of two
// groups of operations; the second goes through ZENTDDNSZentGetReport, which takes the answer text
// alone. A new kind of answer needs only a new row.
struct JudgeCase {
  const char* name;
  bool arrived;
  long status;
  const char* body;
  Verdict verdict;
  int passing;  // hostname registration, domain list
  int acting;   // mail, heartbeat, account
};

// The server error carries a report with the good code 10 and still fails, so the status outweighs
// the body. A passing operation gives 0 for every verdict but kFailed, an acting one only for
// kDone. A code sent as the string "10" does not count as a report.
constexpr JudgeCase kJudgeCases[] = {
    {"no answer", false, 0, "", Verdict::kFailed, -1, -1},
    {"server error", true, 500, R"({"report":{"code":10,"text":"x"}})", Verdict::kFailed, -1, -1},
    {"redirect", true, 302, "", Verdict::kFailed, -1, -1},
    {"not json", true, 200, "<html>busy</html>", Verdict::kFailed, -1, -1},
    {"empty body", true, 200, "", Verdict::kFailed, -1, -1},
    {"domain array", true, 200, R"(["a.net","b.net"])", Verdict::kAnswered, 0, -2},
    {"object without report", true, 200, R"({"status":"ok"})", Verdict::kAnswered, 0, -2},
    {"report done", true, 200, R"({"report":{"code":10,"text":"ok"}})", Verdict::kDone, 0, 0},
    {"report unverified", true, 200, R"({"report":{"code":25,"text":"verify"}})", Verdict::kRefused,
     0, -2},
    {"report taken", true, 200, R"({"report":{"code":21,"text":"taken"}})", Verdict::kRefused, 0,
     -2},
    {"code not integral", true, 200, R"({"report":{"code":"10"}})", Verdict::kAnswered, 0, -2},
    {"text after the value", true, 200, R"({"report":{"code":10}} trailing)", Verdict::kFailed, -1,
     -1},
};

TEST(ZentrovaAnswer, JudgesEveryKindOfAnswer) {
  for (const JudgeCase& c : kJudgeCases) {
    SCOPED_TRACE(c.name);
    zentddns::HttpAnswer answer{c.arrived, c.status, c.body, ""};
    Verdict verdict = zentrova::Judge(answer);
    EXPECT_EQ(verdict, c.verdict);
    // Both results are taken from the verdict that Judge gave, as the library's callers would see
    // them.
    EXPECT_EQ(zentrova::PassingResult(verdict), c.passing);
    EXPECT_EQ(zentrova::ActingResult(verdict), c.acting);
  }
}

struct ReportCase {
  const char* name;
  const char* text;
  int found;  // what ZENTDDNSZentGetReport gives
  int code;
  // A null pointer here means that report.text must stay null.
  const char* reportText;
};

// A report without a usable text gives an empty string and not null. 4294967296 is 2 to the power
// of 32 and would become 0 if cut to 32 bits; it is refused instead.
constexpr ReportCase kReportCases[] = {
    {"login", R"({"report":{"code":10,"text":"Logged in"}})", 1, 10, "Logged in"},
    {"unverified", R"({"report":{"code":25,"text":"Verify first"}})", 1, 25, "Verify first"},
    {"refusal", R"({"report":{"code":3,"text":"Hostname taken"}})", 1, 3, "Hostname taken"},
    {"without text", R"({"report":{"code":21}})", 1, 21, ""},
    {"text not a string", R"({"report":{"code":21,"text":7}})", 1, 21, ""},
    {"negative code", R"({"report":{"code":-4,"text":"n"}})", 1, -4, "n"},
    {"array", R"(["a.net"])", 0, 0, nullptr},
    {"report not an object", R"({"report":10})", 0, 0, nullptr},
    {"code too large", R"({"report":{"code":4294967296,"text":"x"}})", 0, 0, nullptr},
    {"not json", "Service Unavailable", 0, 0, nullptr},
    {"empty", "", 0, 0, nullptr},
};

TEST(ZentrovaAnswer, GetReportClassifiesAnswerTexts) {
  for (const ReportCase& c : kReportCases) {
    SCOPED_TRACE(c.name);
    _tag_DDNS_REPORT_ report;
    // Rows that find no report expect code 0 and a null text, so the struct must start zeroed.
    memset(&report, 0, sizeof(report));
    ASSERT_EQ(ZENTDDNSZentGetReport(c.text, &report), c.found);
    EXPECT_EQ(report.code, c.code);
    if (c.reportText == nullptr) {
      EXPECT_EQ(report.text, nullptr);
    } else {
      ASSERT_NE(report.text, nullptr);
      EXPECT_STREQ(report.text, c.reportText);
    }
  }
}

// A null argument on either side counts as no report found.
TEST(ZentrovaAnswer, GetReportRefusesNullArguments) {
  _tag_DDNS_REPORT_ report;
  memset(&report, 0, sizeof(report));
  EXPECT_EQ(ZENTDDNSZentGetReport(nullptr, &report), 0);
  EXPECT_EQ(ZENTDDNSZentGetReport(R"({"report":{"code":10}})", nullptr), 0);
}

}  // namespace
