/*
 * Turns key-value settings into typed values with defaults. The three getters share one file read,
 * which folds a failed lookup and an empty value into "". Nothing is cached, so every call reads
 * the file again.
 */
#include "service_settings.h"

#include <cstdlib>
#include <sstream>

#include "klib.h"

namespace zentddns {
namespace {

// Long enough for a few check-address services or a path.
constexpr int kValueSize = 1024;

std::string ReadSetting(const char* key) {
  char value[kValueSize] = {};
  if (KLIBCFileGetKeyValue(kSettingsFile, key, value, sizeof(value), 0) <= 0) return "";
  return value;
}

}  // namespace

std::string CaBundle() { return ReadSetting(kCaBundleKey); }

long ServiceTimeoutSeconds() {
  std::string text = ReadSetting(kTimeoutKey);
  char* end = nullptr;
  long seconds = strtol(text.c_str(), &end, 10);
  // Text such as "15s" leaves end on the "s", and 0 or 61 is out of range; these give the default
  // rather than the nearest limit.
  if (text.empty() || *end != '\0' || seconds < 1 || seconds > kMaxTimeoutSeconds) {
    return kDefaultTimeoutSeconds;
  }
  return seconds;
}

std::vector<std::string> CheckAddressServices(bool ipv6) {
  std::istringstream words(ReadSetting(ipv6 ? kCheckIpv6Key : kCheckIpv4Key));
  std::vector<std::string> services;
  std::string word;
  while (words >> word) services.push_back(word);
  return services;
}

}  // namespace zentddns
