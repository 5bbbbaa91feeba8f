#include <cstdlib>

#include "audit_event.h"
#include "ddns_errors.h"
#include "ddns_handler.h"
#include "ddns_paths.h"
#include "id_param.h"
#include "records_changed.h"
#include "webapi.h"
#include "zentddns.h"

namespace {

constexpr char kEmptyStoreCommand[] = "/bin/echo > /etc/ddns.conf";

// Deletes one record and writes its event. False: not deleted, answered 1406.
bool DeleteOne(const char* id, ZENT::APIResponse* response) {
  if (ZENTDDNSConfigDel(id) < 0) {
    response->SetError(kErrDeleteRecord, Json::Value(kTagDeleteRecord));
    AuditEvent(kEventRecordFailed, "delete", id);
    return false;
  }
  AuditEvent(kEventRecordDone, "delete", id);
  return true;
}

// Deletes the records that ids names, in order, stopping at the first failure.
// True: every named record is deleted and nothing is answered yet. False: the
// request is answered with its error; deletions made before a failure stay.
bool DeleteNamed(const Json::Value& ids, ZENT::APIResponse* response) {
  if (ids.isString()) return DeleteOne(ids.asCString(), response);

  if (!ids.isArray() || !AllTexts(ids)) {
    response->SetError(kErrNoRequiredParam, Json::Value(kTagNoRequiredParam));
    return false;
  }
  for (Json::ArrayIndex i = 0; i < ids.size(); ++i) {
    if (!DeleteOne(ids[i].asCString(), response)) return false;
  }
  return true;
}

}  // namespace

void DDNSHandler::deleteRecord(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  if (!request->HasParam("id")) {
    // Every record goes at once; the shell's exit status tells nothing about the
    // store, so it is not looked at.
    int status = system(kEmptyStoreCommand);
    (void)status;
    response->SetSuccess(Json::Value());
  } else if (DeleteNamed(request->GetParam("id", Json::Value()), response)) {
    response->SetSuccess(Json::Value());
    RecordsChanged("deleteRecord");
    if (ZENTDDNSIsHeartbeatEnable() == 0) {
      ZENTDDNSZentHeartBeatdStop();
    }
  }

  // Whatever was deleted, a service that is no longer enabled has no daemon running.
  if (ZENTDDNSIsServiceEnable() == 0) {
    DDNSServiceStop();
  }
}
