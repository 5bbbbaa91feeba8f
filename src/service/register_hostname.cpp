#include <cstring>

#include "ddns_errors.h"
#include "ddns_handler.h"
#include "ddns_log.h"
#include "ddns_paths.h"
#include "service_response.h"
#include "text_copy.h"
#include "webapi.h"
#include "zentddns.h"

namespace {

constexpr int kReportLogin = 10;
constexpr int kReportEmailUnverified = 25;

// The parameters of a registration, all optional, and how each is read.
struct HostnameParam {
  const char* name;
  bool boolean;  // read with asBool, else with asCString
};

const HostnameParam kHostnameParams[] = {
    {"forced_update", true}, {"heartbeat", true}, {"hostname", false},
    {"ip", false},           {"ipv6", false},     {nullptr, false},
};

// jsoncpp throws when a text is read from a non-text or a boolean from a text, an
// array or an object; such a request is refused before anything is sent.
bool Readable(ZENT::APIRequest* request) {
  for (const HostnameParam* p = kHostnameParams; p->name != nullptr; ++p) {
    if (!request->HasParam(p->name)) continue;
    Json::Value value = request->GetParam(p->name, Json::Value());
    if (p->boolean ? !value.isConvertibleTo(Json::booleanValue) : !value.isString()) {
      return false;
    }
  }
  return true;
}

int Flag(ZENT::APIRequest* request, const char* name) {
  if (!request->HasParam(name)) return 0;
  return request->GetParam(name, Json::Value()).asBool() ? 1 : 0;
}

// The present text cut into buffer, or null for an absent one.
const char* Text(ZENT::APIRequest* request, const char* name, char* buffer, size_t size) {
  if (!request->HasParam(name)) return nullptr;
  CopyText(buffer, size, request->GetParam(name, Json::Value()).asCString());
  return buffer;
}

}  // namespace

void DDNSHandler::registerHostname(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  Json::Value result;
  _tag_HOSTNAME_REQ_ hostnameRequest;
  ServiceResponse reply;
  _tag_DDNS_REPORT_ report;
  char hostname[128];
  char ip[16];
  char ipv6[40];
  _tag_DDNS_PROVIDER_CONF_ conf;

  memset(&hostnameRequest, 0, sizeof(hostnameRequest));
  memset(&report, 0, sizeof(report));
  memset(hostname, 0, sizeof(hostname));
  memset(ip, 0, sizeof(ip));
  memset(ipv6, 0, sizeof(ipv6));
  memset(&conf, 0, sizeof(conf));

  if (!Readable(request)) {
    response->SetError(kErrNoRequiredParam, Json::Value(kTagNoRequiredParam));
    return;
  }
  hostnameRequest.forcedUpdate = Flag(request, "forced_update");
  hostnameRequest.heartbeat = Flag(request, "heartbeat");

  if (ZENTDDNSProviderConfigGet(kZentrova, &conf) != 1) {
    response->SetError(kErrGetProviderConf, Json::Value(kTagGetProviderConfURLQuery));
    return;
  }
  hostnameRequest.URLQuery = conf.URLQuery;
  hostnameRequest.hostname = Text(request, "hostname", hostname, sizeof(hostname));
  hostnameRequest.ip = Text(request, "ip", ip, sizeof(ip));
  hostnameRequest.ipv6 = Text(request, "ipv6", ipv6, sizeof(ipv6));

  hostnameRequest.one = 1;
  if (ZENTDDNSZentHostnameCreate(&hostnameRequest, reply.record()) != 0) {
    response->SetError(kErrOperation, Json::Value(kTagOperation));
    return;
  }
  // No answer text holds no report, and a report without its text could not be
  // passed on to the client.
  if (reply.text() == nullptr || ZENTDDNSZentGetReport(reply.text(), &report) == 0 ||
      report.text == nullptr) {
    response->SetError(kErrOperation, Json::Value(kTagOperation));
    return;
  }

  if (report.code == kReportLogin) {
    DDNS_LOG("Create Zent Hostname: SUCCESS_LOGIN");
    result["status"] = "SUCCESS_LOGIN";
    response->SetSuccess(result);
    return;
  }
  if (report.code == kReportEmailUnverified) {
    DDNS_LOG("Create Zent Hostname: EMAIL_UNVERIFIED");
    result["status"] = "EMAIL_UNVERIFIED";
    response->SetSuccess(result);
    return;
  }
  DDNS_LOG("Create Zent Hostname failed: [%s]", reply.text());
  response->SetError(kErrServiceRefused, Json::Value(report.text));
}
