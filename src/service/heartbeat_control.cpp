#include <cstring>

#include "ddns_handler.h"
#include "ddns_log.h"
#include "ddns_paths.h"
#include "service_response.h"
#include "zentddns.h"

void DDNSHandler::setHeartbeatd(int previousState) {
  // The caller has stored its record already, so this is the state after the change.
  int currentState = ZENTDDNSIsHeartbeatEnable();
  _tag_DDNS_PROVIDER_CONF_ conf;
  _tag_HEARTBEAT_REQ_ request;

  memset(&conf, 0, sizeof(conf));
  memset(&request, 0, sizeof(request));
  if (ZENTDDNSProviderConfigGet(kZentrova, &conf) <= 0) {
    DDNS_LOG("Failed to get DDNS provider config: name = %s", kZentrova);
    return;
  }
  // The request points into conf, which outlives every exchange below.
  request.URLQuery = conf.URLQuery;

  if (previousState == 0 && currentState != 0) {
    // A heartbeat turned on starts the daemon, which sends the first pulse itself.
    ZENTDDNSZentHeartBeatdStart();
    return;
  }
  if (previousState != 0 && currentState != 0) {
    ServiceResponse response;
    if (ZENTDDNSZentHeartbeatPulse(&request, response.record()) < 0) {
      DDNS_LOG("Failed to update Heartbeat");
    }
    return;
  }
  // Off now, whatever it was before: the daemon stops before the service is told.
  ZENTDDNSZentHeartBeatdStop();
  ServiceResponse response;
  if (ZENTDDNSZentHeartbeatStop(&request, response.record()) < 0) {
    DDNS_LOG("Failed to stop Heartbeat");
  }
}
