// The DDNS client library: the record store "/etc/ddns.conf", the provider file
// "/etc.defaults/ddns_provider.conf", the update daemon, external addresses and the
// client of the maker's service. Plain C functions; callers clear every output
// buffer before its first use.
#ifndef ZENT_PLATFORM_ZENTDDNS_H_
#define ZENT_PLATFORM_ZENTDDNS_H_

#include "ddns_types.h"

extern "C" {

// Section count (negative on failure); *list receives a list the caller releases.
int ZENTDDNSEnumSection(const char* path, _tag_DDNS_ENUM_** list);
// Both release a whole list; null is accepted.
void ZENTDDNSEnumSectionFree(_tag_DDNS_ENUM_* list);
void ZENTDDNSConfigEnumFree(_tag_DDNS_ENUM_* list);

// 1: record filled, with status and lastupdated from the status files; 0: no such
// record; negative: the store cannot be read.
int ZENTDDNSConfigGet(const char* id, _tag_DDNS_INFO_* info);
// 0: section created or replaced; anything else: refused, nothing written.
int ZENTDDNSConfigSet(const char* section, const _tag_DDNS_INFO_* info);
// 0: section removed (an absent one included); negative on failure.
int ZENTDDNSConfigDel(const char* section);

// 1: provider entry read into conf; 0: no such provider; negative: unreadable file.
int ZENTDDNSProviderConfigGet(const char* provider, _tag_DDNS_PROVIDER_CONF_* conf);
// 1: host names can be registered with that provider; 0 otherwise.
int ZENTDDNSIsRegistrable(const char* provider);

// 1 stop, 3 start, 4 hang-up. Positive: done; 0: no such service; -1: failed.
int ZENTDDNSDaemonAction(int action);
// Hands one section name, "ALL" or "test_record" to the running daemon. Positive:
// taken; 0: no daemon took it; negative: not a valid section name.
int ZENTDDNSUpdate(const char* id);
// 0 when the update service is switched off.
int ZENTDDNSIsServiceEnable(void);
// Non-zero when the stored configuration has the heartbeat on.
int ZENTDDNSIsHeartbeatEnable(void);
// Non-zero when buffer (20 bytes) holds the next update time, at most 19 characters.
int ZENTDDNSExpiredTimeGet(char* buffer);
// Rewrites buffer with the external address of family "IPv4" or "IPv6", empty when
// there is none, at most size - 1 characters.
int ZENTDDNSIpGet(const char* family, char* buffer, int size);

// The maker's service. Exchanges give 0 when they took place (the answer text is then
// in response->text), anything else on failure; the response is released with
// ZENTDDNSZENTHttpsResponseFree, which also accepts an all-zero response.
int ZENTDDNSZentHostnameCreate(_tag_HOSTNAME_REQ_* request, _tag_HTTPS_RESPONSE_* response);
// Non-zero when text holds a report; its code and text are then set.
int ZENTDDNSZentGetReport(const char* text, _tag_DDNS_REPORT_* report);
int ZENTDDNSZentDomainEnum(_tag_DOMAIN_REQ_* request, _tag_HTTPS_RESPONSE_* response);
// Negative on failure; zero or above is success.
int ZENTDDNSZentVerificationMailSend(_tag_VERIFY_MAIL_REQ_* request,
                                     _tag_HTTPS_RESPONSE_* response);
int ZENTDDNSZentHeartBeatdStart(void);
int ZENTDDNSZentHeartBeatdStop(void);
// Negative on failure.
int ZENTDDNSZentHeartbeatPulse(_tag_HEARTBEAT_REQ_* request, _tag_HTTPS_RESPONSE_* response);
int ZENTDDNSZentHeartbeatStop(_tag_HEARTBEAT_REQ_* request, _tag_HTTPS_RESPONSE_* response);
void ZENTDDNSZENTHttpsResponseFree(_tag_HTTPS_RESPONSE_* response);

}  // extern "C"

#endif  // ZENT_PLATFORM_ZENTDDNS_H_
