/*
 * Parses the service's JSON answers and reduces them to a verdict, then to the integer results
 * callers return. Judge rules out failed exchanges first and only then looks for a report, parsing
 * the body a second time through FindReport. The lookups return an empty result instead of an
 * error.
 */
#include "zentrova_answer.h"

#include <json/json.h>

#include <memory>

#include "zentrova_protocol.h"

namespace zentrova {
namespace {

bool Parse(const std::string& text, Json::Value* value) {
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  // One JSON value is the whole answer: text after it makes it no answer.
  builder["failIfExtra"] = true;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  return reader->parse(text.data(), text.data() + text.size(), value, nullptr);
}

}  // namespace

Report FindReport(const std::string& answer) {
  Report report;
  Json::Value value;
  // The object test must come before the member lookup, because JsonCpp rejects a lookup by name
  // on an array, number or text.
  if (!Parse(answer, &value) || !value.isObject()) return report;
  const Json::Value& body = value[kReport];
  if (!body.isObject() || !body[kReportCode].isInt()) return report;
  report.found = true;
  report.code = body[kReportCode].asInt();
  if (body[kReportText].isString()) report.text = body[kReportText].asString();
  return report;
}

std::string AccountId(const std::string& answer) {
  Json::Value value;
  if (!Parse(answer, &value) || !value.isObject() || !value[kAccountId].isString()) return "";
  return value[kAccountId].asString();
}

Verdict Judge(const zentddns::HttpAnswer& answer) {
  Json::Value value;
  if (!answer.arrived || answer.status != kHttpOk || !Parse(answer.body, &value)) {
    return Verdict::kFailed;
  }
  Report report = FindReport(answer.body);
  // A plain list such as ["a.net"] ends here: valid JSON, but no report.
  if (!report.found) return Verdict::kAnswered;
  return report.code == kCodeDone ? Verdict::kDone : Verdict::kRefused;
}

int PassingResult(Verdict verdict) { return verdict == Verdict::kFailed ? -1 : 0; }

int ActingResult(Verdict verdict) {
  switch (verdict) {
    case Verdict::kFailed:
      return -1;
    case Verdict::kDone:
      return 0;
    // Covers kAnswered and kRefused: for an acting operation, JSON without a report confirms
    // nothing.
    default:
      return -2;
  }
}

}  // namespace zentrova
