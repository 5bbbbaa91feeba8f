#include "ddns_handler.h"
#include "ddns_log.h"
#include "klib.h"

namespace {

// Only the first byte is judged, by ASCII ranges, whatever the locale.
bool UsableStart(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

int DDNSHandler::getSN(char* buffer) {
  if (KLIBGetCustomSerialNumber(buffer, 31) < 0 || buffer[0] == '\0') {
    if (KLIBGetSerialNumber(buffer, 36) < 0) {
      DDNS_LOG("Failed to get SN");
      return 0;
    }
  }
  if (!UsableStart(buffer[0])) {
    DDNS_LOG("Got incorrect SN");
    return 0;
  }
  return 1;
}
