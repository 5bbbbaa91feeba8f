// Judging the answers of the maker's service (zentrova_protocol.h): the one place
// where an exchange's outcome and a report are told apart. Plain functions; the
// tests are tables of (answer, verdict).
#ifndef ZENT_APPLIANCE_ZENTROVA_ANSWER_H_
#define ZENT_APPLIANCE_ZENTROVA_ANSWER_H_

#include <string>

#include "https_exchange.h"

namespace zentrova {

struct Report {
  bool found = false;  // the answer is an object with a well-formed "report"
  int code = 0;
  std::string text;  // "" when the report has no text
};

// A report is found only in a JSON object whose "report" is an object with an
// integer "code"; a missing or non-text "text" gives "".
Report FindReport(const std::string& answer);

// The "account_id" text of an answer to "register_account", "" when it has none.
std::string AccountId(const std::string& answer);

enum class Verdict {
  kFailed,    // no answer, a status other than 200, or a body that is not JSON
  kAnswered,  // a JSON answer without a report
  kDone,      // a report with code 10
  kRefused,   // a report with any other code
};

Verdict Judge(const zentddns::HttpAnswer& answer);

// Results of the exchange functions by verdict: the answer-passing operations
// (hostname, domain list) take any JSON answer, the acting ones (mail, heartbeat,
// account) only a report of code 10.
int PassingResult(Verdict verdict);  // 0 answered; -1 failed
int ActingResult(Verdict verdict);   // 0 done; -1 failed; -2 refused or no report

}  // namespace zentrova

#endif  // ZENT_APPLIANCE_ZENTROVA_ANSWER_H_
