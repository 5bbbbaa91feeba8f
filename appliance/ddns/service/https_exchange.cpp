/*
 * Makes single blocking HTTP exchanges through libcurl. Each call gets its own transfer handle,
 * sets what is particular to a POST or a GET, and hands it to a shared step that applies the
 * common options, runs the transfer and fills the answer. The body is gathered by a callback under
 * a byte limit. Failures come back in the answer, with arrived false and an error text, not as
 * exceptions.
 */
#include "https_exchange.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "service_settings.h"

namespace zentddns {
namespace {

constexpr long kConnectTimeoutSeconds = 5;
constexpr char kUserAgent[] = "zentddns/1";

struct Sink {
  std::string* body;
  long maxBytes;
};

// Returning less than given makes libcurl abort the transfer: an answer over the
// limit is a failed exchange, not a silently cut one.
size_t Collect(char* data, size_t size, size_t count, void* opaque) {
  Sink* sink = static_cast<Sink*>(opaque);
  size_t bytes = size * count;
  // With a limit of 256 and 200 bytes held, 56 more are taken and 57 end the transfer.
  if (sink->body->size() + bytes > static_cast<size_t>(sink->maxBytes)) return 0;
  sink->body->append(data, bytes);
  return bytes;
}

// curl_global_init must run before any handle is made, and call_once keeps concurrent first
// callers from racing in it.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlFree {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

HttpAnswer Perform(CURL* curl, const std::string& url, const char* protocols, long timeoutSeconds,
                   long maxBytes) {
  HttpAnswer answer;
  char error[CURL_ERROR_SIZE] = {};
  Sink sink{&answer.body, maxBytes};
  std::string caBundle = CaBundle();

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
  // A redirect is not followed: it arrives as an ordinary answer with its 3xx status, and a POST
  // body goes to no other address.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // With no bundle set, libcurl keeps its built-in default; verification stays on either way.
  if (!caBundle.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caBundle.c_str());
  // Connecting may not outlast the whole exchange: a total of 3 seconds lowers the 5 to 3.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(kConnectTimeoutSeconds, timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
  // Signals would disturb the calling process; the timeouts need none.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

  CURLcode result = curl_easy_perform(curl);
  if (result != CURLE_OK) {
    // libcurl does not fill the buffer for every error, so the generic text of the code stands in.
    answer.error = error[0] != '\0' ? error : curl_easy_strerror(result);
    // Drops what came in before the failure, so a partial body is never taken for an answer.
    answer.body.clear();
    return answer;
  }
  // Set for any HTTP status, 404 and 500 included; callers must check status themselves.
  answer.arrived = true;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  return answer;
}

}  // namespace

HttpAnswer HttpsPostJson(const std::string& url, const std::string& body, long timeoutSeconds,
                         long maxBytes) {
  GlobalInit();
  std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
  if (!curl) return HttpAnswer{false, 0, "", "cannot create a transfer"};
  std::unique_ptr<curl_slist, SlistFree> headers(
      curl_slist_append(nullptr, "Content-Type: application/json"));
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
  // libcurl keeps only the pointer, so body must stay unchanged until Perform returns.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  return Perform(curl.get(), url, "https", timeoutSeconds, maxBytes);
}

HttpAnswer HttpGet(const std::string& url, bool ipv6, long timeoutSeconds, long maxBytes) {
  GlobalInit();
  std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
  if (!curl) return HttpAnswer{false, 0, "", "cannot create a transfer"};
  // Binds name resolution to one family, so that the service sees the appliance's address of that
  // family.
  curl_easy_setopt(curl.get(), CURLOPT_IPRESOLVE, ipv6 ? CURL_IPRESOLVE_V6 : CURL_IPRESOLVE_V4);
  return Perform(curl.get(), url, "http,https", timeoutSeconds, maxBytes);
}

}  // namespace zentddns
