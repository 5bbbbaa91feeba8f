// DDNSHandler::registerAccount: registers a new account with the maker's service
// and links the appliance to it. The password passes through this function only:
// it is wiped from our copies before the function returns and goes into no log
// line and no answer.
#include <string.h>
#include <syslog.h>

#include <string>

#include "account_errors.h"
#include "ddns_errors.h"
#include "ddns_handler.h"
#include "webapi.h"
#include "zentddns.h"
#include "zentostrum.h"
#include "zentrova_client.h"
#include "zentrova_protocol.h"

namespace {

constexpr char kZentrova[] = "Zentrova";
constexpr char kLogSource[] = "zentaccount";

// The text of a required parameter, or false when it is absent, not a text or empty.
bool RequiredText(ZENT::APIRequest* request, const char* name, std::string* text) {
  if (!request->HasParam(name)) return false;
  Json::Value value = request->GetParam(name, Json::Value());
  if (!value.isString()) return false;
  *text = value.asString();
  return !text->empty();
}

bool UsableEmail(const std::string& email) {
  size_t at = email.find('@');
  if (email.size() > static_cast<size_t>(kOstrumMaxEmail) || at == 0 || at == std::string::npos ||
      at + 1 == email.size()) {
    return false;
  }
  for (char c : email) {
    if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

// Our copy of the password is wiped whichever way the handler leaves.
class Secret {
 public:
  Secret() = default;
  ~Secret() { explicit_bzero(text_.data(), text_.size()); }
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  std::string* text() { return &text_; }

 private:
  std::string text_;
};

class Response {
 public:
  Response() : record_() {}
  ~Response() { ZENTDDNSZENTHttpsResponseFree(&record_); }
  Response(const Response&) = delete;
  Response& operator=(const Response&) = delete;
  _tag_HTTPS_RESPONSE_* record() { return &record_; }

 private:
  _tag_HTTPS_RESPONSE_ record_;
};

}  // namespace

void DDNSHandler::registerAccount(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  std::string email;
  Secret password;
  _tag_DDNS_PROVIDER_CONF_ conf;
  ZENTDDNSZentAccountReq accountRequest;
  Response reply;
  _tag_DDNS_REPORT_ report;
  char accountId[kOstrumMaxAccountId + 1] = {};
  Json::Value result(Json::objectValue);

  memset(&conf, 0, sizeof(conf));
  memset(&accountRequest, 0, sizeof(accountRequest));
  memset(&report, 0, sizeof(report));

  if (!RequiredText(request, "email", &email) ||
      !RequiredText(request, "password", password.text())) {
    response->SetError(kErrNoRequiredParam, Json::Value(kTagNoRequiredParam));
    return;
  }
  if (!UsableEmail(email) || password.text()->size() > kMaxPasswordBytes) {
    response->SetError(kErrAccountParam, Json::Value(kTagAccountParam));
    return;
  }
  if (ZENTDDNSProviderConfigGet(kZentrova, &conf) != 1) {
    response->SetError(kErrGetProviderConf, Json::Value(kTagGetProviderConfURLQuery));
    return;
  }

  accountRequest.URLQuery = conf.URLQuery;
  accountRequest.email = email.c_str();
  accountRequest.password = password.text()->c_str();
  int registered =
      ZENTDDNSZentAccountRegister(&accountRequest, reply.record(), accountId, sizeof(accountId));
  accountRequest.password = nullptr;
  // A refusal carries the service's own reason; a "done" without an account id is
  // no usable answer.
  if (registered == -2 && reply.record()->text != nullptr &&
      ZENTDDNSZentGetReport(reply.record()->text, &report) == 1 &&
      report.code != zentrova::kCodeDone) {
    syslog(LOG_ERR, "%s:%d Register account refused. [%d]", kLogSource, __LINE__, report.code);
    const char* text = report.text[0] != '\0' ? report.text : kTagAccountRefused;
    response->SetError(kErrAccountRefused, Json::Value(text));
    return;
  }
  if (registered != 0) {
    syslog(LOG_ERR, "%s:%d Register account failed. [%ld]", kLogSource, __LINE__,
           reply.record()->code);
    response->SetError(kErrRegisterAccount, Json::Value(kTagRegisterAccount));
    return;
  }
  if (ZENTOSTRUMAccountLink(email.c_str(), accountId) != 0) {
    syslog(LOG_ERR, "%s:%d Link account failed. [%d]", kLogSource, __LINE__, ZENTOSTRUMErrGet());
    response->SetError(kErrLinkAccount, Json::Value(kTagLinkAccount));
    return;
  }

  result["email"] = email;
  result["account_id"] = accountId;
  response->SetSuccess(result);
}
