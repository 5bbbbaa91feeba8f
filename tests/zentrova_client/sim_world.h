// The world of the client tests: the appliance sandbox's own settings and one
// simulator of the maker's service, shared by every test of the program.
#ifndef ZENT_TESTS_SIM_WORLD_H_
#define ZENT_TESTS_SIM_WORLD_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "klib.h"
#include "service_settings.h"
#include "shared_sim.h"
#include "sim_harness.h"

namespace sim_world {

// The appliance paths are the sandbox's own files only when the sandbox installed
// the libraries: the host's are never touched.
inline bool InSandbox() { return access("/usr/zent/lib/libklib.so", F_OK) == 0; }

inline void SetSetting(const char* key, const std::string& value) {
  ASSERT_EQ(KLIBCFileSetKeyValue(zentddns::kSettingsFile, key, value.c_str(), "%s=\"%s\"\n"), 1);
}

using sim::Sim;

// Every test starts from the trusted test authority, a short timeout and default
// answers.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!InSandbox()) GTEST_SKIP() << "runs only inside the appliance sandbox";
    SetSetting(zentddns::kCaBundleKey, Sim().caFile());
    SetSetting(zentddns::kTimeoutKey, "2");
    Sim().Script(Json::Value(Json::objectValue));
    Sim().ClearRequests();
  }
};

}  // namespace sim_world

#endif  // ZENT_TESTS_SIM_WORLD_H_
