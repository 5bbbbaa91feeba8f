// ZENTDDNSIsServiceEnable, ZENTDDNSIsHeartbeatEnable and ZENTDDNSExpiredTimeGet:
// what the settings, the store and the running daemon say.
#include <cstring>

#include "daemon_process.h"
#include "ddnsd_protocol.h"
#include "klib.h"
#include "record_store.h"
#include "zentddns.h"

namespace {

constexpr char kSettingsFile[] = "/etc/zentinfo.conf";
constexpr char kServiceKey[] = "ddns_update";
constexpr char kZentrova[] = "Zentrova";
constexpr int kTimeBufferSize = 20;  // the callers' buffer; its size is not passed

}  // namespace

extern "C" {

int ZENTDDNSIsServiceEnable(void) {
  char value[8] = {0};
  if (KLIBCFileGetKeyValue(kSettingsFile, kServiceKey, value, sizeof(value), 0) <= 0) return 0;
  return strcmp(value, "yes") == 0 ? 1 : 0;
}

int ZENTDDNSIsHeartbeatEnable(void) {
  zentddns::Section section;
  if (zentddns::ReadStoredSection(kZentrova, &section) != 1) return 0;
  const std::string* heartbeat = section.Find("heartbeat");
  return heartbeat != nullptr && *heartbeat == "yes" ? 1 : 0;
}

int ZENTDDNSExpiredTimeGet(char* buffer) {
  if (buffer == nullptr) return 0;
  // A time left behind by a daemon that no longer runs is no schedule.
  if (zentddns::RunningDaemonPid() == 0) return 0;
  char value[kTimeBufferSize] = {0};
  if (KLIBCFileGetKeyValue(ddnsd::kInfoFile, ddnsd::kNextUpdateKey, value, sizeof(value), 0) <= 0 ||
      value[0] == '\0') {
    return 0;
  }
  memcpy(buffer, value, sizeof(value));
  return 1;
}

}  // extern "C"
