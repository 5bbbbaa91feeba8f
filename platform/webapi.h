// The web API framework's request and response, as modules see them.
//
// A request holds the API, method and version it was made for and a JSON object of
// parameters. A response records every answer a handler sets, in order, so that the
// host sends the last one and tests can read them all; its owner may observe each
// answer as it is set. Nothing here is inline, so any framework can supply them.
#ifndef ZENT_PLATFORM_WEBAPI_H_
#define ZENT_PLATFORM_WEBAPI_H_

#include <json/json.h>

#include <string>
#include <vector>

namespace ZENT {

class APIRequest {
 public:
  // params that is not a JSON object counts as no parameters.
  APIRequest(const std::string& api, const std::string& method, int version,
             const Json::Value& params);
  ~APIRequest();
  APIRequest(const APIRequest&) = delete;
  APIRequest& operator=(const APIRequest&) = delete;

  // True when the request carries a parameter of that name, whatever its value.
  bool HasParam(const std::string& name) const;
  // The parameter's value, or defaultValue when there is none.
  Json::Value GetParam(const std::string& name, const Json::Value& defaultValue) const;

  const std::string& GetAPI() const;
  const std::string& GetMethod() const;
  int GetVersion() const;
  const Json::Value& GetParams() const;

 private:
  std::string api_;
  std::string method_;
  int version_;
  Json::Value params_;
};

// One answer set on a response.
struct APIAnswer {
  bool success;
  int code;  // 0 for a success
  Json::Value data;
};

class APIResponse {
 public:
  typedef void (*Observer)(const APIAnswer& answer, void* context);

  APIResponse();
  ~APIResponse();
  APIResponse(const APIResponse&) = delete;
  APIResponse& operator=(const APIResponse&) = delete;

  void SetSuccess(const Json::Value& data);
  void SetError(int code, const Json::Value& data);

  // Every answer set so far, oldest first.
  const std::vector<APIAnswer>& GetAnswers() const;
  // True when at least one answer was set.
  bool HasAnswer() const;
  // The answer sent to the client: the last one set. Only when HasAnswer().
  const APIAnswer& GetLastAnswer() const;
  // Calls observer(answer, context) for each answer set from now on; null stops it.
  void SetObserver(Observer observer, void* context);

 private:
  void Record(bool success, int code, const Json::Value& data);

  std::vector<APIAnswer> answers_;
  Observer observer_;
  void* observerContext_;
};

}  // namespace ZENT

#endif  // ZENT_PLATFORM_WEBAPI_H_
