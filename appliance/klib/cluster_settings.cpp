/*
 * Reads the cluster's running state and its numbered interfaces from the cluster settings file.
 * The interface list is gated by the running state, so entries left in the file are ignored while
 * the cluster is off.
 */
#include "cluster_settings.h"

#include <stdio.h>
#include <string.h>

#include "klib.h"

namespace klib {

int GetClusterInterfaces(_tag_NET_INTERFACE_INFO_* entries, int capacity) {
  if (ZENTHAIsRunning() == 0) return 0;
  int filled = 0;
  // n numbers the keys from 1 and filled indexes the array from 0. With names for 1 and 3 only,
  // the loop stops at 2 and returns 1.
  for (int n = 1; filled < capacity; ++n) {
    char key[64];
    _tag_NET_INTERFACE_INFO_* entry = &entries[filled];
    memset(entry, 0, sizeof(*entry));
    snprintf(key, sizeof(key), "ha_interface_%d_name", n);
    if (KLIBCFileGetKeyValue(kClusterSettingsFile, key, entry->name, sizeof(entry->name), 0) <= 0 ||
        entry->name[0] == '\0') {
      memset(entry, 0, sizeof(*entry));
      break;
    }
    snprintf(key, sizeof(key), "ha_interface_%d_address", n);
    // The result is ignored on purpose: an interface without an address still counts, and only a
    // missing name ends the list.
    KLIBCFileGetKeyValue(kClusterSettingsFile, key, entry->address, sizeof(entry->address), 0);
    ++filled;
  }
  return filled;
}

}  // namespace klib

extern "C" int ZENTHAIsRunning(void) {
  char running[8];
  if (KLIBCFileGetKeyValue(klib::kClusterSettingsFile, klib::kClusterRunningKey, running,
                           sizeof(running), 0) <= 0) {
    return 0;
  }
  return strcmp(running, klib::kClusterRunningYes) == 0 ? 1 : 0;
}
