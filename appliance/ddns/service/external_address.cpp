// The check-address services come first because they see the appliance from
// outside, past any address translation; the interfaces are the fall-back.
#include "external_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "https_exchange.h"
#include "service_settings.h"
#include "zentddns.h"

namespace {

using zentddns::kCheckMaxBytes;
using zentddns::kCheckTimeoutSeconds;

std::string Trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// The canonical text of an address of the family, or "" when text is none: a
// service's body is outside input and goes nowhere unchecked.
std::string Canonical(const std::string& text, bool ipv6) {
  // Sized for the 16 bytes of IPv6; the 4 of IPv4 fit as well.
  unsigned char binary[sizeof(in6_addr)];
  char canonical[INET6_ADDRSTRLEN] = {};
  int family = ipv6 ? AF_INET6 : AF_INET;
  // inet_pton takes the whole text or nothing, so an address with words after it is refused. The
  // way back through inet_ntop gives one spelling: "2001:DB8:0:0:0:0:0:1" becomes "2001:db8::1".
  if (inet_pton(family, text.c_str(), binary) != 1) return "";
  if (inet_ntop(family, binary, canonical, sizeof(canonical)) == nullptr) return "";
  return canonical;
}

bool IsGlobal(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
    return ip != 0 && (ip >> 24) != 127 && (ip >> 16) != 0xA9FE;  // 169.254/16
  }
  const in6_addr* ip = &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
  return !IN6_IS_ADDR_UNSPECIFIED(ip) && !IN6_IS_ADDR_LOOPBACK(ip) && !IN6_IS_ADDR_LINKLOCAL(ip) &&
         !IN6_IS_ADDR_MULTICAST(ip) && !IN6_IS_ADDR_V4MAPPED(ip);
}

// Services are asked one after another, so each silent one can hold the caller for the full
// timeout: two of them cost up to 6 seconds before the interfaces are tried.
std::string FromServices(bool ipv6, size_t room) {
  for (const std::string& url : zentddns::CheckAddressServices(ipv6)) {
    zentddns::HttpAnswer answer =
        zentddns::HttpGet(url, ipv6, kCheckTimeoutSeconds, kCheckMaxBytes);
    // An error page or a redirect is no answer, even if its body happens to hold an address; the
    // next service is asked.
    if (!answer.arrived || answer.status != 200) continue;
    std::string address = Canonical(Trimmed(answer.body), ipv6);
    if (!address.empty() && address.size() <= room) return address;
  }
  return "";
}

std::string FromInterfaces(bool ipv6, size_t room) {
  ifaddrs* list = nullptr;
  std::string found;
  if (getifaddrs(&list) != 0) return "";
  for (ifaddrs* entry = list; entry != nullptr && found.empty(); entry = entry->ifa_next) {
    // getifaddrs lists interfaces without an address too, with a null ifa_addr, so the pointer is
    // tested before its family.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != (ipv6 ? AF_INET6 : AF_INET))
      continue;
    if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    if (!IsGlobal(entry->ifa_addr)) continue;
    char text[INET6_ADDRSTRLEN] = {};
    const void* binary =
        ipv6 ? static_cast<const void*>(
                   &reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr)
             : static_cast<const void*>(
                   &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr);
    if (inet_ntop(ipv6 ? AF_INET6 : AF_INET, binary, text, sizeof(text)) != nullptr &&
        strlen(text) <= room) {
      found = text;
    }
  }
  // The text was copied into found, so the list can go.
  freeifaddrs(list);
  return found;
}

}  // namespace

extern "C" int ZENTDDNSIpGet(const char* family, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return -1;
  // Emptied before the family is checked, so that an unknown family also leaves "" behind.
  buffer[0] = '\0';
  if (family == nullptr) return -1;
  bool ipv6;
  if (strcmp(family, "IPv4") == 0) {
    ipv6 = false;
  } else if (strcmp(family, "IPv6") == 0) {
    ipv6 = true;
  } else {
    return -1;
  }
  // An address that does not fit whole is skipped: a cut one would be wrong.
  size_t room = static_cast<size_t>(size) - 1;
  std::string address = FromServices(ipv6, room);
  if (address.empty()) address = FromInterfaces(ipv6, room);
  // Never cuts: both sources kept to room, which for a 16-byte buffer is 15 characters.
  snprintf(buffer, size, "%s", address.c_str());
  return address.empty() ? 0 : 1;
}
