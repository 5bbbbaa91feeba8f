// Settings of the appliance's outside connections, read from "/etc/zentinfo.conf"
// on every exchange (so a change takes effect at once, without a restart):
//
//   zentrova_ca_bundle  path of a PEM file of the certificate authorities trusted
//                       for HTTPS (the maker's service and the check-address
//                       services). Absent or empty: the system's authorities.
//   zentrova_timeout    whole seconds one exchange with the maker's service may
//                       take, 1 to 60. Absent or not a number in that range: 15.
//   ddns_checkip_ipv4   blank-separated list of http:// or https:// addresses of
//   ddns_checkip_ipv6   check-address services, tried in order; each answers the
//                       caller's address of that family as its whole body. Absent
//                       or empty: none, the interfaces alone are consulted.
#ifndef ZENT_APPLIANCE_SERVICE_SETTINGS_H_
#define ZENT_APPLIANCE_SERVICE_SETTINGS_H_

#include <string>
#include <vector>

namespace zentddns {

constexpr char kSettingsFile[] = "/etc/zentinfo.conf";
constexpr char kCaBundleKey[] = "zentrova_ca_bundle";
constexpr char kTimeoutKey[] = "zentrova_timeout";
constexpr char kCheckIpv4Key[] = "ddns_checkip_ipv4";
constexpr char kCheckIpv6Key[] = "ddns_checkip_ipv6";

constexpr long kDefaultTimeoutSeconds = 15;
constexpr long kMaxTimeoutSeconds = 60;

// The CA bundle path, or "" for the system's authorities.
std::string CaBundle();
// Seconds an exchange with the maker's service may take.
long ServiceTimeoutSeconds();
// The check-address services for "IPv4" or "IPv6"; empty when none is set.
std::vector<std::string> CheckAddressServices(bool ipv6);

}  // namespace zentddns

#endif  // ZENT_APPLIANCE_SERVICE_SETTINGS_H_
