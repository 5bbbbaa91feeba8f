#include <cstring>

#include "ddns_errors.h"
#include "ddns_handler.h"
#include "ddns_log.h"
#include "ddns_paths.h"
#include "id_param.h"
#include "klib.h"
#include "webapi.h"
#include "zentddns.h"

namespace {

// Hands the named records to the running daemon. Returns the result of the latest
// request: above zero taken, zero refused (the requests stop there), below zero a
// name the daemon does not accept.
int RequestUpdates(const Json::Value& ids) {
  int result = 0;

  if (ids.isString()) return ZENTDDNSUpdate(ids.asCString());
  for (Json::ArrayIndex i = 0; i < ids.size(); ++i) {
    result = ZENTDDNSUpdate(ids[i].asCString());
    if (result == 0) break;
  }
  return result;
}

}  // namespace

void DDNSHandler::update(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  char inProcess[128] = "no";  // the rest of the buffer is zero
  int result = 0;

  if (KLIBCFileGetKeyValue(kInfoFile, "service_status_inprocess", inProcess, sizeof(inProcess), 0) <
      0) {
    DDNS_LOG("Failed to get service_status_inprocess of /etc/zentinfo.conf");
  } else if (strcmp(inProcess, "yes") == 0) {
    response->SetSuccess(Json::Value("Processing"));
    return;
  }

  if (KLIBCBlProcessIsAlive(kDdnsdProgram) == 0) {
    // A daemon that starts updates every enabled record by itself.
    if (countUpdateNum() > 0) DDNSServiceStart();
    response->SetSuccess(Json::Value());
    return;
  }

  if (request->HasParam("id")) {
    Json::Value ids = request->GetParam("id", Json::Value());
    if (ids.isArray() && !AllTexts(ids)) {
      response->SetError(kErrNoRequiredParam, Json::Value(kTagNoRequiredParam));
      return;
    }
    // Neither a text nor an array counts no record, and so stays a failed update.
    if (countUpdateNum(ids) != 0) result = RequestUpdates(ids);
  } else {
    result = countUpdateNum() > 0 ? ZENTDDNSUpdate("ALL") : 1;
  }

  if (result > 0) {
    response->SetSuccess(Json::Value());
  } else if (result == 0) {
    response->SetError(kErrUpdate, Json::Value(kTagUpdate));
  } else {
    response->SetError(kErrNoRequiredParam, Json::Value(kTagNoRequiredParam));
  }
}
