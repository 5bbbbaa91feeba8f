/*
 * Answers with the providers named in the provider file, in list order. A name whose entry cannot
 * be read is left out instead of failing the request.
 */
#include <cstring>

#include "ddns_errors.h"
#include "ddns_handler.h"
#include "ddns_paths.h"
#include "webapi.h"
#include "zentddns.h"

void DDNSHandler::listProvider(ZENT::APIResponse* response) {
  Json::Value result(Json::objectValue);
  Json::Value providers(Json::arrayValue);
  Json::Value item(Json::objectValue);
  _tag_DDNS_PROVIDER_CONF_ conf;
  _tag_DDNS_ENUM_* list = nullptr;

  memset(&conf, 0, sizeof(conf));

  if (!enumSection(kProviderFile, &list)) {
    response->SetError(kErrListProvider, Json::Value(kTagListProvider));
    return;
  }

  for (_tag_DDNS_ENUM_* node = list; node != nullptr; node = node->next) {
    // Only 1 means conf was filled; after any other result it could still hold the previous
    // provider's web site.
    if (ZENTDDNSProviderConfigGet(node->name, &conf) != 1) continue;
    item["id"] = node->name;
    item["provider"] = node->name;
    item["registrable"] = ZENTDDNSIsRegistrable(node->name) == 1;
    item["website"] = conf.website;
    providers.append(item);
  }

  result["providers"] = providers;
  response->SetSuccess(result);
  ZENTDDNSEnumSectionFree(list);
}
