#include <cstring>
#include <string>

#include "ddns_handler.h"
#include "text_copy.h"
#include "webapi.h"

namespace {

enum ParamKind { kText, kBoolean };

// The record parameters, in the order they are read.
struct RecordParam {
  const char* name;       // request parameter
  ParamKind kind;         // how the value is read
  size_t offset;          // field of _tag_DDNS_INFO_ written
  size_t size;            // the field's size in bytes
  const char* trueText;   // written for true (booleans only)
  const char* falseText;  // written for false (booleans only)
};

#define RP_FIELD(f) offsetof(_tag_DDNS_INFO_, f), sizeof(_tag_DDNS_INFO_::f)

const RecordParam kRecordParams[] = {
    {"enable", kBoolean, RP_FIELD(enable), "true", "false"},
    {"provider", kText, RP_FIELD(id), nullptr, nullptr},
    {"hostname", kText, RP_FIELD(hostname), nullptr, nullptr},
    {"username", kText, RP_FIELD(username), nullptr, nullptr},
    {"passwd", kText, RP_FIELD(passwd), nullptr, nullptr},
    {"heartbeat", kBoolean, RP_FIELD(heartbeat), "yes", "no"},
    {"net", kText, RP_FIELD(net), nullptr, nullptr},
    {"ip", kText, RP_FIELD(ip), nullptr, nullptr},
    {"ipv6", kText, RP_FIELD(ipv6), nullptr, nullptr},
    {nullptr, kText, 0, 0, nullptr, nullptr},
};

#undef RP_FIELD

// jsoncpp throws when a text is read from a non-text or a boolean from an array,
// object or text; such a value is refused before anything is written.
bool Readable(const Json::Value& value, ParamKind kind) {
  if (kind == kText) return value.isString();
  return value.isConvertibleTo(Json::booleanValue);
}

}  // namespace

bool DDNSHandler::getRecordParam(ZENT::APIRequest* request, _tag_DDNS_INFO_& record) {
  char* base = reinterpret_cast<char*>(&record);
  const RecordParam* p;

  for (p = kRecordParams; p->name != nullptr; ++p) {
    if (request->HasParam(p->name) &&
        !Readable(request->GetParam(p->name, Json::Value()), p->kind)) {
      return false;
    }
  }

  for (p = kRecordParams; p->name != nullptr; ++p) {
    if (!request->HasParam(p->name)) continue;
    Json::Value value = request->GetParam(p->name, Json::Value());
    const char* text =
        p->kind == kBoolean ? (value.asBool() ? p->trueText : p->falseText) : value.asCString();
    CopyText(base + p->offset, p->size, text);
  }

  return record.enable[0] != '\0' && record.id[0] != '\0' && record.hostname[0] != '\0' &&
         record.username[0] != '\0' && record.passwd[0] != '\0' && record.heartbeat[0] != '\0' &&
         record.net[0] != '\0' && (record.ip[0] != '\0' || record.ipv6[0] != '\0');
}
