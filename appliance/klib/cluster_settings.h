// The high-availability cluster settings "/etc/ha.conf", a key-value file
// (key_value_file.h) that the cluster service keeps:
//
//   ha_running="yes"              the appliance runs as a cluster now; any other
//                                 value, an absent key or an absent file: it does not
//   ha_interface_<n>_name="eth0"  the cluster's n-th interface, n = 1, 2, ...
//                                 without gaps (the list ends at the first n
//                                 without a name); at most 21 characters are kept
//   ha_interface_<n>_address="192.0.2.10"
//                                 the cluster address of that interface (IPv4 or
//                                 IPv6 text); at most 109 characters are kept, ""
//                                 when absent
//
// ZENTHAIsRunning(): 1 when ha_running is "yes", else 0.
// KLIBNetGetInterfaceInfo(entries, capacity, 18): the cluster's interfaces, in the
// order of n, at most capacity of them, each entry cleared and then filled with a
// NUL-terminated name and address; the number filled. 0 when the appliance does
// not run as a cluster. -1 for a null array or a negative capacity.
// Other selectors give the machine's own interfaces (network_interface.h).
#ifndef ZENT_APPLIANCE_KLIB_CLUSTER_SETTINGS_H_
#define ZENT_APPLIANCE_KLIB_CLUSTER_SETTINGS_H_

#include "klib.h"

namespace klib {

constexpr char kClusterSettingsFile[] = "/etc/ha.conf";
constexpr char kClusterRunningKey[] = "ha_running";
constexpr char kClusterRunningYes[] = "yes";
constexpr int kClusterInterfaceSelector = 18;

// Fills up to capacity entries with the cluster's interfaces; the number filled.
int GetClusterInterfaces(_tag_NET_INTERFACE_INFO_* entries, int capacity);

}  // namespace klib

#endif  // ZENT_APPLIANCE_KLIB_CLUSTER_SETTINGS_H_
