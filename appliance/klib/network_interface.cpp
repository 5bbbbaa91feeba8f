/*
 * Fills a caller's array with network addresses, either the cluster's or the machine's own. The
 * entry point checks the array and capacity, lets the selector pick the source and hands back that
 * source's result unchanged.
 */
#include "network_interface.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <stdio.h>
#include <string.h>

#include "cluster_settings.h"
#include "klib.h"

namespace klib {

int GetMachineInterfaces(_tag_NET_INTERFACE_INFO_* entries, int capacity) {
  struct ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return -1;
  int filled = 0;
  for (struct ifaddrs* it = list; it != nullptr && filled < capacity; it = it->ifa_next) {
    // The address can be null for an interface that has none, so it is tested before its family is
    // read.
    if (it->ifa_addr == nullptr || (it->ifa_flags & IFF_UP) == 0 ||
        (it->ifa_flags & IFF_LOOPBACK) != 0) {
      continue;
    }
    const void* address = nullptr;
    int family = it->ifa_addr->sa_family;
    if (family == AF_INET) {
      address = &reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr;
    } else if (family == AF_INET6) {
      address = &reinterpret_cast<const sockaddr_in6*>(it->ifa_addr)->sin6_addr;
    } else {
      continue;
    }
    // The slot is claimed only by the increment at the end of the loop. When the address cannot be
    // turned into text, the slot is cleared and the next address uses it again.
    _tag_NET_INTERFACE_INFO_* entry = &entries[filled];
    memset(entry, 0, sizeof(*entry));
    snprintf(entry->name, sizeof(entry->name), "%s", it->ifa_name);
    if (inet_ntop(family, address, entry->address, sizeof(entry->address)) == nullptr) {
      memset(entry, 0, sizeof(*entry));
      continue;
    }
    ++filled;
  }
  // The loop has no early return, so the list is freed on every path that obtained it.
  freeifaddrs(list);
  return filled;
}

}  // namespace klib

extern "C" int KLIBNetGetInterfaceInfo(_tag_NET_INTERFACE_INFO_* entries, int capacity,
                                       int selector) {
  if (entries == nullptr || capacity < 0) return -1;
  if (selector == klib::kClusterInterfaceSelector) {
    return klib::GetClusterInterfaces(entries, capacity);
  }
  return klib::GetMachineInterfaces(entries, capacity);
}
