/*
 * Asks the maker's service for its domain list and passes the parsed JSON on under "domains". The
 * provider configuration supplies the URLQuery for the exchange, which fills reply; its text is
 * tested for a report first and parsed only after that.
 */
#include <cstring>
#include <string>

#include "ddns_errors.h"
#include "ddns_handler.h"
#include "ddns_log.h"
#include "ddns_paths.h"
#include "service_response.h"
#include "webapi.h"
#include "zentddns.h"

namespace {

constexpr int kReportLogin = 10;

}  // namespace

void DDNSHandler::list_domain(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  Json::Value result;
  Json::Value domains;
  Json::Reader reader;
  _tag_DDNS_PROVIDER_CONF_ conf;
  _tag_DOMAIN_REQ_ domainRequest;
  ServiceResponse reply;
  _tag_DDNS_REPORT_ report;
  (void)request;

  memset(&conf, 0, sizeof(conf));
  memset(&domainRequest, 0, sizeof(domainRequest));
  memset(&report, 0, sizeof(report));

  if (ZENTDDNSProviderConfigGet(kZentrova, &conf) != 1) {
    response->SetError(kErrGetProviderConf, Json::Value(kTagGetProviderConf));
    return;
  }

  domainRequest.URLQuery = conf.URLQuery;
  // A success that left no answer text has no domain list to pass on.
  if (ZENTDDNSZentDomainEnum(&domainRequest, reply.record()) != 0 || reply.text() == nullptr) {
    response->SetError(kErrListDomain, Json::Value(kTagListDomain));
    return;
  }

  // A report with a code other than 10 ends the call: code 23, for example, gives kErrOperation. A
  // report with code 10, or a text for which ZENTDDNSZentGetReport does not return 1, goes on to
  // the parser.
  if (ZENTDDNSZentGetReport(reply.text(), &report) == 1 && report.code != kReportLogin) {
    DDNS_LOG("Get Domain List Failed. [%ld][%s]", reply.code(), reply.text());
    response->SetError(kErrOperation, Json::Value(kTagOperation));
    return;
  }

  if (!reader.parse(std::string(reply.text()), domains, true)) {
    DDNS_LOG("Parsing err[%s]", reply.text());
    response->SetError(kErrListDomain, Json::Value(kTagListDomain));
    return;
  }

  result["domains"] = domains;
  response->SetSuccess(result);
}
