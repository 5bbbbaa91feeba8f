// The DDNS client library of the fake world.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fake_internal.h"
#include "zentddns.h"

using fake::Journal;
using fake::Scripted;
using fake::Text;
using fake::W;

namespace {

// Lists the names in the order the fake world holds them. *known separates a path the fake does
// not serve from a served one without entries; both give an empty vector.
std::vector<std::string> SectionNames(const std::string& path, bool* known) {
  std::vector<std::string> names;
  *known = true;
  if (path == fake::kStore) {
    for (const auto& entry : W().store) names.push_back(entry.first);
  } else if (path == fake::kProviderFile) {
    for (const fake::Provider& provider : W().providers) names.push_back(provider.name);
  } else {
    *known = false;
  }
  return names;
}

void ReleaseList(_tag_DDNS_ENUM_* list) {
  while (list != nullptr) {
    // Read before the delete, since the node is gone afterwards. liveListNodes falls by one for
    // each node and is back at zero once every list has been released.
    _tag_DDNS_ENUM_* next = list->next;
    delete list;
    --W().liveListNodes;
    list = next;
  }
}

// Status and update time are kept in files of their own, keyed by the record's id, and are merged
// in here. Both fields are cleared first, so an id without an entry reads as "".
void FillFromStatusFiles(_tag_DDNS_INFO_* info) {
  // Bounded by the size of the array, so an id that fills it without a terminator is still read
  // correctly.
  std::string id(info->id, strnlen(info->id, sizeof(info->id)));
  memset(info->status, 0, sizeof(info->status));
  memset(info->lastupdated, 0, sizeof(info->lastupdated));
  if (auto status = fake::Value(fake::kStatusFile, id)) {
    snprintf(info->status, sizeof(info->status), "%s", status->c_str());
  }
  if (auto last = fake::Value(fake::kLastUpdatedFile, id)) {
    snprintf(info->lastupdated, sizeof(info->lastupdated), "%s", last->c_str());
  }
}

// Answers one maker-service exchange from the scripted answer.
int Exchange(const fake::ServiceAnswer& answer, fake::ServiceRequest request,
             _tag_HTTPS_RESPONSE_* response) {
  // Has to be noted before the answer is written: it records whether the caller handed in a
  // cleared response.
  request.responseWasZero = response->code == 0 && response->text == nullptr;
  W().serviceRequests.push_back(request);
  if (answer.text) {
    // Allocated with strdup because ZENTDDNSZENTHttpsResponseFree releases it with free. liveTexts
    // goes up here and down there, so a value above zero means a response text is still held.
    response->text = strdup(answer.text->c_str());
    ++W().liveTexts;
  }
  response->code = answer.code;
  return answer.result;
}

std::optional<std::string> Opt(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

fake::ServiceRequest Request(const char* op, const char* urlQuery) {
  fake::ServiceRequest request;
  request.op = op;
  request.urlQuery = Opt(urlQuery);
  // Compares addresses, not characters. It is true only when the caller passes the very URLQuery
  // array that ZENTDDNSProviderConfigGet filled last; a copy with the same text gives false.
  request.urlQueryInConf = W().lastConf != nullptr && urlQuery == W().lastConf->URLQuery;
  return request;
}

}  // namespace

extern "C" {

// Returns the number of names, or -1 for an unknown path. Neither that failure nor a scripted
// result touches *list.
int ZENTDDNSEnumSection(const char* path, _tag_DDNS_ENUM_** list) {
  Journal("ZENTDDNSEnumSection(" + Text(path) + ")");
  int result;
  if (Scripted("ZENTDDNSEnumSection", Text(path), &result)) return result;
  bool known;
  std::vector<std::string> names = SectionNames(Text(path), &known);
  if (!known) return -1;
  _tag_DDNS_ENUM_* head = nullptr;
  // Points at the link to be filled next: first head, then the next field of the newest node. This
  // keeps the order of the names without a special case for the first, and no names leave *list
  // null with a result of 0.
  _tag_DDNS_ENUM_** tail = &head;
  for (const std::string& name : names) {
    _tag_DDNS_ENUM_* node = new _tag_DDNS_ENUM_();
    snprintf(node->name, sizeof(node->name), "%s", name.c_str());
    ++W().liveListNodes;
    *tail = node;
    tail = &node->next;
  }
  *list = head;
  return static_cast<int>(names.size());
}

void ZENTDDNSEnumSectionFree(_tag_DDNS_ENUM_* list) {
  Journal("ZENTDDNSEnumSectionFree()");
  ++W().listsReleased;
  ReleaseList(list);
}

// Releases exactly as ZENTDDNSEnumSectionFree does; only the journal entry tells which of the two
// was called. listsReleased counts calls, including those with a null list.
void ZENTDDNSConfigEnumFree(_tag_DDNS_ENUM_* list) {
  Journal("ZENTDDNSConfigEnumFree()");
  ++W().listsReleased;
  ReleaseList(list);
}

// Returns 1 for a stored record and 0 for an absent one. *info is written only in the first case,
// so a scripted result leaves it as it was.
int ZENTDDNSConfigGet(const char* id, _tag_DDNS_INFO_* info) {
  Journal("ZENTDDNSConfigGet(" + Text(id) + ")");
  int result;
  if (Scripted("ZENTDDNSConfigGet", Text(id), &result)) return result;
  const _tag_DDNS_INFO_* stored = fake::Stored(Text(id));
  if (stored == nullptr) return 0;
  *info = *stored;
  FillFromStatusFiles(info);
  return 1;
}

int ZENTDDNSConfigSet(const char* section, const _tag_DDNS_INFO_* info) {
  Journal("ZENTDDNSConfigSet(" + Text(section) + ")");
  int result;
  if (Scripted("ZENTDDNSConfigSet", Text(section), &result)) return result;
  if (fake::BadSectionName(section) || info == nullptr) return -1;
  // Works on a copy because info is const. Status and update time are blanked before storing, as
  // ZENTDDNSConfigGet takes them from the status files and never from the store.
  _tag_DDNS_INFO_ record = *info;
  memset(record.status, 0, sizeof(record.status));
  memset(record.lastupdated, 0, sizeof(record.lastupdated));
  fake::Store(section, record);
  return 0;
}

// Returns 0 whether or not the record existed.
int ZENTDDNSConfigDel(const char* section) {
  Journal("ZENTDDNSConfigDel(" + Text(section) + ")");
  int result;
  if (Scripted("ZENTDDNSConfigDel", Text(section), &result)) return result;
  auto& store = W().store;
  for (auto it = store.begin(); it != store.end(); ++it) {
    if (it->first == Text(section)) {
      // The erase invalidates the iterator, so the loop has to end right after it.
      store.erase(it);
      break;
    }
  }
  return 0;
}

int ZENTDDNSProviderConfigGet(const char* provider, _tag_DDNS_PROVIDER_CONF_* conf) {
  Journal("ZENTDDNSProviderConfigGet(" + Text(provider) + ")");
  int result;
  if (Scripted("ZENTDDNSProviderConfigGet", Text(provider), &result)) return result;
  for (const fake::Provider& p : W().providers) {
    if (p.name != Text(provider)) continue;
    snprintf(conf->name, sizeof(conf->name), "%s", p.name.c_str());
    snprintf(conf->URLQuery, sizeof(conf->URLQuery), "%s", p.urlQuery.c_str());
    snprintf(conf->website, sizeof(conf->website), "%s", p.website.c_str());
    // Keeps the address of the caller's own structure, not a copy, for the comparison in Request.
    W().lastConf = conf;
    return 1;
  }
  return 0;
}

int ZENTDDNSIsRegistrable(const char* provider) {
  Journal("ZENTDDNSIsRegistrable(" + Text(provider) + ")");
  int result;
  if (Scripted("ZENTDDNSIsRegistrable", Text(provider), &result)) return result;
  for (const fake::Provider& p : W().providers) {
    if (p.name == Text(provider)) return p.registrable;
  }
  return 0;
}

// Action 1 takes the daemon out of the running set and 3 puts it in, which decides whether
// ZENTDDNSUpdate accepts anything. Action 4 changes nothing but the journal. Without the daemon
// installed every action gives 0, even an unknown one.
int ZENTDDNSDaemonAction(int action) {
  Journal("ZENTDDNSDaemonAction(" + std::to_string(action) + ")");
  int result;
  if (Scripted("ZENTDDNSDaemonAction", std::to_string(action), &result)) return result;
  if (!W().installed.count(fake::kDdnsd)) return 0;
  switch (action) {
    case 1:
      W().running.erase(fake::kDdnsd);
      return 1;
    case 3:
      W().running.insert(fake::kDdnsd);
      return 1;
    case 4:
      return 1;
    default:
      return -1;
  }
}

int ZENTDDNSUpdate(const char* id) {
  Journal("ZENTDDNSUpdate(" + Text(id) + ")");
  int result;
  if (Scripted("ZENTDDNSUpdate", Text(id), &result)) return result;
  // Checked before the daemon, so a bad name gives -1 even while the daemon is stopped.
  if (fake::BadSectionName(id)) return -1;
  if (!W().running.count(fake::kDdnsd)) return 0;
  W().updates.push_back(id);
  return 1;
}

int ZENTDDNSIsServiceEnable(void) {
  Journal("ZENTDDNSIsServiceEnable()");
  int result;
  if (Scripted("ZENTDDNSIsServiceEnable", "", &result)) return result;
  // A missing key compares unequal to "yes" and so counts as disabled.
  return fake::Value(fake::kSettingsFile, "ddns_update") == std::string("yes") ? 1 : 0;
}

// Looks at the Zentrova record alone; heartbeat settings of other records have no influence.
int ZENTDDNSIsHeartbeatEnable(void) {
  Journal("ZENTDDNSIsHeartbeatEnable()");
  int result;
  if (Scripted("ZENTDDNSIsHeartbeatEnable", "", &result)) return result;
  const _tag_DDNS_INFO_* zentrova = fake::Stored("Zentrova");
  return zentrova != nullptr && strcmp(zentrova->heartbeat, "yes") == 0 ? 1 : 0;
}

int ZENTDDNSExpiredTimeGet(char* buffer) {
  Journal("ZENTDDNSExpiredTimeGet()");
  int result;
  if (Scripted("ZENTDDNSExpiredTimeGet", "", &result)) return result;
  if (!W().nextUpdateTime) return 0;
  // The caller's buffer must hold 20 bytes, which is room for 19 characters and the terminator.
  snprintf(buffer, 20, "%s", W().nextUpdateTime->c_str());
  return 1;
}

int ZENTDDNSIpGet(const char* family, char* buffer, int size) {
  Journal("ZENTDDNSIpGet(" + Text(family) + ", " + std::to_string(size) + ")");
  // Every family other than exactly "IPv6", null included, gets the IPv4 address. The result is 0
  // even when the address is empty.
  const std::string& address = Text(family) == "IPv6" ? W().ipv6 : W().ipv4;
  if (size > 0) snprintf(buffer, static_cast<size_t>(size), "%s", address.c_str());
  return 0;
}

int ZENTDDNSZentHostnameCreate(_tag_HOSTNAME_REQ_* request, _tag_HTTPS_RESPONSE_* response) {
  // Its address marks this function's frame, so that OnStackAbove can tell texts in the callers'
  // frames from texts elsewhere.
  char marker = 0;
  Journal("ZENTDDNSZentHostnameCreate()");
  fake::ServiceRequest seen = Request("hostname", request->URLQuery);
  seen.forcedUpdate = request->forcedUpdate;
  seen.heartbeat = request->heartbeat;
  seen.one = request->one;
  // Recorded as hostname, ip, ipv6. A null text is kept as no value, distinct from "", and does
  // not affect textsOnCallerStack.
  for (const char* text : {request->hostname, request->ip, request->ipv6}) {
    seen.texts.push_back(Opt(text));
    if (text != nullptr && !fake::OnStackAbove(text, &marker)) seen.textsOnCallerStack = false;
  }
  return Exchange(W().hostnameAnswer, seen, response);
}

int ZENTDDNSZentGetReport(const char* text, _tag_DDNS_REPORT_* report) {
  Journal("ZENTDDNSZentGetReport(" + Text(text) + ")");
  if (W().reportResult != 0) {
    report->code = W().reportCode;
    // Points into the fake world's own string, so the caller must not free it and liveTexts is
    // left alone. With a result of 0 the report is not touched at all.
    report->text = W().reportText ? W().reportText->c_str() : nullptr;
  }
  return W().reportResult;
}

int ZENTDDNSZentDomainEnum(_tag_DOMAIN_REQ_* request, _tag_HTTPS_RESPONSE_* response) {
  Journal("ZENTDDNSZentDomainEnum()");
  return Exchange(W().domainAnswer, Request("domain", request->URLQuery), response);
}

int ZENTDDNSZentVerificationMailSend(_tag_VERIFY_MAIL_REQ_* request,
                                     _tag_HTTPS_RESPONSE_* response) {
  char marker = 0;
  Journal("ZENTDDNSZentVerificationMailSend(" + Text(request->account) + ")");
  fake::ServiceRequest seen = Request("mail", request->URLQuery);
  seen.texts.push_back(Opt(request->account));
  if (request->account != nullptr && !fake::OnStackAbove(request->account, &marker)) {
    seen.textsOnCallerStack = false;
  }
  return Exchange(W().mailAnswer, seen, response);
}

int ZENTDDNSZentHeartBeatdStart(void) {
  Journal("ZENTDDNSZentHeartBeatdStart()");
  // Separate from the running set, which ZENTDDNSDaemonAction changes.
  W().heartbeatdRunning = true;
  return 0;
}

int ZENTDDNSZentHeartBeatdStop(void) {
  Journal("ZENTDDNSZentHeartBeatdStop()");
  W().heartbeatdRunning = false;
  return 0;
}

int ZENTDDNSZentHeartbeatPulse(_tag_HEARTBEAT_REQ_* request, _tag_HTTPS_RESPONSE_* response) {
  Journal("ZENTDDNSZentHeartbeatPulse()");
  return Exchange(W().pulseAnswer, Request("pulse", request->URLQuery), response);
}

int ZENTDDNSZentHeartbeatStop(_tag_HEARTBEAT_REQ_* request, _tag_HTTPS_RESPONSE_* response) {
  Journal("ZENTDDNSZentHeartbeatStop()");
  return Exchange(W().stopAnswer, Request("stop", request->URLQuery), response);
}

void ZENTDDNSZENTHttpsResponseFree(_tag_HTTPS_RESPONSE_* response) {
  Journal("ZENTDDNSZENTHttpsResponseFree()");
  // Counts every call, even with a null response, whereas liveTexts follows only real texts.
  ++W().responsesFreed;
  if (response == nullptr) return;
  if (response->text != nullptr) {
    free(response->text);
    --W().liveTexts;
  }
  // Clearing both fields makes a second release harmless and lets the response be reused as a
  // zeroed one, which Exchange records.
  response->text = nullptr;
  response->code = 0;
}

}  // extern "C"
