#include <cstddef>
#include <cstring>

#include "audit_event.h"
#include "ddns_errors.h"
#include "ddns_handler.h"
#include "ddns_log.h"
#include "ddns_paths.h"
#include "records_changed.h"
#include "text_copy.h"
#include "webapi.h"
#include "zentddns.h"

namespace {

constexpr int kActionHangUp = 4;

// The fields whose change is written to the system log, in the order compared.
struct LoggedField {
  size_t offset;       // field of _tag_DDNS_INFO_
  unsigned int event;  // message id of the change event; 0 ends the table
  const char* label;   // first string of a field change event
};

const LoggedField kLoggedFields[] = {
    {offsetof(_tag_DDNS_INFO_, enable), kEventFieldChanged, "Service"},
    {offsetof(_tag_DDNS_INFO_, hostname), kEventFieldChanged, "Host Name"},
    {offsetof(_tag_DDNS_INFO_, username), kEventFieldChanged, "User Name"},
    {offsetof(_tag_DDNS_INFO_, passwd), kEventPasswordChanged, nullptr},
    {offsetof(_tag_DDNS_INFO_, net), kEventFieldChanged, "Net"},
    {offsetof(_tag_DDNS_INFO_, heartbeat), kEventFieldChanged, "Heartbeat"},
    {0, 0, nullptr},
};

const char* Field(const _tag_DDNS_INFO_& record, size_t offset) {
  return reinterpret_cast<const char*>(&record) + offset;
}

void LogChangedFields(const _tag_DDNS_INFO_& stored, const _tag_DDNS_INFO_& changed) {
  for (const LoggedField* f = kLoggedFields; f->event != 0; ++f) {
    const char* before = Field(stored, f->offset);
    const char* after = Field(changed, f->offset);
    if (strcmp(before, after) == 0) continue;
    if (f->event == kEventPasswordChanged) {
      // Neither password is ever written to the log: the event names the record.
      AuditEvent(kEventPasswordChanged, changed.id);
    } else {
      AuditEvent(kEventFieldChanged, f->label, before, after, changed.id);
    }
  }
}

}  // namespace

void DDNSHandler::setRecord(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  // Read before anything changes: the heartbeat follows the step from this state.
  int heartbeatBefore = ZENTDDNSIsHeartbeatEnable();
  char id[16];
  _tag_DDNS_INFO_ stored;
  _tag_DDNS_INFO_ changed;
  Json::Value result(Json::objectValue);
  bool moved;

  memset(id, 0, sizeof(id));
  memset(&stored, 0, sizeof(stored));
  memset(&changed, 0, sizeof(changed));

  if (!request->HasParam("id")) {
    response->SetError(kErrNoRequiredParam, Json::Value(kTagNoRequiredParam));
    return;
  }
  Json::Value idValue = request->GetParam("id", Json::Value());
  if (!idValue.isString()) {
    response->SetError(kErrNoRequiredParam, Json::Value(kTagNoRequiredParam));
    return;
  }
  CopyText(id, sizeof(id), idValue.asCString());

  if (ZENTDDNSConfigGet(id, &stored) <= 0) {
    response->SetError(kErrGetRecord, Json::Value(kTagGetRecord));
    return;
  }
  dbgShowRecord(stored);

  changed = stored;
  if (!getRecordParam(request, changed)) {
    response->SetError(kErrNoRequiredParam, Json::Value(kTagNoRequiredParam));
    return;
  }
  dbgShowRecord(changed);

  moved = strcmp(changed.id, id) != 0;
  if (moved) {
    if (ZENTDDNSConfigDel(id) < 0) {
      response->SetError(kErrDeleteRecord, Json::Value(kTagDeleteRecord));
      AuditEvent(kEventRecordFailed, "delete", id);
      return;
    }
    AuditEvent(kEventRecordDone, "delete", id);
  }

  if (ZENTDDNSConfigSet(changed.id, &changed) != 0) {
    response->SetError(kErrSetRecord, Json::Value(kTagSetRecord));
    AuditEvent(kEventRecordFailed, "add", changed.id);
    // A move deletes before it stores; the old record goes back under its id so
    // that a refused store loses nothing, and the log says so.
    if (moved) {
      AuditEvent(ZENTDDNSConfigSet(id, &stored) == 0 ? kEventRecordDone : kEventRecordFailed, "add",
                 id);
    }
    return;
  }

  result["id"] = changed.id;
  response->SetSuccess(result);
  AuditEvent(kEventRecordDone, "add", changed.id);

  if (ZENTDDNSDaemonAction(kActionHangUp) < 0) {
    DDNS_LOG("Failed to HUP DDNS Daemon");
  }
  RecordsChanged("setRecord");
  if (strcmp(changed.id, kZentrova) == 0) {
    setHeartbeatd(heartbeatBefore);
  }
  if (ZENTDDNSIsServiceEnable() == 0) {
    DDNSServiceStop();
  }
  LogChangedFields(stored, changed);
}
