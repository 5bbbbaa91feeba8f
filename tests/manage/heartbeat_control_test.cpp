/*
 * Checks setHeartbeatd, which weighs the previous heartbeat state it is given against the one now
 * stored for Zentrova. Off to on starts the local daemon, on to on sends one pulse, and a state
 * that is now off stops first the daemon, then the service. The provider configuration is read
 * before any of this, and a failure there ends the call. HeartbeatJournal narrows the fake journal
 * to the operations and log lines whose order matters.
 */
#include <string>
#include <vector>

#include "ddns_handler.h"
#include "fake_platform.h"
#include "manage_fixture.h"

namespace {

using manage_test::Formats;

using Strings = std::vector<std::string>;

constexpr char kURLQuery[] = "https://query.zentrova.example/ddns";

class HeartbeatControlTest : public fake::Test {
 protected:
  // The base set-up runs first and the provider is added on top of it. The tests call SetUp again
  // for each table entry, which gives every case fresh state with Zentrova registered once more.
  void SetUp() override {
    fake::Test::SetUp();
    fake::W().providers.push_back(
        fake::Provider{"Zentrova", "https://www.zentrova.example", kURLQuery, 1});
  }
};

// The heartbeat and service operations and the diagnostic lines, in order.
Strings HeartbeatJournal() {
  Strings entries;
  for (const std::string& e : fake::W().journal) {
    // rfind with position 0 is a prefix test. Both spellings are needed: ZENT in capitals catches
    // the release of the response, Zent the daemon and service calls. The state and provider
    // lookups match neither and are checked separately.
    if (e.rfind("ZENTDDNSZent", 0) == 0 || e.rfind("ZENTDDNSZENT", 0) == 0 ||
        e.rfind("syslog(", 0) == 0) {
      entries.push_back(e);
    }
  }
  return entries;
}

TEST_F(HeartbeatControlTest, FollowsThePairOfStates) {
  struct Case {
    const char* name;
    int previous;
    const char* stored;  // heartbeat of the stored "Zentrova" record: the current state
    int serviceResult;   // what the pulse or the service stop returns
    Strings journal;     // heartbeat operations and diagnostic lines, in order
    int exchanges;       // service exchanges made (each released once)
  };
  // The case with previous 7 shows that a nonzero value other than 1 also counts as on.
  const Case kCases[] = {
      {"off to on starts the daemon only", 0, "yes", 0, {"ZENTDDNSZentHeartBeatdStart()"}, 0},
      {"on to on sends one pulse",
       1,
       "yes",
       0,
       {"ZENTDDNSZentHeartbeatPulse()", "ZENTDDNSZENTHttpsResponseFree()"},
       1},
      {"on to off stops the daemon, then the service",
       1,
       "no",
       0,
       {"ZENTDDNSZentHeartBeatdStop()", "ZENTDDNSZentHeartbeatStop()",
        "ZENTDDNSZENTHttpsResponseFree()"},
       1},
      {"off to off stops both as well",
       0,
       "no",
       0,
       {"ZENTDDNSZentHeartBeatdStop()", "ZENTDDNSZentHeartbeatStop()",
        "ZENTDDNSZENTHttpsResponseFree()"},
       1},
      {"failed pulse is logged",
       7,
       "yes",
       -1,
       {"ZENTDDNSZentHeartbeatPulse()", "syslog(3, Failed to update Heartbeat)",
        "ZENTDDNSZENTHttpsResponseFree()"},
       1},
      {"failed service stop is logged",
       1,
       "no",
       -1,
       {"ZENTDDNSZentHeartBeatdStop()", "ZENTDDNSZentHeartbeatStop()",
        "syslog(3, Failed to stop Heartbeat)", "ZENTDDNSZENTHttpsResponseFree()"},
       1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fake::Store("Zentrova", fake::MakeRecord("Zentrova", "true", c.stored));
    fake::W().pulseAnswer.result = c.serviceResult;
    fake::W().stopAnswer.result = c.serviceResult;
    DDNSHandler::setHeartbeatd(c.previous);

    EXPECT_EQ(fake::W().journal[0], "ZENTDDNSIsHeartbeatEnable()");
    EXPECT_EQ(fake::W().journal[1], "ZENTDDNSProviderConfigGet(Zentrova)");
    EXPECT_EQ(HeartbeatJournal(), c.journal);
    ASSERT_EQ(fake::W().serviceRequests.size(), static_cast<size_t>(c.exchanges));
    for (const fake::ServiceRequest& sent : fake::W().serviceRequests) {
      EXPECT_EQ(sent.urlQuery, std::string(kURLQuery));
      EXPECT_TRUE(sent.urlQueryInConf);
      EXPECT_TRUE(sent.responseWasZero);
    }
    // One release per exchange, failed ones included. Off to on makes no exchange and so releases
    // nothing.
    EXPECT_EQ(fake::W().responsesFreed, c.exchanges);
    EXPECT_EQ(fake::W().liveTexts, 0);
    // Only off to on ends with the daemon running. On to on sends a pulse without starting it, so
    // the flag stays false there.
    EXPECT_EQ(fake::W().heartbeatdRunning, std::string(c.stored) == "yes" && c.previous == 0);
  }
}

TEST_F(HeartbeatControlTest, UnreadableProviderConfigurationDoesNothing) {
  struct Case {
    const char* name;
    bool known;        // the provider file lists "Zentrova"
    int configResult;  // scripted result of ZENTDDNSProviderConfigGet, 1: not scripted
  };
  constexpr Case kCases[] = {{"no such provider", false, 1}, {"unreadable file", true, -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (!c.known) fake::W().providers.clear();
    if (c.configResult != 1) fake::Script("ZENTDDNSProviderConfigGet", c.configResult);
    fake::Store("Zentrova", fake::MakeRecord("Zentrova", "true", "yes"));
    DDNSHandler::setHeartbeatd(0);
    // The journal ends with the log line. Neither daemon nor service is touched, although a stored
    // heartbeat of "yes" and a previous state of 0 would otherwise start the daemon.
    EXPECT_EQ(fake::W().journal,
              (Strings{"ZENTDDNSIsHeartbeatEnable()", "ZENTDDNSProviderConfigGet(Zentrova)",
                       "syslog(3, Failed to get DDNS provider config: name = Zentrova)"}));
    EXPECT_EQ(Formats(), Strings{"%s:%d Failed to get DDNS provider config: name = %s"});
    EXPECT_FALSE(fake::W().heartbeatdRunning);
  }
}

}  // namespace
