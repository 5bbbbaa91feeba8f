// Placeholder until account registration is built: it answers an error.
#include "ddns_handler.h"
#include "webapi.h"

void DDNSHandler::registerAccount(ZENT::APIRequest*, ZENT::APIResponse* response) {
  response->SetError(1410, Json::Value("ERR_OPERATION_FAILED"));
}
