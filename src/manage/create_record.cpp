/*
 * Stores the record described by the request and answers with its id. The relay signal, the
 * default record and the heartbeat follow only after a successful store, when the answer is
 * already set.
 */
#include <cstring>

#include "audit_event.h"
#include "ddns_errors.h"
#include "ddns_handler.h"
#include "ddns_paths.h"
#include "records_changed.h"
#include "webapi.h"
#include "zentddns.h"

void DDNSHandler::createRecord(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  // Read before anything changes: the heartbeat follows the step from this state.
  int heartbeatBefore = ZENTDDNSIsHeartbeatEnable();
  _tag_DDNS_INFO_ record;
  Json::Value result(Json::objectValue);

  memset(&record, 0, sizeof(record));
  if (!getRecordParam(request, record)) {
    response->SetError(kErrNoRequiredParam, Json::Value(kTagNoRequiredParam));
    return;
  }
  dbgShowRecord(record);

  // An existing section with this id is replaced, so creating the same id twice is no error.
  if (ZENTDDNSConfigSet(record.id, &record) != 0) {
    response->SetError(kErrSetRecord, Json::Value(kTagSetRecord));
    AuditEvent(kEventRecordFailed, "add", record.id);
    return;
  }

  result["id"] = record.id;
  response->SetSuccess(result);

  RecordsChanged("createRecord");
  if (strcmp(record.id, kZentrova) == 0) {
    setHeartbeatd(heartbeatBefore);
  }
}
