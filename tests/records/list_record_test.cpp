/*
 * Checks the list that DDNSHandler::listRecord builds from the stored records, the two status
 * files and the next update time. Each test fills the fake store, calls the handler once per state
 * and reads the JSON of its answer. The handler enumerates the ids, reads each record and leaves
 * out those it cannot read; a failed enumeration replaces the whole list with an error. The tests
 * also follow the enumerated list itself, which is released after the answer when there is one.
 */
#include <cstring>

#include "ddns_handler.h"
#include "expect_log.h"
#include "fake_platform.h"

namespace {

class ListRecordTest : public fake::Test {};

TEST_F(ListRecordTest, EmptyStoreListsNoRecordWithTheNextUpdateTime) {
  fake::W().nextUpdateTime = "2026-12-22 20:00";
  fake::Call call;
  DDNSHandler::listRecord(&call.request, &call.response);
  ASSERT_EQ(call.answers().size(), 1u);
  EXPECT_TRUE(call.answers()[0].success);
  EXPECT_EQ(call.answers()[0].data["next_update_time"], "2026-12-22 20:00");
  // Checked apart from the size, because a null value also has size 0.
  EXPECT_TRUE(call.answers()[0].data["records"].isArray());
  EXPECT_EQ(call.answers()[0].data["records"].size(), 0u);
  // An empty enumeration still counts as a list to release.
  EXPECT_EQ(fake::W().listsReleased, 1);
}

TEST_F(ListRecordTest, ListsEveryReadableRecordWithItsElevenKeysAndNoPassword) {
  fake::Store("A", fake::MakeRecord("A", "true", "yes"));
  fake::Store("B", fake::MakeRecord("B"));
  fake::Store("Zentrova", fake::MakeRecord("Zentrova", "false"));
  // Writes into the first stored record, which is A because it was stored first.
  strcpy(fake::W().store[0].second.ipv6, "2001:db8::1");
  fake::SetValue(fake::kStatusFile, "A", "Updated");
  fake::SetValue(fake::kLastUpdatedFile, "A", "2026-12-22 18:00");
  // B is still enumerated but cannot be read, so three stored records give two listed ones.
  fake::Script("ZENTDDNSConfigGet", -1, "B");

  fake::Call call;
  DDNSHandler::listRecord(&call.request, &call.response);

  ASSERT_EQ(call.answers().size(), 1u);
  const Json::Value& data = call.answers()[0].data;
  EXPECT_EQ(data["next_update_time"], "");
  ASSERT_EQ(data["records"].size(), 2u);
  const Json::Value& a = data["records"][0];
  // Member names come back sorted, hence the alphabetical order. Comparing the full list also
  // proves that no password key is present.
  EXPECT_EQ(a.getMemberNames(),
            (std::vector<std::string>{"enable", "heartbeat", "hostname", "id", "ip", "ipv6",
                                      "lastupdated", "net", "provider", "status", "username"}));
  EXPECT_EQ(a["id"], "A");
  EXPECT_EQ(a["provider"], "A");
  EXPECT_EQ(a["enable"], true);
  EXPECT_EQ(a["heartbeat"], true);
  EXPECT_EQ(a["hostname"], "A.example.com");
  EXPECT_EQ(a["username"], "user");
  EXPECT_EQ(a["net"], "wan");
  EXPECT_EQ(a["ip"], "1.2.3.4");
  EXPECT_EQ(a["ipv6"], "2001:db8::1");
  EXPECT_EQ(a["status"], "Updated");
  EXPECT_EQ(a["lastupdated"], "2026-12-22 18:00");
  // Zentrova moves up to index 1: the unreadable B leaves no gap or null entry.
  const Json::Value& z = data["records"][1];
  EXPECT_EQ(z["id"], "Zentrova");
  EXPECT_EQ(z["provider"], "Zentrova");
  EXPECT_EQ(z["enable"], false);
  // A record without a status entry gets an empty text, not a missing key.
  EXPECT_EQ(z["status"], "");
  // The answer is sent before the list is released.
  EXPECT_EQ(fake::Find("answer success", true) < fake::Find("ZENTDDNSEnumSectionFree()"), true);
  EXPECT_EQ(fake::W().liveListNodes, 0);
  // Skipping the unreadable B is not logged.
  EXPECT_TRUE(fake::W().logs.empty());
}

// Each flag has its own word, true for enable and yes for heartbeat, and the comparison is
// case-sensitive. The second row swaps the words, so both flags come out false.
TEST_F(ListRecordTest, BooleansAreTrueOnlyForTheExactTexts) {
  struct Case {
    const char* enable;
    const char* heartbeat;
    bool listedEnable;
    bool listedHeartbeat;
  };
  constexpr Case kCases[] = {
      {"true", "yes", true, true},   {"yes", "true", false, false}, {"TRUE", "YES", false, false},
      {"True", "Yes", false, false}, {"false", "no", false, false}, {"", "", false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.enable) + "/" + c.heartbeat);
    // Leaves one record per case, so index 0 is the one just stored.
    fake::Reset();
    fake::Store("A", fake::MakeRecord("A", c.enable, c.heartbeat));
    fake::Call call;
    DDNSHandler::listRecord(&call.request, &call.response);
    const Json::Value& record = call.answers()[0].data["records"][0];
    EXPECT_EQ(record["enable"].asBool(), c.listedEnable);
    EXPECT_EQ(record["heartbeat"].asBool(), c.listedHeartbeat);
  }
}

TEST_F(ListRecordTest, FailedEnumerationAnswers1401AndReleasesNothing) {
  // Set to show that the error answer carries just its text, without the next update time.
  fake::W().nextUpdateTime = "soon";
  fake::Script("ZENTDDNSEnumSection", -3);
  fake::Call call;
  DDNSHandler::listRecord(&call.request, &call.response);
  ASSERT_EQ(call.answers().size(), 1u);
  EXPECT_FALSE(call.answers()[0].success);
  EXPECT_EQ(call.answers()[0].code, 1401);
  EXPECT_EQ(call.answers()[0].data, "ERR_LIST_RECORD_FAILED");
  // In contrast to the empty store, a negative total leaves nothing to release.
  EXPECT_EQ(fake::W().listsReleased, 0);
  // Ends the test unless there is the one expected line, so that reading the first log entry below
  // is valid.
  ASSERT_NO_FATAL_FAILURE(fake::ExpectOneErrorLine("Failed to enum DDNS provider: total = -3"));
  EXPECT_EQ(fake::W().logs[0].format,
            std::string("%s:%d Failed to enum DDNS provider: total = %d"));
}

}  // namespace
