#include <cstring>

#include "ddns_handler.h"
#include "ddns_log.h"
#include "ddns_paths.h"
#include "klib.h"
#include "text_copy.h"
#include "zentddns.h"

bool DDNSHandler::setSelectedDDNS(const char* id) {
  if (id == nullptr) return false;

  if (KLIBCFileSetKeyValue(kSettingsFile, "ddns_select", id, kKeyValueFormat) < 0) {
    DDNS_LOG("Failed to set '%s = %s' at file %s", "ddns_select", id, kSettingsFile);
    return false;
  }
  return true;
}

bool DDNSHandler::setDDNSEnable(bool on) {
  if (KLIBCFileSetKeyValue(kSettingsFile, "ddns_update", on ? "yes" : "no", kKeyValueFormat) < 0) {
    DDNS_LOG("Failed to setddns_update to %d of /etc/zentinfo.conf", on ? 1 : 0);
    return false;
  }
  return true;
}

bool DDNSHandler::setDefaultDDNS() {
  char selected[16];
  _tag_DDNS_INFO_ record;
  _tag_DDNS_ENUM_* list = nullptr;
  bool result = false;

  memset(selected, 0, sizeof(selected));
  int total = ZENTDDNSEnumSection(kDDNSConfFile, &list);
  if (total < 0) {
    DDNS_LOG("Failed to enum DDNS Info: total = %d", total);
  } else {
    // The maker's own service is the default whenever it is enabled; otherwise the
    // last enabled record in store order is.
    for (_tag_DDNS_ENUM_* node = list; node != nullptr; node = node->next) {
      memset(&record, 0, sizeof(record));
      if (ZENTDDNSConfigGet(node->name, &record) < 0) {
        DDNS_LOG("Get ddns info failed [%s]\n", node->name);
        continue;
      }
      if (strcmp(record.enable, "true") != 0) continue;
      CopyText(selected, sizeof(selected), node->name);
      if (strcmp(selected, kZentrova) == 0) break;
    }

    if (selected[0] != '\0') {
      // The selection is written only once the service switch is: a default
      // record is never named while the switch says the service is off.
      result = setDDNSEnable(true) && setSelectedDDNS(selected);
    } else {
      result = setDDNSEnable(false);
    }
  }

  // The library may hand out a list even when it reports a failure.
  ZENTDDNSConfigEnumFree(list);
  return result;
}
