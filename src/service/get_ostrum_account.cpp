/*
 * Answers with the e-mail address of the linked Ostrum account. A missing link is no error to the
 * client: it is a success with NO_OSTRUM_ACCOUNT in place of the address.
 */
#include <cstring>

#include "ddns_errors.h"
#include "ddns_handler.h"
#include "ddns_log.h"
#include "ostrum.h"
#include "webapi.h"

void DDNSHandler::getOstrumAccount(ZENT::APIResponse* response) {
  Json::Value result;
  Json::Value info;
  _tag_OSTRUM_ACCOUNT_ account;

  memset(&account, 0, sizeof(account));

  if (ZENTOSTRUMAccountGet(&account) == 0 && ZENTOSTRUMAccountQueryInfo(info, true) >= 0) {
    // Member access throws on a value that is not an object; such information
    // holds no address.
    result["email"] = info.isObject() ? info.get("email", Json::Value()) : Json::Value();
    response->SetSuccess(result);
    return;
  }

  // Reached when either call above failed; the information is not queried once the account lookup
  // has failed.
  if (ZENTOSTRUMErrGet() == kOstrumErrNoAccount) {
    result["email"] = "NO_OSTRUM_ACCOUNT";
    response->SetSuccess(result);
    return;
  }
  response->SetError(kErrGetOstrumAccount, Json::Value(kTagGetOstrumAccount));
  DDNS_LOG("ERR_GET_OSTRUM_ACCOUNT_FAILED error code = %d", ZENTOSTRUMErrGet());
}
