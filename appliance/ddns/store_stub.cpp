// Placeholder until the record store and daemon control are built: every call fails.
#include "zentddns.h"

extern "C" {
// The list pointer is written unconditionally, so it must not be null. Callers get a null list
// along with the -1.
int ZENTDDNSEnumSection(const char*, _tag_DDNS_ENUM_** list) {
  *list = nullptr;
  return -1;
}
// Nothing to release, since the enumeration above never hands out a list.
void ZENTDDNSEnumSectionFree(_tag_DDNS_ENUM_*) {}
void ZENTDDNSConfigEnumFree(_tag_DDNS_ENUM_*) {}
int ZENTDDNSConfigGet(const char*, _tag_DDNS_INFO_*) { return -1; }
int ZENTDDNSConfigSet(const char*, const _tag_DDNS_INFO_*) { return -1; }
int ZENTDDNSConfigDel(const char*) { return -1; }
int ZENTDDNSProviderConfigGet(const char*, _tag_DDNS_PROVIDER_CONF_*) { return -1; }
int ZENTDDNSIsRegistrable(const char*) { return 0; }
int ZENTDDNSDaemonAction(int) { return -1; }
// 0 reports the request as not taken, unlike the -1 of the configuration calls.
int ZENTDDNSUpdate(const char*) { return 0; }
int ZENTDDNSIsServiceEnable(void) { return 0; }
int ZENTDDNSIsHeartbeatEnable(void) { return 0; }
int ZENTDDNSExpiredTimeGet(char*) { return 0; }
}
