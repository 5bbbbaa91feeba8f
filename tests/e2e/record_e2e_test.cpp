// Records through the whole stack: zent-webapi loads the installed module, which
// works on the real record store, settings and system log of the sandbox.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "webapi_call.h"

namespace e2e {
namespace {

// The kind of call made through this name is always a fresh run of the host, so one call's changes
// reach the next only through files.
constexpr char kRecordAPI[] = "ZENT.Core.DDNS.Record";
constexpr char kStore[] = "/etc/ddns.conf";
constexpr char kSettings[] = "/etc/zentinfo.conf";
constexpr char kSystemLog[] = "/var/log/zent-system.log";
constexpr char kPassword[] = "Pa55-word_e2e!";

// The passwd here must stay equal to kPassword. The password test creates this record and then
// searches for kPassword, a search that would prove nothing if the two drifted apart.
constexpr char kDynDNSRecord[] =
    R"({"enable":true,"provider":"DynDNS","hostname":"nas.example.org","username":"alice",)"
    R"("passwd":"Pa55-word_e2e!","heartbeat":false,"net":"DHCP","ip":"192.0.2.10","ipv6":""})";
// Uses another provider than kDynDNSRecord, and the provider's name becomes the record's id, so
// both records can be in the store at once.
constexpr char kNoIPRecord[] =
    R"({"enable":false,"provider":"No-IP","hostname":"box.example.net","username":"bob",)"
    R"("passwd":"other-secret","heartbeat":false,"net":"DHCP","ip":"","ipv6":"2001:db8::5"})";

// SetUp removes the store alone. The settings and the system log keep what earlier tests wrote to
// them.
class RecordEndToEndTest : public ::testing::Test {
 protected:
  // Every test starts from an empty store.
  void SetUp() override { unlink(kStore); }

  // The answered records, in their order; fails the test on an error answer.
  Json::Value ListRecords() {
    // The result is const, so [] on a missing member gives null instead of adding it. After a
    // failed call the checks below report the failure and the caller still gets a null value,
    // whose size is 0.
    const CallResult list = Call(kRecordAPI, "list");
    EXPECT_EQ(0, list.exit_status) << list.output;
    EXPECT_TRUE(list.answer["success"].asBool()) << list.output;
    return list.answer["data"]["records"];
  }

  // Joins the ids with commas in the order of the answer, so two records give "DynDNS,No-IP" and
  // an empty or null value gives "". Comparing the result therefore checks the order of the
  // records too.
  static std::string Ids(const Json::Value& records) {
    std::string ids;
    for (const Json::Value& r : records) ids += (ids.empty() ? "" : ",") + r["id"].asString();
    return ids;
  }

