/*
 * Runs DDNSHandler::listExtIP against the fake platform and checks the answer it gives. A test
 * sets external addresses, cluster state and interfaces in the shared state behind fake::W(),
 * makes the call on a fake::Call, and compares the recorded answer with expected JSON or an error.
 * Tests with a table of cases reset that state at the start of each case, so settings do not carry
 * over. The fake's record of calls is checked as well: the interface array must be released as
 * often as it was allocated, and the order of log line, answer and release matters.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ddns_handler.h"
#include "expect_log.h"
#include "fake_platform.h"

namespace {

class ListExtIPTest : public fake::Test {};

// Builds one interface as the library would fill it in. Zeroing keeps unused bytes defined, and a
// text too long for its field is cut by snprintf.
_tag_NET_INTERFACE_INFO_ Interface(const char* name, const char* address) {
  _tag_NET_INTERFACE_INFO_ entry;
  memset(&entry, 0, sizeof(entry));
  snprintf(entry.name, sizeof(entry.name), "%s", name);
  snprintf(entry.address, sizeof(entry.address), "%s", address);
  return entry;
}

Json::Value Entry(const std::string& type, const std::string& ip, const std::string& ipv6) {
  Json::Value entry(Json::objectValue);
  entry["type"] = type;
  entry["ip"] = ip;
  entry["ipv6"] = ipv6;
  return entry;
}

// Checks that the handler answered exactly once and hands out the last answer. The check does not
// end the test, so after a double answer the comparison still runs, on the later one.
const ZENT::APIAnswer& Only(const fake::Call& call) {
  EXPECT_EQ(call.answers().size(), 1u);
  return call.answers().back();
}

TEST_F(ListExtIPTest, WanEntryFirstThenOneEntryPerClusterInterface) {
  struct Case {
    const char* name;
    bool cluster;
    std::vector<_tag_NET_INTERFACE_INFO_> interfaces;
    int reported;                    // >= 0: the count the library reports instead
    std::vector<std::string> types;  // of the cluster entries
    std::vector<std::string> ips;
  };
  std::vector<_tag_NET_INTERFACE_INFO_> twelve;
  std::vector<std::string> twelveTypes, twelveIps;
  for (int i = 0; i < 12; ++i) {
    std::string name = "bond" + std::to_string(i);
    std::string ip = "10.0.1." + std::to_string(i);
    twelve.push_back(Interface(name.c_str(), ip.c_str()));
    twelveTypes.push_back("ha_" + name);
    twelveIps.push_back(ip);
  }
  // Two cases set the reported count apart from the filled entries. With 1 reported of two filled,
  // one entry is listed; with 40 reported, the twelve that fit are listed, since trusting the
  // count would read past the array.
  const Case kCases[] = {
      {"not a cluster", false, {Interface("eth0", "10.0.0.1")}, -1, {}, {}},
      {"two interfaces",
       true,
       {Interface("eth0", "10.0.0.1"), Interface("eth1", "10.0.0.2")},
       -1,
       {"ha_eth0", "ha_eth1"},
       {"10.0.0.1", "10.0.0.2"}},
      {"no interface listed", true, {}, -1, {}, {}},
      {"fewer reported than filled",
       true,
       {Interface("eth0", "10.0.0.1"), Interface("eth1", "10.0.0.2")},
       1,
       {"ha_eth0"},
       {"10.0.0.1"}},
      {"more reported than the array holds", true, twelve, 40, twelveTypes, twelveIps},
      {"longest name",
       true,
       {Interface("abcdefghijklmnopqrstu", "10.0.0.9")},
       -1,
       {"ha_abcdefghijklmnopqrstu"},
       {"10.0.0.9"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    fake::W().ipv4 = "203.0.113.5";
    fake::W().ipv6 = "2001:db8::5";
    fake::W().haRunning = c.cluster;
    fake::W().haInterfaces = c.interfaces;
    fake::W().haReportedCount = c.reported;
    fake::Call call;
    DDNSHandler::listExtIP(&call.response);

    Json::Value expected(Json::arrayValue);
    expected.append(Entry("WAN", "203.0.113.5", "2001:db8::5"));
    for (size_t i = 0; i < c.types.size(); ++i) {
      // Cluster entries have their own IPv4 address but repeat the external IPv6 address of the
      // WAN entry.
      expected.append(Entry(c.types[i], c.ips[i], "2001:db8::5"));
    }
    const ZENT::APIAnswer& answer = Only(call);
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.data, expected);
    EXPECT_EQ(fake::Entries("ZENTDDNSIpGet"),
              (std::vector<std::string>{"ZENTDDNSIpGet(IPv4, 40)", "ZENTDDNSIpGet(IPv6, 40)"}));
    // Outside a cluster no array may be requested at all.
    EXPECT_EQ(fake::W().interfaceAllocs, c.cluster ? 1 : 0);
    EXPECT_EQ(fake::W().interfaceFrees, fake::W().interfaceAllocs);
    if (c.cluster) {
      EXPECT_EQ(fake::Entries("KLIBNetGetInterfaceInfo"),
                std::vector<std::string>{"KLIBNetGetInterfaceInfo(12, 18)"});
      // The array must outlive the answer, so its release has to come later in the record of
      // calls.
      EXPECT_GT(fake::Find("free(interfaces)"), fake::Find("answer ", true));
    }
    EXPECT_TRUE(fake::W().logs.empty());
  }
}

TEST_F(ListExtIPTest, MissingExternalAddressesGiveEmptyTexts) {
  fake::W().ipv4 = "203.0.113.5";
  fake::W().haRunning = true;
  // The IPv6 address is left unset and the interface has no address. The keys must still be
  // present, with empty texts.
  fake::W().haInterfaces = {Interface("eth0", "")};
  fake::Call call;
  DDNSHandler::listExtIP(&call.response);
  Json::Value expected(Json::arrayValue);
  expected.append(Entry("WAN", "203.0.113.5", ""));
  expected.append(Entry("ha_eth0", "", ""));
  EXPECT_EQ(Only(call).data, expected);
}

TEST_F(ListExtIPTest, TypeIsCutToThirtyOneCharacters) {
  // A name that fills its whole field without an end runs on into the address;
  // the type still holds at most 31 characters.
  _tag_NET_INTERFACE_INFO_ entry = Interface("", "10.0.0.1");
  // Overwrites the terminator too, so reading the name goes on into the address that follows it.
  memset(entry.name, 'n', sizeof(entry.name));
  fake::W().haRunning = true;
  fake::W().haInterfaces = {entry};
  fake::Call call;
  DDNSHandler::listExtIP(&call.response);
  ASSERT_EQ(Only(call).data.size(), 2u);
  // "ha_" has 3 characters, the name 22 and "10.0.0" 6, which makes 31; the rest of the address is
  // cut off. Index 1 is the cluster entry behind the WAN entry.
  EXPECT_EQ(Only(call).data[1]["type"], "ha_" + std::string(22, 'n') + "10.0.0");
}

TEST_F(ListExtIPTest, ClusterFailuresAnswerOnlyTheErrorAndReleaseTheArray) {
  struct Case {
    const char* name;
    bool refuseArray;
    int infoResult;  // scripted KLIBNetGetInterfaceInfo, 0: left to the fake
    int code;
    const char* tag;
    const char* message;
  };
  // Results -1 and -7 must lead to the same code 1417: the library's own number is not passed on.
  constexpr Case kCases[] = {
      {"array refused", true, 0, 1416, "ERR_ENUM_HA_NET_FAILED",
       "Failed to allocate memory for HA Net interface"},
      {"interfaces unreadable", false, -1, 1417, "ERR_GET_HA_IP_FAILED",
       "Failed to get HA interface info"},
      {"interfaces unreadable, other code", false, -7, 1417, "ERR_GET_HA_IP_FAILED",
       "Failed to get HA interface info"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    fake::W().haRunning = true;
    fake::W().haInterfaces = {Interface("eth0", "10.0.0.1")};
    fake::W().failInterfaceAlloc = c.refuseArray;
    if (c.infoResult != 0) fake::Script("KLIBNetGetInterfaceInfo", c.infoResult);
    fake::Call call;
    DDNSHandler::listExtIP(&call.response);

    const ZENT::APIAnswer& answer = Only(call);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.code, c.code);
    EXPECT_EQ(answer.data, c.tag);
    fake::ExpectOneErrorLine(c.message);
    // The error is logged before the answer goes out.
    EXPECT_LT(fake::Find("syslog(", true), fake::Find("answer ", true));
    EXPECT_EQ(fake::W().interfaceFrees, fake::W().interfaceAllocs);
    // After a refused allocation the library must not be asked to fill an array that does not
    // exist.
    EXPECT_EQ(fake::Count("KLIBNetGetInterfaceInfo", true), c.refuseArray ? 0 : 1);
  }
}

}  // namespace
