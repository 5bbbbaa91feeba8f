#include "ddns_handler.h"
#include "ddns_log.h"
#include "ddns_paths.h"
#include "klib.h"

bool DDNSHandler::SetStatusFile(const char* id, const char* status, const char* lastupdated) {
  bool written = true;

  if (KLIBCFileSetKeyValue(kStatusFile, id, status, kKeyValueFormat) < 0) {
    DDNS_LOG("Failed to set status to %s\n", status);
    written = false;
  }
  // The two files are written independently: a record whose status could not be
  // marked still gets its last-update text.
  if (KLIBCFileSetKeyValue(kLastUpdatedFile, id, lastupdated, kKeyValueFormat) < 0) {
    DDNS_LOG("Failed to set lastupdated to %s\n", lastupdated);
    written = false;
  }
  return written;
}
