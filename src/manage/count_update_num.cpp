#include <cstring>

#include "ddns_handler.h"
#include "ddns_log.h"
#include "ddns_paths.h"
#include "zentddns.h"

namespace {

// Marks one record for the update: "loading" when it is enabled, "disabled" when
// not, in both status files. Returns 1 for an enabled record, 0 otherwise (also for
// one that cannot be read, which is left unmarked).
int MarkRecord(const char* id) {
  _tag_DDNS_INFO_ record;

  memset(&record, 0, sizeof(record));
  if (ZENTDDNSConfigGet(id, &record) != 1) {
    DDNS_LOG("Get ddns info[%s] failed\n", id);
    return 0;
  }
  bool enabled = strcmp(record.enable, "true") == 0;
  const char* mark = enabled ? "loading" : "disabled";
  DDNSHandler::SetStatusFile(id, mark, mark);
  return enabled ? 1 : 0;
}

}  // namespace

int DDNSHandler::countUpdateNum() {
  _tag_DDNS_ENUM_* list = nullptr;
  int count = 0;

  int total = ZENTDDNSEnumSection(kDDNSConfFile, &list);
  if (total < 0) {
    DDNS_LOG("Failed to enum DDNS Info: total = %d", total);
  } else if (total > 0) {
    for (_tag_DDNS_ENUM_* node = list; node != nullptr; node = node->next) {
      count += MarkRecord(node->name);
    }
  }

  ZENTDDNSEnumSectionFree(list);
  return count;
}

int DDNSHandler::countUpdateNum(Json::Value ids) {
  int count = 0;

  if (ids.isString()) {
    count += MarkRecord(ids.asCString());
  } else if (ids.isArray()) {
    for (Json::ArrayIndex i = 0; i < ids.size(); ++i) {
      // An element that is no text names no record.
      if (ids[i].isString()) count += MarkRecord(ids[i].asCString());
    }
  }
  return count;
}