  // Compares data as a whole, so an unexpected extra member fails as well. Passing Json::Value()
  // demands that data is null or absent, since a missing member reads as null.
  static void ExpectSuccess(const CallResult& call, const Json::Value& data) {
    EXPECT_EQ(0, call.exit_status) << call.output;
    EXPECT_TRUE(call.answer["success"].asBool()) << call.output;
    EXPECT_EQ(data, call.answer["data"]) << call.output;
  }
};

// Builds what create and set answer with: IdData("No-IP") is {"id":"No-IP"}.
Json::Value IdData(const char* id) {
  Json::Value data(Json::objectValue);
  data["id"] = id;
  return data;
}

TEST_F(RecordEndToEndTest, CreateListSetDelete) {
  const Json::Value empty = ListRecords();
  // Checked apart from the size because a null value also has size 0.
  EXPECT_TRUE(empty.isArray());
  EXPECT_EQ(0u, empty.size());

  ExpectSuccess(Call(kRecordAPI, "create", kDynDNSRecord), IdData("DynDNS"));
  Json::Value records = ListRecords();
  // Fatal, because indexing the non-const records below would add a null element if the list were
  // empty.
  ASSERT_EQ(1u, records.size());
  // Refers into records, so every check on r has to come before records is assigned again.
  const Json::Value& r = records[0];
  EXPECT_EQ("DynDNS", r["id"].asString());
  EXPECT_EQ("DynDNS", r["provider"].asString());
  EXPECT_TRUE(r["enable"].asBool());
  EXPECT_EQ("nas.example.org", r["hostname"].asString());
  EXPECT_EQ("alice", r["username"].asString());
  EXPECT_FALSE(r["heartbeat"].asBool());
  EXPECT_EQ("DHCP", r["net"].asString());
  EXPECT_EQ("192.0.2.10", r["ip"].asString());
  EXPECT_FALSE(r.isMember("passwd"));
  // The enabled record became the default one and switched the update service on.
  const std::string settings = ReadFile(kSettings);
  // The quotes are part of the search text, so the whole value must match and not just its
  // beginning.
  EXPECT_NE(std::string::npos, settings.find("ddns_update=\"yes\"")) << settings;
  EXPECT_NE(std::string::npos, settings.find("ddns_select=\"DynDNS\"")) << settings;

  // Sends only the hostname. The checks after it show that fields left out of a set keep their
  // values, here the username and the address.
  ExpectSuccess(Call(kRecordAPI, "set", R"({"id":"DynDNS","hostname":"nas2.example.org"})"),
                IdData("DynDNS"));
  records = ListRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("nas2.example.org", records[0]["hostname"].asString());
  EXPECT_EQ("alice", records[0]["username"].asString());
  EXPECT_EQ("192.0.2.10", records[0]["ip"].asString());

  ExpectSuccess(Call(kRecordAPI, "delete", R"({"id":"DynDNS"})"), Json::Value());
  EXPECT_EQ(0u, ListRecords().size());
  // With its last record gone, the update service has to be switched off again.
  EXPECT_NE(std::string::npos, ReadFile(kSettings).find("ddns_update=\"no\""));
  // Both changes reached the system log, naming the record.
  const std::string log = ReadFile(kSystemLog);
  EXPECT_NE(std::string::npos, log.find("DynDNS")) << log;
}

TEST_F(RecordEndToEndTest, SetMovesARecordToAnotherProvider) {
  ExpectSuccess(Call(kRecordAPI, "create", kDynDNSRecord), IdData("DynDNS"));
  // The id follows the provider, so this set renames the record. The answer carries the new id,
  // and the list must hold one record rather than an old and a new one.
  ExpectSuccess(Call(kRecordAPI, "set", R"({"id":"DynDNS","provider":"No-IP"})"), IdData("No-IP"));
  const Json::Value records = ListRecords();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("No-IP", records[0]["id"].asString());
  EXPECT_EQ("nas.example.org", records[0]["hostname"].asString());
  EXPECT_EQ("alice", records[0]["username"].asString());
}

TEST_F(RecordEndToEndTest, DeletesOneSomeOrAll) {
  struct Step {
    const char* name;
    const char* params;  // of the delete
    const char* left;    // ids listed afterwards
  };
  // An empty list deletes nothing, while leaving out the id deletes everything; the two must not
  // be confused. Deleting an absent record still counts as success. The empty params of the last
  // step make Call leave the argument out altogether.
  static const Step kSteps[] = {
      {"one by text", R"({"id":"No-IP"})", "DynDNS"},
      {"a list", R"({"id":["DynDNS","No-IP"]})", ""},
      {"an empty list", R"({"id":[]})", "DynDNS,No-IP"},
      {"an absent record", R"({"id":"Dynu"})", "DynDNS,No-IP"},
      {"all without an id", "", ""},
  };
  // Each step starts from the two records DynDNS and No-IP.
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.name);
    // SetUp runs once for the test and not for each step. Without this, the DynDNS record left by
    // the first step would still be there when the second one creates its own.
    unlink(kStore);
    ExpectSuccess(Call(kRecordAPI, "create", kDynDNSRecord), IdData("DynDNS"));
    ExpectSuccess(Call(kRecordAPI, "create", kNoIPRecord), IdData("No-IP"));
    ExpectSuccess(Call(kRecordAPI, "delete", s.params), Json::Value());
    EXPECT_EQ(s.left, Ids(ListRecords()));
  }
}

