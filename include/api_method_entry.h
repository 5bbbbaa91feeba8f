// One row of the method table that the web API framework receives from a module
// through GetAPITable. A table ends with a row whose fields are all zero.
#ifndef ZENT_API_METHOD_ENTRY_H_
#define ZENT_API_METHOD_ENTRY_H_

namespace ZENT {
class APIRequest;
class APIResponse;
}  // namespace ZENT

typedef void (*APIMethodHandler)(ZENT::APIRequest* request, ZENT::APIResponse* response);

struct APIMethodEntry {
  const char* api;           // API group, e.g. "ZENT.Core.DDNS.Record"
  int version;               // API version
  const char* method;        // method name within the group
  APIMethodHandler handler;  // entry point called for a request
};

#endif  // ZENT_API_METHOD_ENTRY_H_
