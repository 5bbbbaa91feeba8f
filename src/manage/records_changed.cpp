/*
 * Signals the relay, then recomputes the default record even when that signal failed.
 */
#include "records_changed.h"

#include "ddns_handler.h"
#include "ddns_log.h"

void RecordsChanged(const char* handler) {
  if (DDNSHandler::hupRelayd() < 0) {
    DDNS_LOG("[%s] Hup Relayd failed", handler);
  }
  if (!DDNSHandler::setDefaultDDNS()) {
    DDNS_LOG("setDefaultDDNS failed\n");
  }
}
