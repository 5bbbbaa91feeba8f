#include <cstring>

#include "ddns_errors.h"
#include "ddns_handler.h"
#include "ddns_log.h"
#include "ddns_paths.h"
#include "klib.h"
#include "text_copy.h"
#include "webapi.h"
#include "zentddns.h"

namespace {

// Puts the provider's saved status and last-update texts back, which the daemon
// overwrote while it worked on the scratch section. Failures are only logged.
void RestoreTexts(const char* id, const char* status, const char* lastupdated) {
  if (KLIBCFileSetKeyValue(kStatusFile, id, status, kKeyValueFormat) < 0) {
    DDNS_LOG("Restore status [%s:%s] failed", id, status);
  }
  if (KLIBCFileSetKeyValue(kLastUpdatedFile, id, lastupdated, kKeyValueFormat) < 0) {
    DDNS_LOG("Restore lastUpdated [%s:%s] failed", id, lastupdated);
  }
}

}  // namespace

void DDNSHandler::testRecord(ZENT::APIRequest* request, ZENT::APIResponse* response) {
  _tag_DDNS_INFO_ scratch;
  char provider[16];
  char savedStatus[sizeof(scratch.status)];
  char savedLastUpdated[sizeof(scratch.lastupdated)];  // the whole field, nothing cut
  char status[64];
  bool restore = false;
  bool daemonChecked = false;
  bool daemonWasRunning = false;
  Json::Value result(Json::objectValue);

  memset(&scratch, 0, sizeof(scratch));
  memset(provider, 0, sizeof(provider));
  memset(savedStatus, 0, sizeof(savedStatus));
  memset(savedLastUpdated, 0, sizeof(savedLastUpdated));
  memset(status, 0, sizeof(status));

  // A provider that is no text is looked up nowhere; reading the record parameters
  // then refuses it.
  if (request->HasParam("provider") && request->GetParam("provider", Json::Value()).isString()) {
    CopyText(provider, sizeof(provider), request->GetParam("provider", Json::Value()).asCString());
    if (ZENTDDNSConfigGet(provider, &scratch) > 0) {
      CopyText(savedStatus, sizeof(savedStatus), scratch.status);
      CopyText(savedLastUpdated, sizeof(savedLastUpdated), scratch.lastupdated);
      restore = true;
    } else {
      memset(&scratch, 0, sizeof(scratch));
    }
  }

  if (!getRecordParam(request, scratch)) {
    response->SetError(kErrNoRequiredParam, Json::Value(kTagNoRequiredParam));
  } else if (ZENTDDNSConfigSet(kTestSection, &scratch) != 0) {
    response->SetError(kErrSetRecord, Json::Value(kTagSetRecord));
  } else {
    daemonChecked = true;
    daemonWasRunning = KLIBCBlProcessIsAlive(kDdnsdProgram) != 0;
    if (!daemonWasRunning && !DDNSServiceStart()) {
      response->SetError(kErrStartDaemon, Json::Value(kTagStartDaemon));
    } else if (daemonWasRunning && ZENTDDNSUpdate(kTestSection) == 0) {
      response->SetError(kErrUpdate, Json::Value(kTagUpdate));
    } else {
      // A daemon that was just started works through every section by itself, the
      // scratch one among them; a running one is asked for it above.
      if (getRecordStatus(scratch.id, status, sizeof(status), "loading")) {
        result["status"] = status;
        response->SetSuccess(result);
      } else {
        response->SetError(kErrTimeout, Json::Value(kTagTimeout));
      }
      if (restore) RestoreTexts(scratch.id, savedStatus, savedLastUpdated);
    }
  }

  // The scratch section goes on every path; a failure to remove it is reported
  // after the outcome already given.
  if (ZENTDDNSConfigDel(kTestSection) < 0) {
    response->SetError(kErrDeleteRecord, Json::Value(kTagDeleteRecord));
  }
  if (daemonChecked && !daemonWasRunning) {
    DDNSServiceStop();
  }
}
