/*
 * Turns one request into one answer by finding its table row and running that row's handler.
 * Requests that match no callable row are answered with a host error before a handler runs.
 * Otherwise the handler works on a local request and response, and its last answer is returned by
 * value. Missing answers and exceptions become host errors, with the details going to problems.
 */
#include "method_dispatch.h"

#include <exception>

namespace zent_webapi {

namespace {

ZENT::APIAnswer HostError(int code, const char* tag) {
  return ZENT::APIAnswer{false, code, Json::Value(tag)};
}

}  // namespace

const LoadedMethod* FindMethod(const std::vector<LoadedMethod>& methods, const std::string& api,
                               const std::string& method, int version) {
  const LoadedMethod* found = nullptr;
  for (const LoadedMethod& row : methods) {
    // The null test must come before the comparison, since comparing a std::string with a null
    // pointer is undefined.
    if (api != row.entry.api || row.entry.method == nullptr || method != row.entry.method) {
      continue;
    }
    if (version != kAnyVersion) {
      if (row.entry.version == version) return &row;
      continue;
    }
    // The strict comparison keeps the earlier of two equal versions: with rows 1, 3, 3 the first 3
    // is returned.
    if (found == nullptr || row.entry.version > found->entry.version) found = &row;
  }
  return found;
}

ZENT::APIAnswer Dispatch(const std::vector<LoadedMethod>& methods, const std::string& api,
                         const std::string& method, int version, const Json::Value& params,
                         std::vector<std::string>* problems) {
  if (!params.isNull() && !params.isObject()) {
    return HostError(kErrBadRequest, "WEBAPI_ERR_BAD_REQUEST");
  }
  const LoadedMethod* row = FindMethod(methods, api, method, version);
  if (row == nullptr) {
    // A second lookup, ignoring the version, tells a wrong version from an unknown method.
    if (FindMethod(methods, api, method, kAnyVersion) != nullptr) {
      return HostError(kErrNoSuchVersion, "WEBAPI_ERR_NO_SUCH_VERSION");
    }
    bool known_api = false;
    for (const LoadedMethod& other : methods) known_api = known_api || api == other.entry.api;
    if (known_api) return HostError(kErrNoSuchMethod, "WEBAPI_ERR_NO_SUCH_METHOD");
    return HostError(kErrNoSuchAPI, "WEBAPI_ERR_NO_SUCH_API");
  }
  if (row->entry.handler == nullptr)
    return HostError(kErrNoSuchMethod, "WEBAPI_ERR_NO_SUCH_METHOD");

  const std::string where = api + " " + method + " (" + row->module + ")";
  try {
    // The handler gets the row's version, so a request for kAnyVersion still shows it the version
    // actually chosen.
    ZENT::APIRequest request(api, method, row->entry.version, params);
    ZENT::APIResponse response;
    row->entry.handler(&request, &response);
    if (!response.HasAnswer()) {
      problems->push_back("the handler of " + where + " set no answer");
      return HostError(kErrNoAnswer, "WEBAPI_ERR_NO_ANSWER");
    }
    return response.GetLastAnswer();
  } catch (const std::exception& e) {
    // Only the log sees the exception's text: it is no part of the method's answer.
    problems->push_back("the handler of " + where + " raised: " + e.what());
  } catch (...) {
    problems->push_back("the handler of " + where + " raised an exception");
  }
  // Both catch blocks end here, so an answer set before the exception is dropped.
  return HostError(kErrHandlerFailed, "WEBAPI_ERR_HANDLER_FAILED");
}

}  // namespace zent_webapi
