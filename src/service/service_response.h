// The response record of one exchange with the maker's service, as a handler holds
// it: all zero when made, and released with ZENTDDNSZENTHttpsResponseFree when the
// handler leaves the scope that holds it, whichever way it leaves. Declared before
// the handler answers, it is released after the answer has been set, so the answer
// may still carry texts that point into the library's storage.
#ifndef ZENT_SERVICE_RESPONSE_H_
#define ZENT_SERVICE_RESPONSE_H_

#include "ddns_types.h"
#include "zentddns.h"

class ServiceResponse {
 public:
  ServiceResponse() : record_() {}
  ~ServiceResponse() { ZENTDDNSZENTHttpsResponseFree(&record_); }
  ServiceResponse(const ServiceResponse&) = delete;
  ServiceResponse& operator=(const ServiceResponse&) = delete;

  // The record handed to an exchange, which the library fills.
  _tag_HTTPS_RESPONSE_* record() { return &record_; }
  long code() const { return record_.code; }
  // The service's answer text, or null when the exchange left none.
  const char* text() const { return record_.text; }
  // The answer text for a diagnostic line: "" when the exchange left none.
  const char* loggedText() const { return record_.text != nullptr ? record_.text : ""; }

 private:
  _tag_HTTPS_RESPONSE_ record_;
};

#endif  // ZENT_SERVICE_RESPONSE_H_
