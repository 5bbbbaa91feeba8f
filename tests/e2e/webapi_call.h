// Calls the installed web API host the way a client of the appliance does:
// "/usr/zent/bin/zent-webapi call API METHOD PARAMS", run directly (no shell), with
// its standard output read as the JSON answer.
#ifndef ZENT_TESTS_E2E_WEBAPI_CALL_H_
#define ZENT_TESTS_E2E_WEBAPI_CALL_H_

#include <json/json.h>

#include <string>
#include <vector>

namespace e2e {

struct CallResult {
  int exit_status;     // of the host; -1 when it could not be run or died of a signal
  std::string output;  // its standard output
  Json::Value answer;  // output parsed as JSON; null when it is no JSON
};

// Runs the host with the arguments "call", api, method and, when not empty, params.
CallResult Call(const std::string& api, const std::string& method, const std::string& params = "");

// Runs the host with exactly these arguments.
CallResult RunHost(const std::vector<std::string>& args);

// The whole text of a file, or "" when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace e2e

#endif  // ZENT_TESTS_E2E_WEBAPI_CALL_H_