TEST_F(RecordEndToEndTest, ErrorsAnswerNonZeroAndChangeNothing) {
  struct Case {
    const char* name;
    const char* api;
    const char* method;
    const char* params;
    int code;
  };
  // The create cases name Dynu, which is not in the store, so a create that went through by
  // mistake would add a record and show up in the comparison of the store.
  static const Case kCases[] = {
      {"set of an absent record", kRecordAPI, "set", R"({"id":"Dynu","hostname":"x"})", 1405},
      {"set without id", kRecordAPI, "set", R"({"hostname":"x"})", 114},
      {"create without password", kRecordAPI, "create",
       R"({"enable":true,"provider":"Dynu","hostname":"h","username":"u","heartbeat":false,)"
       R"("net":"DHCP","ip":"192.0.2.1"})",
       114},
      {"create with a number for hostname", kRecordAPI, "create",
       R"({"enable":true,"provider":"Dynu","hostname":5,"username":"u","passwd":"p",)"
       R"("heartbeat":false,"net":"DHCP","ip":"192.0.2.1"})",
       114},
      {"delete with a number", kRecordAPI, "delete", R"({"id":7})", 114},
      {"unknown method", kRecordAPI, "rename", "{}", 112},
      {"parameters that are no JSON", kRecordAPI, "list", "{id:", 110},
  };
  ExpectSuccess(Call(kRecordAPI, "create", kDynDNSRecord), IdData("DynDNS"));
  // Taken with one record present, so that a lost or altered record is noticed as well as an added
  // one.
  const std::string store = ReadFile(kStore);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CallResult call = Call(c.api, c.method, c.params);
    // Exactly 1 is expected: -1 would mean that the host could not be run or died of a signal.
    EXPECT_EQ(1, call.exit_status) << call.output;
    EXPECT_FALSE(call.answer["success"].asBool()) << call.output;
    EXPECT_EQ(c.code, call.answer["error"]["code"].asInt()) << call.output;
    EXPECT_EQ(store, ReadFile(kStore));
  }
}

TEST_F(RecordEndToEndTest, PasswordIsNeverShownNorStoredInTheClear) {
  ExpectSuccess(Call(kRecordAPI, "create", kDynDNSRecord), IdData("DynDNS"));
  ExpectSuccess(Call(kRecordAPI, "set", R"({"id":"DynDNS","passwd":"Changed-Pa55"})"),
                IdData("DynDNS"));
  const CallResult list = Call(kRecordAPI, "list");
  // Looks for the replaced password as well as the current one, and in the raw output rather than
  // in parsed fields, so a leak under any member name is found.
  for (const char* secret : {kPassword, "Changed-Pa55"}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(std::string::npos, list.output.find(secret));
    EXPECT_EQ(std::string::npos, ReadFile(kStore).find(secret));
    EXPECT_EQ(std::string::npos, ReadFile(kSystemLog).find(secret));
  }
  struct stat st;
  ASSERT_EQ(0, stat(kStore, &st));
  // The mask drops the file type from st_mode and keeps the permission bits with setuid, setgid
  // and sticky. 0600 leaves reading and writing to the owner alone.
  EXPECT_EQ(0600u, st.st_mode & 07777);
}

TEST(ProviderEndToEndTest, ListsTheProviderFile) {
  const CallResult call = Call("ZENT.Core.DDNS.Provider", "list");
  ASSERT_EQ(0, call.exit_status) << call.output;
  // Stays false both when Zentrova is not listed and when it is listed as not registrable, so the
  // one check at the end covers both.
  bool zentrova = false;
  for (const Json::Value& p : call.answer["data"]["providers"]) {
    if (p["id"].asString() == "Zentrova") zentrova = p["registrable"].asBool();
  }
  EXPECT_TRUE(zentrova) << call.output;
}

}  // namespace
}  // namespace e2e
