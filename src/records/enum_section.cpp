/*
 * Lists a file's sections into the caller's pointer; an empty listing still counts as success.
 */
#include "ddns_handler.h"
#include "ddns_log.h"
#include "zentddns.h"

bool DDNSHandler::enumSection(const char* path, _tag_DDNS_ENUM_** list) {
  int total = ZENTDDNSEnumSection(path, list);
  if (total < 0) {
    DDNS_LOG("Failed to enum DDNS provider: total = %d", total);
    return false;
  }
  return true;
}
