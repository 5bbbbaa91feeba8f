// The recording fake of the appliance platform.
//
// One in-memory world stands behind every C function of platform/: the record
// store (sections in the order first stored), the provider file, key-value files,
// a process table, the maker's service and the linked account. It also replaces
// sleep (a virtual clock), syslog and __syslog_chk (captured lines), system
// (captured commands) and the interface array's calloc/free in the test programs
// it is linked into. Every platform call and every answer set on an observed
// response goes into one journal, in order.
//
// What the fake's results mean (the real libraries give the same):
//   KLIBCFileSetKeyValue  1 written; -1 refused key or value (empty key, or "=",
//                         blank, '"' or line break in it; '"' or line break in
//                         the value): nothing written.
//   KLIBCFileGetKeyValue  1 found (also an empty value); 0 key absent; -1 file
//                         absent.
//   KLIBCBlProcessIsAlive 1 when the program is in the process table, else 0.
//   KLIBCExec             0 when the program is installed, -1 when it is not.
//   Serial numbers        0 and the text; -1 when scripted to fail.
//   ZENTDDNSEnumSection   count of sections; -1 for a path it does not know.
//   ZENTDDNSConfigGet     1 read; 0 no such section.
//   ZENTDDNSConfigSet     0 stored; -1 for a name that would break the store
//                         (empty, over 15 characters, '[', ']', '=', '"',
//                         control characters, leading or trailing blank).
//   ZENTDDNSConfigDel     0 removed, an absent section included.
//   ZENTDDNSDaemonAction  0 when ddnsd is not installed; else 1: start adds it to
//                         the process table, stop removes it, a hang-up of a daemon
//                         that does not run is done (nothing to reload).
//   ZENTDDNSUpdate        1 taken by the running daemon; 0 daemon not running;
//                         -1 not a valid section name.
//   ZENTDDNSIsServiceEnable    "ddns_update" of "/etc/zentinfo.conf" is "yes".
//   ZENTDDNSIsHeartbeatEnable  the stored "Zentrova" record's heartbeat is "yes".
// A scripted result (Script) replaces a call: the fake returns it, journals the
// call, and changes nothing.
#ifndef ZENT_TESTS_FAKE_PLATFORM_H_
#define ZENT_TESTS_FAKE_PLATFORM_H_

#include <gtest/gtest.h>
#include <json/json.h>

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ddns_types.h"
#include "klib.h"
#include "webapi.h"

namespace fake {

constexpr char kStore[] = "/etc/ddns.conf";
constexpr char kProviderFile[] = "/etc.defaults/ddns_provider.conf";
constexpr char kStatusFile[] = "/tmp/ddns.status";
constexpr char kLastUpdatedFile[] = "/tmp/ddns.lastupdated";
constexpr char kInfoFile[] = "/tmp/ddns.info";
constexpr char kSettingsFile[] = "/etc/zentinfo.conf";
constexpr char kDdnsd[] = "/usr/zent/sbin/ddnsd";
constexpr char kRelayd[] = "/usr/zent/sbin/zentrelayd";
constexpr char kEmptyStoreCommand[] = "/bin/echo > /etc/ddns.conf";

struct Provider {
  std::string name;
  std::string website;
  std::string urlQuery;
  int registrable = 0;  // what ZENTDDNSIsRegistrable gives
};

// One diagnostic line of syslog.
struct LogLine {
  int priority;
  std::string format;   // the format as passed
  std::string text;     // the whole formatted line
  std::string message;  // the text after "webapi-DDNS:<line> ", or the whole text
  bool modulePrefix;    // the line began with "webapi-DDNS:<digits> "
};

// One audit event of ZENTLogSet1.
struct Event {
  int category;
  int level;
  unsigned int id;
  std::string s1, s2, s3, s4;
};

// A scripted answer of one maker-service operation.
struct ServiceAnswer {
  int result = 0;                                       // what the operation returns
  long code = 200;                                      // response code
  std::optional<std::string> text = std::string("{}");  // answer text, or none
};

// What one maker-service operation received.
struct ServiceRequest {
  std::string op;  // "hostname", "domain", "mail", "pulse", "stop"
  std::optional<std::string> urlQuery;
  bool urlQueryInConf = false;  // points at URLQuery of the last conf the fake filled
  int forcedUpdate = 0, heartbeat = 0, one = 0;  // hostname only
  // hostname: hostname, ip, ipv6; mail: account.
  std::vector<std::optional<std::string>> texts;
  bool textsOnCallerStack = true;  // every text pointer lies in the caller's live stack
  bool responseWasZero = true;     // the response arrived all zero
};

// A status-file change that the virtual clock applies once it reaches `at`.
struct TimedWrite {
  unsigned int at;
  std::string path, key, value;
};

struct World {
  // Record store: section name and record, in the order first stored.
  std::vector<std::pair<std::string, _tag_DDNS_INFO_>> store;
  std::vector<Provider> providers;
  // Key-value files by path; a path that is not here does not exist.
  std::map<std::string, std::map<std::string, std::string>> files;
  std::set<std::string> installed;  // programs present on the appliance
  std::set<std::string> running;    // the process table
  bool heartbeatdRunning = false;

