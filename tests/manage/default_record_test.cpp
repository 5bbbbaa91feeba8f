/*
 * Checks how setDefaultDDNS picks one stored record as the default and switches the service on or
 * off to match. Each test fills the fake store with StoreRecords, calls the handler, then compares
 * the settings file, the captured messages or the journal of platform calls. An enabled Zentrova
 * takes precedence, otherwise the last enabled record wins. The journal also pins the order of
 * calls: ddns_update before ddns_select, and the release of the list after both.
 */
#include <string>
#include <vector>

#include "ddns_handler.h"
#include "fake_platform.h"
#include "manage_fixture.h"

namespace {

using manage_test::Formats;

using Strings = std::vector<std::string>;

class DefaultRecordTest : public fake::Test {};

// Records "id:enable" stored in this order.
void StoreRecords(const Strings& records) {
  for (const std::string& r : records) {
    // "B:false" splits at index 1 into id "B" and enable "false". An entry needs its colon:
    // without one, find returns npos, npos + 1 wraps to 0, and the whole text would become both
    // the id and the enable value.
    size_t colon = r.find(':');
    std::string id = r.substr(0, colon);
    fake::Store(id, fake::MakeRecord(id.c_str(), r.substr(colon + 1).c_str()));
  }
}

TEST_F(DefaultRecordTest, ChoosesTheDefaultRecordAndSwitchesTheService) {
  struct Case {
    const char* name;
    Strings records;
    const char* unreadable;  // ConfigGet of this id scripted to this result, or null
    int unreadableResult;
    const char* failingWrite;  // settings key whose write is refused, or null
    bool result;
    const char* select;  // "ddns_select" afterwards ("old" is the value before)
    const char* update;  // "ddns_update" afterwards, null: never written
    Strings messages;
  };
  // A scripted result of 0 for B means that no record was read, although the store holds B as
  // enabled. A is then expected, without a message, so the "true" read for A must not carry over
  // into the check of B. A result of -1 leads to the same choice but is logged.
  const Case kCases[] = {
      {"no record", {}, nullptr, 0, nullptr, true, "old", "no", {}},
      {"no enabled record", {"A:false", "B:false"}, nullptr, 0, nullptr, true, "old", "no", {}},
      {"the later of two enabled records",
       {"A:true", "B:true", "C:false"},
       nullptr,
       0,
       nullptr,
       true,
       "B",
       "yes",
       {}},
      {"enabled Zentrova first wins",
       {"Zentrova:true", "B:true"},
       nullptr,
       0,
       nullptr,
       true,
       "Zentrova",
       "yes",
       {}},
      {"enabled Zentrova in the middle wins",
       {"A:true", "Zentrova:true", "B:true"},
       nullptr,
       0,
       nullptr,
       true,
       "Zentrova",
       "yes",
       {}},
      {"disabled Zentrova never",
       {"A:true", "Zentrova:false"},
       nullptr,
       0,
       nullptr,
       true,
       "A",
       "yes",
       {}},
      {"enable only exactly true",
       {"A:True", "B:TRUE", "C:yes"},
       nullptr,
       0,
       nullptr,
       true,
       "old",
       "no",
       {}},
      {"unreadable record skipped",
       {"A:true", "B:true"},
       "B",
       -1,
       nullptr,
       true,
       "A",
       "yes",
       {"Get ddns info failed [B]\n"}},
      {"record not read is checked as cleared",
       {"A:true", "B:true"},
       "B",
       0,
       nullptr,
       true,
       "A",
       "yes",
       {}},
      {"ddns_update refused: ddns_select unwritten",
       {"A:true"},
       nullptr,
       0,
       "ddns_update",
       false,
       "old",
       nullptr,
       {"Failed to setddns_update to 1 of /etc/zentinfo.conf"}},
      {"ddns_select refused",
       {"A:true"},
       nullptr,
       0,
       "ddns_select",
       false,
       "old",
       "yes",
       {"Failed to set 'ddns_select = A' at file /etc/zentinfo.conf"}},
      {"ddns_update no refused",
       {"A:false"},
       nullptr,
       0,
       "ddns_update",
       false,
       "old",
       nullptr,
       {"Failed to setddns_update to 0 of /etc/zentinfo.conf"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    // "old" marks the key as untouched: a case that expects "old" afterwards shows that no default
    // was written.
    fake::SetValue(fake::kSettingsFile, "ddns_select", "old");
    StoreRecords(c.records);
    if (c.unreadable) fake::Script("ZENTDDNSConfigGet", c.unreadableResult, c.unreadable);
    if (c.failingWrite) {
      // ddns_update is the first write of the settings file, ddns_select the second.
      fake::Script("KLIBCFileSetKeyValue", -1, fake::kSettingsFile,
                   std::string(c.failingWrite) == "ddns_update" ? 1 : 2);
    }
    EXPECT_EQ(DDNSHandler::setDefaultDDNS(), c.result);
    EXPECT_EQ(fake::Value(fake::kSettingsFile, "ddns_select"), std::string(c.select));
    // A null update is compared with nullopt, the key being absent, which differs from a written
    // "no".
    EXPECT_EQ(fake::Value(fake::kSettingsFile, "ddns_update"),
              c.update ? std::optional<std::string>(c.update) : std::nullopt);
    EXPECT_EQ(fake::Messages(), c.messages);
    // ddns_update is written first, ddns_select only after it.
    Strings writes = fake::Entries("KLIBCFileSetKeyValue(");
    // Fatal on failure, since the next check indexes writes[0]. A refused write is journaled too,
    // so the list is filled even when the first write fails.
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes[0].rfind("KLIBCFileSetKeyValue(/etc/zentinfo.conf, ddns_update, ", 0), 0u);
    EXPECT_EQ(fake::Count("ZENTDDNSConfigEnumFree()"), 1);
    // The enumeration must be paired with ConfigEnumFree, not with this other release call, and no
    // list node may stay alive, after refused writes as well.
    EXPECT_EQ(fake::Count("ZENTDDNSEnumSectionFree()"), 0);
    EXPECT_EQ(fake::W().liveListNodes, 0);
  }
}

TEST_F(DefaultRecordTest, TheWalkStopsAtAnEnabledZentrova) {
  StoreRecords({"A:true", "Zentrova:true", "B:true"});
  EXPECT_TRUE(DDNSHandler::setDefaultDDNS());
  EXPECT_EQ(fake::Entries("ZENTDDNSConfigGet("),
            (Strings{"ZENTDDNSConfigGet(A)", "ZENTDDNSConfigGet(Zentrova)"}));
  // The list is released after the settings are written.
  EXPECT_GT(fake::Find("ZENTDDNSConfigEnumFree()"),
            fake::Find("KLIBCFileSetKeyValue(/etc/zentinfo.conf, ddns_select, Zentrova)"));
}

TEST_F(DefaultRecordTest, FailedEnumerationWritesNothingAndStillReleasesTheList) {
  StoreRecords({"A:true"});
  fake::Script("ZENTDDNSEnumSection", -5);
  EXPECT_FALSE(DDNSHandler::setDefaultDDNS());
  // Comparing the whole journal also shows what is absent: after a total of -5 no record is read
  // and no setting is written.
  EXPECT_EQ(fake::W().journal, (Strings{"ZENTDDNSEnumSection(/etc/ddns.conf)",
                                        "syslog(3, Failed to enum DDNS Info: total = -5)",
                                        "ZENTDDNSConfigEnumFree()"}));
  EXPECT_EQ(Formats(), Strings{"%s:%d Failed to enum DDNS Info: total = %d"});
}

}  // namespace
