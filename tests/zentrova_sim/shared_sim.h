// The one simulator of the maker's service that a test program shares between its
// tests, and the JSON texts of their scripts and expected answers. Only inside the
// appliance sandbox.
#ifndef ZENT_TESTS_SHARED_SIM_H_
#define ZENT_TESTS_SHARED_SIM_H_

#include <gtest/gtest.h>
#include <json/json.h>

#include <sstream>
#include <string>

#include "sim_harness.h"

namespace sim {

// The simulator in "/tmp/zentrova-sim", started on first use and left running
// until the program ends; it trusts nothing of the host. A start that fails is a
// failure of the test that asked first.
inline ZentrovaSim& Sim() {
  static ZentrovaSim* simulator = [] {
    auto* s = new ZentrovaSim("/tmp/zentrova-sim");
    EXPECT_TRUE(s->Start());
    return s;
  }();
  return *simulator;
}

// Sim(), with the sandbox's provider "Zentrova" pointed at it on first use, for
// the programs that reach the service through the provider file.
inline ZentrovaSim& ProviderSim() {
  static ZentrovaSim* simulator = [] {
    ZentrovaSim* s = &Sim();
    EXPECT_TRUE(PointZentrovaAt(s->url()));
    return s;
  }();
  return *simulator;
}

// The value of a JSON text; a text that does not parse is a test failure.
inline Json::Value Parse(const std::string& text) {
  Json::Value value;
  std::istringstream stream(text);
  Json::CharReaderBuilder builder;
  std::string errors;
  EXPECT_TRUE(Json::parseFromStream(builder, stream, &value, &errors)) << text;
  return value;
}

}  // namespace sim

#endif  // ZENT_TESTS_SHARED_SIM_H_
