/*
 * Answers with a JSON array of addresses: first the external IPv4 and IPv6 pair as one "WAN"
 * entry, then, while a cluster runs, an entry for each interface the core library reports. A
 * failed allocation or interface query turns the whole answer into an error, WAN entry included.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ddns_errors.h"
#include "ddns_handler.h"
#include "ddns_log.h"
#include "klib.h"
#include "webapi.h"
#include "zentddns.h"

namespace {

constexpr int kHaInterfaceCapacity = 12;
constexpr int kHaInterfaceSelector = 18;

}  // namespace

void DDNSHandler::listExtIP(ZENT::APIResponse* response) {
  Json::Value result(Json::arrayValue);
  Json::Value wan(Json::objectValue);
  Json::Value item(Json::objectValue);
  char address[40];
  char type[32];
  _tag_NET_INTERFACE_INFO_* interfaces = nullptr;
  int filled = 0;

  memset(address, 0, sizeof(address));
  wan["type"] = "WAN";
  ZENTDDNSIpGet("IPv4", address, sizeof(address));
  wan["ip"] = address;
  // The buffer can be reused because the call rewrites it, leaving it empty when there is no IPv6
  // address, so the IPv4 text never shows up here.
  ZENTDDNSIpGet("IPv6", address, sizeof(address));
  wan["ipv6"] = address;
  result.append(wan);

  if (ZENTHAIsRunning() == 0) {
    response->SetSuccess(result);
    return;
  }

  // From the C allocator, so that a shortage is a null result rather than an exception.
  interfaces = static_cast<_tag_NET_INTERFACE_INFO_*>(
      calloc(kHaInterfaceCapacity, sizeof(_tag_NET_INTERFACE_INFO_)));
  if (interfaces == nullptr) {
    DDNS_LOG("Failed to allocate memory for HA Net interface");
    response->SetError(kErrEnumHaNet, Json::Value(kTagEnumHaNet));
    return;
  }

  filled = KLIBNetGetInterfaceInfo(interfaces, kHaInterfaceCapacity, kHaInterfaceSelector);
  if (filled < 0) {
    DDNS_LOG("Failed to get HA interface info");
    response->SetError(kErrGetHaIp, Json::Value(kTagGetHaIp));
    free(interfaces);
    return;
  }

  // A count above the capacity is never read past the array.
  for (int i = 0; i < filled && i < kHaInterfaceCapacity; ++i) {
    memset(type, 0, sizeof(type));
    // "eth0" becomes "ha_eth0"; a name has at most 21 characters, so the result always fits.
    snprintf(type, sizeof(type), "%s_%s", "ha", interfaces[i].name);
    item["type"] = type;
    item["ip"] = interfaces[i].address;
    item["ipv6"] = wan["ipv6"];
    result.append(item);
  }

  response->SetSuccess(result);
  free(interfaces);
}
