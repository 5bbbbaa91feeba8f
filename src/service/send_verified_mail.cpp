/*
 * Asks the maker's service to send a verification mail for the account named in the request. The
 * parameter is checked and copied first and the provider configuration is read next, so a request
 * whose account is missing or no text ends before any exchange.
 */
#include <cstring>

#include "ddns_errors.h"
#include "ddns_handler.h"
#include "ddns_log.h"
#include "ddns_paths.h"
#include "service_response.h"
#include "text_copy.h"
#include "webapi.h"
#include "zentddns.h"

void DDNSHandler::sendVerifiedMail(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  ServiceResponse reply;
  _tag_VERIFY_MAIL_REQ_ mailRequest;
  _tag_DDNS_PROVIDER_CONF_ conf;
  // Room for 256 bytes and the closing zero; a longer account is cut.
  char account[257];
  Json::Value value;

  memset(&mailRequest, 0, sizeof(mailRequest));
  memset(&conf, 0, sizeof(conf));
  memset(account, 0, sizeof(account));

  if (!request->HasParam("account")) {
    response->SetError(kErrNoRequiredParam, Json::Value(kTagNoRequiredParam));
    return;
  }
  // asCString throws on a value that is not a text.
  value = request->GetParam("account", Json::Value());
  if (!value.isString()) {
    response->SetError(kErrNoRequiredParam, Json::Value(kTagNoRequiredParam));
    return;
  }
  CopyText(account, sizeof(account), value.asCString());

  if (ZENTDDNSProviderConfigGet(kZentrova, &conf) != 1) {
    response->SetError(kErrGetProviderConf, Json::Value(kTagGetProviderConfURLQuery));
    return;
  }

  mailRequest.URLQuery = conf.URLQuery;
  mailRequest.account = account;
  // Only a result below zero counts as a failure here, while list_domain and registerHostname take
  // anything but zero as one.
  if (ZENTDDNSZentVerificationMailSend(&mailRequest, reply.record()) < 0) {
    DDNS_LOG("Send verification mail failed. [%ld][%s]", reply.code(), reply.loggedText());
    response->SetError(kErrSendMail, Json::Value(kTagSendMail));
    return;
  }
  response->SetSuccess(Json::Value());
}
