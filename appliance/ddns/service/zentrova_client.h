// The client of the maker's service in libzentddns: the exchanges of
// platform/zentddns.h and account registration, for libzentaccount. Each builds
// its request body (zentrova_request.h), sends it to the request's URLQuery
// (https_exchange.h, zentrova_protocol.h) and judges the answer in one place
// (zentrova_answer.h).
//
// What every exchange leaves in the caller's zero-filled response:
//   code  the HTTP status of the answer, 0 when none arrived;
//   text  the answer's body, or the reason why none arrived (so that a log line
//         always has a text); allocated by the library, released with
//         ZENTDDNSZENTHttpsResponseFree. A null request, URLQuery or response
//         leaves the response untouched.
// Results:
//   ZENTDDNSZentHostnameCreate, ZENTDDNSZentDomainEnum
//       0 a JSON answer arrived with status 200 (the caller classifies it);
//       -1 no such answer.
//   ZENTDDNSZentVerificationMailSend, ZENTDDNSZentHeartbeatPulse,
//   ZENTDDNSZentHeartbeatStop
//       0 the service reported code 10; -1 no usable answer; -2 the service
//       refused (another code) or answered without a report.
//   ZENTDDNSZentGetReport
//       1 the text is a report: code and text set, the text pointing into
//       storage of the library that lasts until the next classification on the
//       same thread ("" for a report without text); 0 no report, nothing set.
#ifndef ZENT_APPLIANCE_ZENTROVA_CLIENT_H_
#define ZENT_APPLIANCE_ZENTROVA_CLIENT_H_

#include "ddns_types.h"

extern "C" {

struct ZENTDDNSZentAccountReq {
  const char* URLQuery;  // the service's query address
  const char* email;
  const char* password;  // sent once inside the encrypted body, never kept
};

// Registers an account with the service. 0: registered, accountId holds the id the
// service gave (at most size - 1 characters). -1: no usable answer. -2: the service
// refused (its report is in response->text) or gave no account id. The response is
// filled as by every exchange and released with ZENTDDNSZENTHttpsResponseFree.
int ZENTDDNSZentAccountRegister(const ZENTDDNSZentAccountReq* request,
                                _tag_HTTPS_RESPONSE_* response, char* accountId, int size);

}  // extern "C"

#endif  // ZENT_APPLIANCE_ZENTROVA_CLIENT_H_
