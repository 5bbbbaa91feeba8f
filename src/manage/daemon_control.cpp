#include "audit_event.h"
#include "ddns_handler.h"
#include "ddns_log.h"
#include "ddns_paths.h"
#include "klib.h"
#include "zentddns.h"

namespace {

constexpr int kActionStop = 1;
constexpr int kActionStart = 3;

const char* NoSuchService(int result) { return result == 0 ? "no such service" : ""; }
const char* Failed(int result) { return result == -1 ? "failed" : ""; }

}  // namespace

bool DDNSHandler::DDNSServiceStart() {
  int result = ZENTDDNSDaemonAction(kActionStart);

  if (result <= 0) {
    DDNS_LOG("Start ddnsd result: %s%s ", NoSuchService(result), Failed(result));
    AuditEvent(kEventDaemonFailed, "enabled");
    return false;
  }
  // The start is reported to the system log only when the daemon is seen running
  // right away; one that dies at once leaves no "started" event behind.
  if (KLIBCBlProcessIsAlive(kDdnsdProgram) == 1) {
    AuditEvent(kEventDaemonDone, "enabled");
  }
  return true;
}

bool DDNSHandler::DDNSServiceStop() {
  int result = ZENTDDNSDaemonAction(kActionStop);

  if (result > 0) {
    AuditEvent(kEventDaemonDone, "disabled");
    return true;
  }
  DDNS_LOG("Stop ddnsd result: %s%s ", NoSuchService(result), Failed(result));
  AuditEvent(kEventDaemonFailed, "disabled");
  return false;
}

int DDNSHandler::hupRelayd() { return KLIBCExec(kRelaydProgram, "-U", nullptr, nullptr, nullptr); }
