// The network interface list KLIBNetGetInterfaceInfo (platform/klib.h).
//
// Selector 18 asks for the cluster's interfaces (cluster_settings.h). Any other
// selector gives the machine's own addresses: one entry per IPv4 or IPv6 address
// of an interface that is up, loopback excluded, in the kernel's order, the
// interface name (cut to 21 characters) and the address text; at most capacity
// entries. Results: the number of entries filled; -1 for a null array, a negative
// capacity, or when the machine's interfaces cannot be listed.
#ifndef ZENT_APPLIANCE_KLIB_NETWORK_INTERFACE_H_
#define ZENT_APPLIANCE_KLIB_NETWORK_INTERFACE_H_

#include "klib.h"

namespace klib {

// Fills up to capacity entries with the machine's own addresses; the number
// filled, or -1 when they cannot be listed.
int GetMachineInterfaces(_tag_NET_INTERFACE_INFO_* entries, int capacity);

}  // namespace klib

#endif  // ZENT_APPLIANCE_KLIB_NETWORK_INTERFACE_H_
