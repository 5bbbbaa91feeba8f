// Answering one request from the loaded method tables.
//
// A request names an API, a method and optionally a version; without a version the
// highest one that the tables hold for that API and method is used. The handler of
// the matching row is called with a request and a response that the dispatcher owns.
// Whatever escapes the handler is caught and answered with an error of the host's
// own; a handler that answered more than once is answered by its last answer, one
// that did not answer at all by an error. The dispatcher never throws.
#ifndef ZENT_WEBAPI_METHOD_DISPATCH_H_
#define ZENT_WEBAPI_METHOD_DISPATCH_H_

#include <json/json.h>

#include <string>
#include <vector>

#include "module_loader.h"
#include "webapi.h"

namespace zent_webapi {

// Error codes answered by the host itself, with their tags.
constexpr int kErrBadRequest = 110;     // "WEBAPI_ERR_BAD_REQUEST": parameters not an object
constexpr int kErrNoSuchAPI = 111;      // "WEBAPI_ERR_NO_SUCH_API"
constexpr int kErrNoSuchMethod = 112;   // "WEBAPI_ERR_NO_SUCH_METHOD"
constexpr int kErrNoSuchVersion = 113;  // "WEBAPI_ERR_NO_SUCH_VERSION"
constexpr int kErrHandlerFailed = 115;  // "WEBAPI_ERR_HANDLER_FAILED": the handler threw
constexpr int kErrNoAnswer = 116;       // "WEBAPI_ERR_NO_ANSWER": the handler set no answer

// Version value that asks for the highest version of a method.
constexpr int kAnyVersion = 0;

// The row for (api, method, version), or null. With kAnyVersion the row of the
// highest version; of two rows with the same key the first one wins.
const LoadedMethod* FindMethod(const std::vector<LoadedMethod>& methods, const std::string& api,
                               const std::string& method, int version);

// Answers one request. The answer is the one to send: the handler's last answer, or
// an error of the host's own (codes above) when there is no row, params is not a JSON
// object (null counts as none), the handler threw or set no answer. A description
// of what went wrong inside the host is appended to problems.
ZENT::APIAnswer Dispatch(const std::vector<LoadedMethod>& methods, const std::string& api,
                         const std::string& method, int version, const Json::Value& params,
                         std::vector<std::string>* problems);

}  // namespace zent_webapi

#endif  // ZENT_WEBAPI_METHOD_DISPATCH_H_
