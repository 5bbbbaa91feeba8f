/*
 * Holds one request's API, method, version and parameters for a handler to read; nothing changes
 * them after construction.
 */
#include "webapi.h"

namespace ZENT {

// Parameters that are not an object, null included, become an empty object, because jsoncpp's
// member lookups fail on arrays and scalars.
APIRequest::APIRequest(const std::string& api, const std::string& method, int version,
                       const Json::Value& params)
    : api_(api),
      method_(method),
      version_(version),
      params_(params.isObject() ? params : Json::Value(Json::objectValue)) {}

APIRequest::~APIRequest() = default;

bool APIRequest::HasParam(const std::string& name) const { return params_.isMember(name); }

// The default stands in only for an absent name; a member present as null comes back as null.
Json::Value APIRequest::GetParam(const std::string& name, const Json::Value& defaultValue) const {
  return params_.get(name, defaultValue);
}

const std::string& APIRequest::GetAPI() const { return api_; }

const std::string& APIRequest::GetMethod() const { return method_; }

int APIRequest::GetVersion() const { return version_; }

const Json::Value& APIRequest::GetParams() const { return params_; }

}  // namespace ZENT
