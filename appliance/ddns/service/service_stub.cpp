// Placeholder until the external addresses and the maker's service client are
// built: no address, every exchange fails.
#include "zentddns.h"

extern "C" {
// The buffer is emptied only when it has room for the terminator, so a caller that ignores the -1
// still reads "".
int ZENTDDNSIpGet(const char*, char* buffer, int size) {
  if (size > 0) buffer[0] = '\0';
  return -1;
}
int ZENTDDNSZentHostnameCreate(_tag_HOSTNAME_REQ_*, _tag_HTTPS_RESPONSE_*) { return -1; }
// 0 means the text is no report; the record is left as the caller had it.
int ZENTDDNSZentGetReport(const char*, _tag_DDNS_REPORT_*) { return 0; }
int ZENTDDNSZentDomainEnum(_tag_DOMAIN_REQ_*, _tag_HTTPS_RESPONSE_*) { return -1; }
int ZENTDDNSZentVerificationMailSend(_tag_VERIFY_MAIL_REQ_*, _tag_HTTPS_RESPONSE_*) { return -1; }
int ZENTDDNSZentHeartBeatdStart(void) { return 0; }
int ZENTDDNSZentHeartBeatdStop(void) { return 0; }
int ZENTDDNSZentHeartbeatPulse(_tag_HEARTBEAT_REQ_*, _tag_HTTPS_RESPONSE_*) { return -1; }
int ZENTDDNSZentHeartbeatStop(_tag_HEARTBEAT_REQ_*, _tag_HTTPS_RESPONSE_*) { return -1; }
// No exchange here fills a response, so there is no text to free and clearing the fields is
// enough.
void ZENTDDNSZENTHttpsResponseFree(_tag_HTTPS_RESPONSE_* response) {
  if (response == nullptr) return;
  response->code = 0;
  response->text = nullptr;
}
}