  std::string customSerial, serial;
  std::vector<_tag_NET_INTERFACE_INFO_> haInterfaces;
  bool haRunning = false;
  int haReportedCount = -1;         // >= 0: what KLIBNetGetInterfaceInfo returns instead
  bool failInterfaceAlloc = false;  // refuse calloc(12, 132)
  int interfaceAllocs = 0, interfaceFrees = 0;

  std::string ipv4, ipv6;
  std::optional<std::string> nextUpdateTime;

  ServiceAnswer hostnameAnswer, domainAnswer, mailAnswer, pulseAnswer, stopAnswer;
  int reportResult = 0;  // what ZENTDDNSZentGetReport returns
  int reportCode = 0;
  std::optional<std::string> reportText;
  std::vector<ServiceRequest> serviceRequests;
  const _tag_DDNS_PROVIDER_CONF_* lastConf = nullptr;

  int accountGetResult = 0;     // ZENTOSTRUMAccountGet
  int accountQueryResult = 0;   // ZENTOSTRUMAccountQueryInfo
  Json::Value accountInfo;      // what the query fills in
  std::deque<int> errCodes{0};  // ZENTOSTRUMErrGet, in turn; the last one repeats

  // What DDNSHandler::registerAccount of the tests answers.
  bool registerAccountSucceeds = true;

  unsigned int now = 0;  // virtual seconds slept
  std::vector<TimedWrite> timedWrites;

  std::vector<std::string> journal;
  std::vector<LogLine> logs;
  std::vector<Event> events;
  std::vector<std::string> commands;
  std::vector<std::string> updates;  // names handed to the daemon

  int liveListNodes = 0;   // nodes handed out and not yet released
  int liveTexts = 0;       // response texts handed out and not yet released
  int listsReleased = 0;   // calls of the two list releases
  int responsesFreed = 0;  // calls of ZENTDDNSZENTHttpsResponseFree

  struct Rule {
    std::string function;
    std::string arg;  // "" matches any argument
    int nth;          // 0: every matching call; n: only the n-th
    int result;
    int seen = 0;
  };
  std::vector<Rule> rules;
};

// The one world; Reset() puts it back to a fresh appliance: nothing stored, no
// provider, no file but an empty "/etc/zentinfo.conf", ddnsd and zentrelayd
// installed and not running.
World& W();
void Reset();

// Scripts `result` for calls of `function` (its C name) whose first argument (as
// text; numbers in decimal) is `arg`, or any when arg is empty; nth picks one call.
void Script(const std::string& function, int result, const std::string& arg = "", int nth = 0);

// Puts an observer on response so that every answer goes into the journal as
// "answer success <json>" or "answer error <code> <json>" (compact JSON).
void Observe(ZENT::APIResponse& response);

// A record with every field filled: enable, heartbeat as given, hostname
// "<id>.example.com", username "user", passwd "secret", net "wan", ip "1.2.3.4".
_tag_DDNS_INFO_ MakeRecord(const char* id, const char* enable = "true",
                           const char* heartbeat = "no");
// Stores or replaces a section, as the store would.
void Store(const std::string& section, const _tag_DDNS_INFO_& record);
// The stored record of a section, or null.
const _tag_DDNS_INFO_* Stored(const std::string& section);
// Section names in store order.
std::vector<std::string> Sections();
// The value of a key-value file's key, or nullopt.
std::optional<std::string> Value(const std::string& path, const std::string& key);
void SetValue(const std::string& path, const std::string& key, const std::string& value);

// Index of the first journal entry equal to `entry` (or starting with it when
// prefix), or -1.
int Find(const std::string& entry, bool prefix = false);
// Number of journal entries equal to `entry` (or starting with it).
int Count(const std::string& entry, bool prefix = false);
// Journal entries that start with `prefix`, in order.
std::vector<std::string> Entries(const std::string& prefix);
// The messages (text after the line prefix) of the captured diagnostic lines.
std::vector<std::string> Messages();

// Runs one request through `handler` with an observed response.
struct Call {
  Call(const Json::Value& params = Json::Value(Json::objectValue));
  ZENT::APIRequest request;
  ZENT::APIResponse response;
  const std::vector<ZENT::APIAnswer>& answers() const { return response.GetAnswers(); }
};

// Base fixture: a fresh world for every test.
class Test : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
};

}  // namespace fake

#endif  // ZENT_TESTS_FAKE_PLATFORM_H_
