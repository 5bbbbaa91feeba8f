#include <unistd.h>

#include <cstring>

#include "ddns_handler.h"
#include "ddns_log.h"
#include "ddns_paths.h"
#include "klib.h"

bool DDNSHandler::getRecordStatus(const char* id, char* status, int size, const char* waitText) {
  // The budget is spent 2 seconds a read and the loop runs while it is 0 or more:
  // 31 reads, after 2, 4, ... 62 seconds.
  for (int budget = 60; budget >= 0;) {
    sleep(2);
    budget -= 2;
    if (KLIBCFileGetKeyValue(kStatusFile, id, status, size, 0) <= 0) {
      DDNS_LOG("get [%s] status from [%s] failed", id, kStatusFile);
      continue;
    }
    if (strcmp(status, waitText) != 0) return true;
  }
  return false;
}
