// One HTTP exchange through libcurl, with the appliance's trust settings: the
// server's certificate and name are always checked, against the CA bundle of the
// settings (service_settings.h) or the system's authorities, and the whole
// exchange is bounded in time and in answer size. Nothing here judges the answer.
#ifndef ZENT_APPLIANCE_HTTPS_EXCHANGE_H_
#define ZENT_APPLIANCE_HTTPS_EXCHANGE_H_

#include <string>

namespace zentddns {

struct HttpAnswer {
  bool arrived = false;  // an HTTP answer came back (any status)
  long status = 0;       // its HTTP status, 0 when none arrived
  std::string body;      // its body, cut at the size limit
  std::string error;     // why none arrived, for diagnostics
};

// POSTs a JSON body to an https:// address and waits at most timeoutSeconds.
// Redirects are not followed; other schemes fail without a connection.
HttpAnswer HttpsPostJson(const std::string& url, const std::string& body, long timeoutSeconds,
                         long maxBytes);

// GETs an http:// or https:// address over the given address family (true: IPv6).
HttpAnswer HttpGet(const std::string& url, bool ipv6, long timeoutSeconds, long maxBytes);

}  // namespace zentddns

#endif  // ZENT_APPLIANCE_HTTPS_EXCHANGE_H_
