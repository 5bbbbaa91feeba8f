// A fresh world that knows the provider "Zentrova", for the tests of the maker's
// service methods.
#ifndef ZENT_TESTS_SERVICE_ZENTROVA_FIXTURE_H_
#define ZENT_TESTS_SERVICE_ZENTROVA_FIXTURE_H_

#include <string>

#include "fake_platform.h"

namespace service_test {

constexpr char kURLQuery[] = "https://query.zentrova.example/ddns";

// Resets the world and adds the provider "Zentrova".
inline void FreshWorld() {
  fake::Reset();
  fake::W().providers.push_back(
      fake::Provider{"Zentrova", "https://www.zentrova.example", kURLQuery, 1});
}

class ZentrovaTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshWorld(); }
};

// The response was handed back to the library once, after the one answer, and
// nothing the library put into it is still out.
inline void ExpectReleasedAfterAnswer(const fake::Call& call) {
  EXPECT_EQ(call.answers().size(), 1u);
  EXPECT_EQ(fake::W().responsesFreed, 1);
  EXPECT_EQ(fake::W().liveTexts, 0);
  int answer = fake::Find("answer ", true);
  int release = fake::Find("ZENTDDNSZENTHttpsResponseFree()");
  EXPECT_GE(answer, 0);
  EXPECT_GT(release, answer);
}

}  // namespace service_test

#endif  // ZENT_TESTS_SERVICE_ZENTROVA_FIXTURE_H_
