// DDNSHandler: every handler of the ZENT.Core.DDNS module and the operations they
// share, as static members. No object of the class is ever made and it keeps no
// state: each call works on its locals and on the appliance's files and daemons.
//
// Handlers answer through the response (SetSuccess or SetError with the error tag
// as a JSON text) and return nothing. Internal members report through their bool or
// int result, which their callers test; they never answer a request.
#ifndef ZENT_DDNS_HANDLER_H_
#define ZENT_DDNS_HANDLER_H_

#include <json/json.h>

#include "ddns_types.h"

namespace ZENT {
class APIRequest;
class APIResponse;
}  // namespace ZENT

class DDNSHandler {
 public:
  DDNSHandler() = delete;

  // --- Handlers of "ZENT.Core.DDNS.Record" ---
  static void update(ZENT::APIRequest* request, ZENT::APIResponse* response);
  static void createRecord(ZENT::APIRequest* request, ZENT::APIResponse* response);
  static void deleteRecord(ZENT::APIRequest* request, ZENT::APIResponse* response);
  static void setRecord(ZENT::APIRequest* request, ZENT::APIResponse* response);
  static void testRecord(ZENT::APIRequest* request, ZENT::APIResponse* response);
  static void listRecord(ZENT::APIRequest* request, ZENT::APIResponse* response);

  // --- Handlers of "ZENT.Core.DDNS.Zentrova" ---
  // Defined by the account registration library, not by this module.
  static void registerAccount(ZENT::APIRequest* request, ZENT::APIResponse* response);
  // These four store nothing: they pass the request on to the maker's service
  // (provider "Zentrova") or to the account library and classify its answer. Every
  // service response obtained is released once the answer has been set, on every path.
  // Registers a hostname: {"status": "SUCCESS_LOGIN"} or {"status": "EMAIL_UNVERIFIED"},
  // else 1403, 1410, or 1413 with the service's own report text; 114 for a parameter
  // of an unreadable type, before anything is sent.
  static void registerHostname(ZENT::APIRequest* request, ZENT::APIResponse* response);
  // Has the service mail the account's verification: null on success, else 114,
  // 1403 or 1408.
  static void sendVerifiedMail(ZENT::APIRequest* request, ZENT::APIResponse* response);
  // {"domains": V} with V the service's answer parsed as JSON, else 1402, 1403 or 1410.
  static void list_domain(ZENT::APIRequest* request, ZENT::APIResponse* response);
  // {"email": E} of the linked account, "NO_OSTRUM_ACCOUNT" when none is linked,
  // else 1418.
  static void getOstrumAccount(ZENT::APIResponse* response);

  // --- Handlers of "ZENT.Core.DDNS.Provider" and "ZENT.Core.DDNS.ExtIP" ---
  // {"providers": [...]} of every provider whose configuration reads, in file order;
  // 1400 when the provider file cannot be enumerated.
  static void listProvider(ZENT::APIResponse* response);
  // The WAN entry, then one entry per cluster interface while the cluster runs;
  // 1416 or 1417 when the cluster's interfaces cannot be read.
  static void listExtIP(ZENT::APIResponse* response);

  // --- Records ---
  // Enumerates the sections of the file at path. Callers set *list to null first.
  // True: *list holds the list (null when there is none), which the caller releases
  // with ZENTDDNSEnumSectionFree. False: enumeration failed (logged), nothing to release.
  static bool enumSection(const char* path, _tag_DDNS_ENUM_** list);
  // Polls "/tmp/ddns.status" every 2 seconds, at most 31 times, until the entry of id
  // differs from waitText. True: status holds the new text. False: the wait ran out.
  static bool getRecordStatus(const char* id, char* status, int size, const char* waitText);
  // Diagnostic hook; does nothing.
  static void dbgShowRecord(_tag_DDNS_INFO_ record);
  // Writes the record parameters the request carries over record, leaving every other
  // byte alone. True when the result is complete enough to be stored or tried. False
  // also for a present parameter whose JSON type cannot be read as text or boolean.
  static bool getRecordParam(ZENT::APIRequest* request, _tag_DDNS_INFO_& record);

  // --- Daemon control, selection and status files ---
  static bool SetStatusFile(const char* id, const char* status, const char* lastupdated);
  static bool setSelectedDDNS(const char* id);
  static bool setDDNSEnable(bool on);
  static bool DDNSServiceStart();
  static bool DDNSServiceStop();
  static bool setDefaultDDNS();
  static int hupRelayd();

  // --- Update now ---
  static int countUpdateNum();
  static int countUpdateNum(Json::Value ids);

  // --- The maker's service ---
  static void setHeartbeatd(int previousState);
  // Fills buffer (at least 36 bytes) with the custom serial number, or the factory
  // one when the custom one is unset or unreadable. 1 when its first byte is an ASCII
  // letter or digit; 0 otherwise (logged), buffer holding what the last read left.
  static int getSN(char* buffer);
};

#endif  // ZENT_DDNS_HANDLER_H_
