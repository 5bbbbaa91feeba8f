/*
 * Feeds JSON parameter sets through getRecordParam and compares the record it fills, a struct of
 * fixed-size char arrays. Most cases start from a full set, alter one parameter, and pass it with
 * a prepared record to Read. Parameters are laid over what the record already holds, and the
 * return value tells whether the result is complete. The starting content therefore matters:
 * zeroed to expose gaps, patterned to expose missing terminators, or stored to stand for an edit.
 */
#include <cstring>

#include "ddns_handler.h"
#include "fake_platform.h"

namespace {

// Yields a set that passes on its own, so a false result in a case comes from the one parameter
// that case alters.
Json::Value Complete() {
  Json::Value params(Json::objectValue);
  params["enable"] = true;
  params["provider"] = "A";
  params["hostname"] = "a.example.com";
  params["username"] = "user";
  params["passwd"] = "secret";
  params["heartbeat"] = false;
  params["net"] = "wan";
  params["ip"] = "1.2.3.4";
  return params;
}

// The record is input as well as output: texts already in it count towards completeness, so
// callers must initialise it first.
bool Read(const Json::Value& params, _tag_DDNS_INFO_& record) {
  ZENT::APIRequest request("ZENT.Core.DDNS.Record", "create", 1, params);
  return DDNSHandler::getRecordParam(&request, record);
}

TEST(RecordParamTest, CompletenessOfACleredRecord) {
  struct Case {
    const char* name;
    const char* drop;       // parameter left out, or null
    const char* emptyText;  // parameter sent as "", or null
    bool complete;
  };
  // Against a zeroed record, a missing and an empty parameter both leave the field empty and both
  // give false. The two ip rows fail only because ipv6 is absent as well; one of the two addresses
  // is enough.
  constexpr Case kCases[] = {
      {"all present", nullptr, nullptr, true},
      {"enable left out", "enable", nullptr, false},
      {"heartbeat left out", "heartbeat", nullptr, false},
      {"provider left out", "provider", nullptr, false},
      {"ip left out and no ipv6", "ip", nullptr, false},
      {"empty passwd", nullptr, "passwd", false},
      {"empty hostname", nullptr, "hostname", false},
      {"empty username", nullptr, "username", false},
      {"empty provider", nullptr, "provider", false},
      {"empty net", nullptr, "net", false},
      {"empty ip and no ipv6", nullptr, "ip", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Json::Value params = Complete();
    if (c.drop) params.removeMember(c.drop);
    if (c.emptyText) params[c.emptyText] = "";
    // Zeroed anew for each case, or a text from the previous round would fill the gap under test.
    _tag_DDNS_INFO_ record = {};
    EXPECT_EQ(Read(params, record), c.complete);
  }
}

// The two flags become different words: enable false is stored as "false", heartbeat true as
// "yes". An unknown parameter does not make the read fail.
TEST(RecordParamTest, WritesTheTextsOfTheTable) {
  Json::Value params = Complete();
  params["enable"] = false;
  params["heartbeat"] = true;
  // With ip gone, ipv6 alone has to make the record complete, and the ip field stays empty.
  params.removeMember("ip");
  params["ipv6"] = "2001:db8::1";
  params["unknown"] = "ignored";
  _tag_DDNS_INFO_ record = {};
  EXPECT_TRUE(Read(params, record));
  EXPECT_STREQ(record.enable, "false");
  EXPECT_STREQ(record.heartbeat, "yes");
  EXPECT_STREQ(record.id, "A");
  EXPECT_STREQ(record.ip, "");
  EXPECT_STREQ(record.ipv6, "2001:db8::1");
  EXPECT_STREQ(record.passwd, "secret");
}

TEST(RecordParamTest, CutsTextsToTheFieldSizeMinusOne) {
  struct Case {
    const char* param;
    size_t length;
    size_t kept;
  };
  // Every length exceeds what is kept, so each row forces a cut. The tightest is net: 16
  // characters sent, 15 kept, the last byte going to the terminator.
  constexpr Case kCases[] = {
      {"provider", 20, 15}, {"hostname", 200, 127}, {"username", 300, 256}, {"passwd", 200, 128},
      {"net", 16, 15},      {"ip", 20, 15},         {"ipv6", 50, 39},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.param);
    Json::Value params = Complete();
    params[c.param] = std::string(c.length, 'x');
    _tag_DDNS_INFO_ record;
    // A non-zero fill makes a missing terminator visible: the string built from the field would
    // run on into 0x55 bytes and differ from the expected run of x.
    memset(&record, 0x55, sizeof(record));
    Read(params, record);
    const char* base = reinterpret_cast<const char*>(&record);
    const char* field = nullptr;
    // The provider parameter lands in the id field; the others share their field's name. A name
    // without a match leaves the pointer null, which the assertion below catches before it is
    // read.
    if (strcmp(c.param, "provider") == 0) field = record.id;
    if (strcmp(c.param, "hostname") == 0) field = record.hostname;
    if (strcmp(c.param, "username") == 0) field = record.username;
    if (strcmp(c.param, "passwd") == 0) field = record.passwd;
    if (strcmp(c.param, "net") == 0) field = record.net;
    if (strcmp(c.param, "ip") == 0) field = record.ip;
    if (strcmp(c.param, "ipv6") == 0) field = record.ipv6;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::string(field), std::string(c.kept, 'x'));
    EXPECT_GE(field, base);
  }
}

