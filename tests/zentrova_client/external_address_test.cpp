// ZENTDDNSIpGet: the check-address services of the settings, checked answers, the
// fall-back to the interfaces, and the buffer's bounds.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sim_world.h"
#include "zentddns.h"

namespace {

using sim_world::Sim;
using sim_world::SimTest;

// What the fall-back may give: nothing, or a whole address of the family.
void ExpectNothingOrAnAddress(int result, const char* buffer, bool ipv6, size_t room) {
  // 16 bytes hold the binary form of either family; only inet_pton's verdict on the text matters
  // here.
  unsigned char binary[16];
  if (result == 0) {
    EXPECT_STREQ(buffer, "");
    return;
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(inet_pton(ipv6 ? AF_INET6 : AF_INET, buffer, binary), 1) << buffer;
  // Room is the longest text that fits, the buffer's size less its ending null: 39 for a buffer of
  // 40.
  EXPECT_LE(strlen(buffer), room);
}

class ExternalAddressTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // A skip in the base SetUp only leaves that function, so this one must stop too or it would
    // write settings outside the sandbox.
    if (IsSkipped()) return;
    sim_world::SetSetting(zentddns::kCheckIpv4Key, Sim().checkIpUrl());
    sim_world::SetSetting(zentddns::kCheckIpv6Key, "");
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, hence its own check.
    if (!sim_world::InSandbox()) return;
    sim_world::SetSetting(zentddns::kCheckIpv4Key, "");
  }
  void Answer(const char* body) {
    Json::Value script;
    script["checkip"]["body"] = body;
    Sim().Script(script);
  }
};

TEST_F(ExternalAddressTest, CheckServiceTellsTheAddress) {
  char buffer[40];
  // The filler makes sure that the ending null comes from the call and not from a zeroed buffer.
  memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(ZENTDDNSIpGet("IPv4", buffer, sizeof(buffer)), 1);
  EXPECT_STREQ(buffer, "127.0.0.1");
  ASSERT_EQ(Sim().Requests().size(), 1u);
  EXPECT_EQ(Sim().Requests()[0]["method"].asString(), "GET");
}

struct AnswerCase {
  const char* name;
  const char* body;
  const char* address;  // null: the service's answer is not taken
};

// Three of the refused texts hold a well-formed address, so finding one somewhere in the answer is
// not enough to take it.
constexpr AnswerCase kAnswerCases[] = {
    {"blanks around", "  198.51.100.7 \r\n", "198.51.100.7"},
    {"not an address", "<html>hello</html>", nullptr},
    {"two addresses", "198.51.100.7 198.51.100.8", nullptr},
    {"address with a tail", "198.51.100.7; rm -rf /", nullptr},
    {"an IPv6 address", "2001:db8::1", nullptr},
    {"empty", "", nullptr},
};

TEST_F(ExternalAddressTest, OnlyAWholeAddressOfTheFamilyIsTaken) {
  for (const AnswerCase& c : kAnswerCases) {
    SCOPED_TRACE(c.name);
    Answer(c.body);
    char buffer[40] = {};
    int result = ZENTDDNSIpGet("IPv4", buffer, sizeof(buffer));
    if (c.address != nullptr) {
      EXPECT_EQ(result, 1);
      EXPECT_STREQ(buffer, c.address);
    } else {
      ExpectNothingOrAnAddress(result, buffer, false, 39);
      EXPECT_EQ(std::string(buffer).find("198.51.100.7"), std::string::npos);
    }
  }
}

TEST_F(ExternalAddressTest, ServicesAreTriedInOrder) {
  // Nothing listens on port 1; the simulator is next.
  sim_world::SetSetting(zentddns::kCheckIpv4Key,
                        "https://127.0.0.1:1/checkip " + Sim().checkIpUrl());
  Answer("203.0.113.9");
  char buffer[40] = {};
  EXPECT_EQ(ZENTDDNSIpGet("IPv4", buffer, sizeof(buffer)), 1);
  EXPECT_STREQ(buffer, "203.0.113.9");
}

TEST_F(ExternalAddressTest, UntrustedServiceFallsBackToTheInterfaces) {
  // This authority did not sign the simulator's certificate, so its scripted answer must not be
  // used. The next SetUp stores the right one again.
  sim_world::SetSetting(zentddns::kCaBundleKey, Sim().otherCaFile());
  Answer("203.0.113.9");
  char buffer[40] = {};
  int result = ZENTDDNSIpGet("IPv4", buffer, sizeof(buffer));
  ExpectNothingOrAnAddress(result, buffer, false, 39);
  EXPECT_STRNE(buffer, "203.0.113.9");
}

TEST_F(ExternalAddressTest, AnAddressThatDoesNotFitIsNotCut) {
  Answer("198.51.100.77");
  // The address has 13 characters and needs 14 bytes; a cut copy such as "198.51." would not parse
  // as an address.
  char buffer[8];
  memset(buffer, 'x', sizeof(buffer));
  int result = ZENTDDNSIpGet("IPv4", buffer, sizeof(buffer));
  ExpectNothingOrAnAddress(result, buffer, false, 7);
}

TEST_F(ExternalAddressTest, IPv6WithoutAServiceComesFromTheInterfaces) {
  char buffer[40];
  memset(buffer, 'x', sizeof(buffer));
  int result = ZENTDDNSIpGet("IPv6", buffer, sizeof(buffer));
  ExpectNothingOrAnAddress(result, buffer, true, 39);
  EXPECT_NE(std::string(buffer), "::1");
  // rfind with position 0 looks at the start only, so an empty text passes as well as an address
  // that is not link-local.
  EXPECT_NE(std::string(buffer).rfind("fe80", 0), 0u);
}

TEST_F(ExternalAddressTest, BadArgumentsLeaveAnEmptyText) {
  // The family's name is matched with its case: "ipv4" is refused.
  const char* kFamilies[] = {"IPv5", "ipv4", "", nullptr};
  for (const char* family : kFamilies) {
    SCOPED_TRACE(family == nullptr ? "null" : family);
    char buffer[40] = "old text";
    EXPECT_EQ(ZENTDDNSIpGet(family, buffer, sizeof(buffer)), -1);
    EXPECT_STREQ(buffer, "");
  }
  EXPECT_EQ(ZENTDDNSIpGet("IPv4", nullptr, 40), -1);
  char one[1] = {'x'};
  EXPECT_EQ(ZENTDDNSIpGet("IPv4", one, 0), -1);
  // With a size of 0 there is no room even for the ending null, so the byte must stay.
  EXPECT_EQ(one[0], 'x');
  // Bad arguments are turned down before a service is asked.
  EXPECT_TRUE(Sim().Requests().empty());
}

}  // namespace
