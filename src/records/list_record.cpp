/*
 * Answers with the stored DDNS records and the next update time. The section names arrive from
 * enumSection as a linked list; each section is read into one cleared record and turned into a
 * JSON object without its password, and the list is freed once the answer is set.
 */
#include <cstring>

#include "ddns_errors.h"
#include "ddns_handler.h"
#include "ddns_paths.h"
#include "webapi.h"
#include "zentddns.h"

void DDNSHandler::listRecord(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  Json::Value result(Json::objectValue);
  Json::Value item(Json::objectValue);
  Json::Value records(Json::arrayValue);
  _tag_DDNS_INFO_ record;
  char nextUpdate[20];
  _tag_DDNS_ENUM_* list = nullptr;
  (void)request;

  memset(&record, 0, sizeof(record));
  memset(nextUpdate, 0, sizeof(nextUpdate));
  result["next_update_time"] = ZENTDDNSExpiredTimeGet(nextUpdate) != 0 ? nextUpdate : "";

  if (!enumSection(kDDNSConfFile, &list)) {
    response->SetError(kErrListRecord, Json::Value(kTagListRecord));
    return;
  }

  for (_tag_DDNS_ENUM_* node = list; node != nullptr; node = node->next) {
    memset(&record, 0, sizeof(record));
    if (ZENTDDNSConfigGet(node->name, &record) != 1) continue;
    item["id"] = record.id;
    // Both keys carry the same text: getRecordParam stores the provider parameter in the id field.
    item["provider"] = record.id;
    item["enable"] = strcmp(record.enable, "true") == 0;
    item["hostname"] = record.hostname;
    item["username"] = record.username;
    item["heartbeat"] = strcmp(record.heartbeat, "yes") == 0;
    item["net"] = record.net;
    item["ip"] = record.ip;
    item["ipv6"] = record.ipv6;
    item["status"] = record.status;
    item["lastupdated"] = record.lastupdated;
    // append stores a copy, so one item serves all rows, each pass overwriting the same keys.
    records.append(item);
  }

  result["records"] = records;
  response->SetSuccess(result);
  ZENTDDNSEnumSectionFree(list);
}
