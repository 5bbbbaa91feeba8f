// The client of the maker's service: each exchange builds its body, sends it and
// leaves the answer in the caller's response; the verdict comes from
// zentrova_answer.h alone.
#include "zentrova_client.h"

#include <string.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "https_exchange.h"
#include "klib.h"
#include "service_settings.h"
#include "zentddns.h"
#include "zentrova_answer.h"
#include "zentrova_protocol.h"
#include "zentrova_request.h"

namespace {

// Sizes of the serial number reads, as the rest of the appliance uses them.
constexpr int kCustomSerialSize = 31;
constexpr int kSerialSize = 36;

std::string ApplianceSerial() {
  char serial[kSerialSize] = {};
  if (KLIBGetCustomSerialNumber(serial, kCustomSerialSize) >= 0 && serial[0] != '\0') {
    return serial;
  }
  memset(serial, 0, sizeof(serial));
  if (KLIBGetSerialNumber(serial, kSerialSize) < 0) return "";
  return serial;
}

// The answer, or the reason there is none, so that diagnostic lines always have a
// text to show. The caller's response was cleared before the call.
void Fill(const zentddns::HttpAnswer& answer, _tag_HTTPS_RESPONSE_* response) {
  response->code = answer.status;
  response->text = strdup(answer.arrived ? answer.body.c_str() : answer.error.c_str());
}

zentrova::Verdict Exchange(const char* url, const std::string& body, _tag_HTTPS_RESPONSE_* response,
                           zentddns::HttpAnswer* kept = nullptr) {
  zentddns::HttpAnswer answer = zentddns::HttpsPostJson(
      url, body, zentddns::ServiceTimeoutSeconds(), zentrova::kMaxAnswerBytes);
  Fill(answer, response);
  zentrova::Verdict verdict = zentrova::Judge(answer);
  if (kept != nullptr) *kept = answer;
  return verdict;
}

void Wipe(std::string* secret) {
  explicit_bzero(secret->data(), secret->size());
  secret->clear();
}

}  // namespace

extern "C" {

int ZENTDDNSZentHostnameCreate(_tag_HOSTNAME_REQ_* request, _tag_HTTPS_RESPONSE_* response) {
  if (request == nullptr || request->URLQuery == nullptr || response == nullptr) return -1;
  return zentrova::PassingResult(
      Exchange(request->URLQuery, zentrova::HostnameBody(*request, ApplianceSerial()), response));
}

int ZENTDDNSZentDomainEnum(_tag_DOMAIN_REQ_* request, _tag_HTTPS_RESPONSE_* response) {
  if (request == nullptr || request->URLQuery == nullptr || response == nullptr) return -1;
  return zentrova::PassingResult(
      Exchange(request->URLQuery, zentrova::PlainBody(zentrova::kOpListDomain, ApplianceSerial()),
               response));
}

int ZENTDDNSZentVerificationMailSend(_tag_VERIFY_MAIL_REQ_* request,
                                     _tag_HTTPS_RESPONSE_* response) {
  if (request == nullptr || request->URLQuery == nullptr || request->account == nullptr ||
      response == nullptr) {
    return -1;
  }
  return zentrova::ActingResult(Exchange(
      request->URLQuery, zentrova::VerifyMailBody(request->account, ApplianceSerial()), response));
}

int ZENTDDNSZentHeartbeatPulse(_tag_HEARTBEAT_REQ_* request, _tag_HTTPS_RESPONSE_* response) {
  if (request == nullptr || request->URLQuery == nullptr || response == nullptr) return -1;
  return zentrova::ActingResult(
      Exchange(request->URLQuery,
               zentrova::PlainBody(zentrova::kOpHeartbeatPulse, ApplianceSerial()), response));
}

int ZENTDDNSZentHeartbeatStop(_tag_HEARTBEAT_REQ_* request, _tag_HTTPS_RESPONSE_* response) {
  if (request == nullptr || request->URLQuery == nullptr || response == nullptr) return -1;
  return zentrova::ActingResult(
      Exchange(request->URLQuery,
               zentrova::PlainBody(zentrova::kOpHeartbeatStop, ApplianceSerial()), response));
}

int ZENTDDNSZentAccountRegister(const ZENTDDNSZentAccountReq* request,
                                _tag_HTTPS_RESPONSE_* response, char* accountId, int size) {
  if (request == nullptr || request->URLQuery == nullptr || request->email == nullptr ||
      request->password == nullptr || response == nullptr || accountId == nullptr || size <= 0) {
    return -1;
  }
  accountId[0] = '\0';
  std::string body = zentrova::AccountBody(request->email, request->password, ApplianceSerial());
  zentddns::HttpAnswer answer;
  int result = zentrova::ActingResult(Exchange(request->URLQuery, body, response, &answer));
  Wipe(&body);
  if (result != 0) return result;

  std::string id = zentrova::AccountId(answer.body);
  if (id.empty() || id.size() >= static_cast<size_t>(size)) return -2;
  snprintf(accountId, size, "%s", id.c_str());
  return 0;
}

int ZENTDDNSZentGetReport(const char* text, _tag_DDNS_REPORT_* report) {
  // The report text lives here until the next classification on this thread, so
  // that it outlasts the call as the callers need.
  thread_local std::string reportText;
  if (text == nullptr || report == nullptr) return 0;
  zentrova::Report found = zentrova::FindReport(text);
  if (!found.found) return 0;
  reportText = found.text;
  report->code = found.code;
  report->text = reportText.c_str();
  return 1;
}

void ZENTDDNSZENTHttpsResponseFree(_tag_HTTPS_RESPONSE_* response) {
  if (response == nullptr) return;
  free(response->text);
  response->text = nullptr;
  response->code = 0;
}

}  // extern "C"
