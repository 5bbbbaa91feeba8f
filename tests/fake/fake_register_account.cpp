// The test programs' DDNSHandler::registerAccount; the appliance's account
// registration library supplies the real one.
#include "ddns_handler.h"
#include "fake_internal.h"
#include "webapi.h"

void DDNSHandler::registerAccount(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  fake::Journal("DDNSHandler::registerAccount()");
  Json::Value echo(Json::objectValue);
  echo["params"] = request->GetParams();
  if (fake::W().registerAccountSucceeds) {
    response->SetSuccess(echo);
  } else {
    response->SetError(1410, Json::Value("ERR_OPERATION_FAILED"));
  }
}