// A single parameter is enough here, because the stored record supplies the rest.
TEST(RecordParamTest, OverlaysAStoredRecord) {
  _tag_DDNS_INFO_ stored = fake::MakeRecord("A");
  strcpy(stored.status, "Updated");
  _tag_DDNS_INFO_ record = stored;
  Json::Value params(Json::objectValue);
  params["hostname"] = "new.example.com";
  EXPECT_TRUE(Read(params, record));
  EXPECT_STREQ(record.hostname, "new.example.com");
  // Copies the whole array, not just the text, since memcmp also compares the bytes behind the
  // terminator. After that, a difference can only lie outside hostname.
  memcpy(stored.hostname, record.hostname, sizeof(stored.hostname));
  EXPECT_EQ(memcmp(&stored, &record, sizeof(record)), 0);
}

TEST(RecordParamTest, RefusesValuesJsoncppCannotReadAndChangesNothing) {
  struct Case {
    const char* name;
    const char* param;
    Json::Value value;
    bool complete;
  };
  // A text parameter has to be a JSON string, so 5 and null are refused. A flag also accepts what
  // jsoncpp converts to a boolean, here 1 and null, but not a text or an array.
  const Case kCases[] = {
      {"number for hostname", "hostname", Json::Value(5), false},
      {"null for passwd", "passwd", Json::Value(), false},
      {"object for ip", "ip", Json::Value(Json::objectValue), false},
      {"text for enable", "enable", Json::Value("true"), false},
      {"array for heartbeat", "heartbeat", Json::Value(Json::arrayValue), false},
      {"number for enable is converted", "enable", Json::Value(1), true},
      {"null for heartbeat is converted", "heartbeat", Json::Value(), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Json::Value params = Complete();
    // A valid change next to the bad value: if hostname were written before a later parameter is
    // refused, the comparison with the earlier copy would show it. The row for hostname overwrites
    // this value.
    params["hostname"] = "changed.example.com";
    params[c.param] = c.value;
    _tag_DDNS_INFO_ record = fake::MakeRecord("A");
    _tag_DDNS_INFO_ before = record;
    EXPECT_EQ(Read(params, record), c.complete);
    if (!c.complete) {
      EXPECT_EQ(memcmp(&before, &record, sizeof(record)), 0);
    }
  }
}

}  // namespace
