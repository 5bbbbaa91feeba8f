// What the module relies on from the platform: results, orders and what each call
// leaves behind. Built twice: against the recording fake and, inside the sandbox,
// against the real appliance libraries. Both must pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "contract_world.h"
#include "ddns_types.h"
#include "klib.h"
#include "zentddns.h"

namespace {

constexpr char kStore[] = "/etc/ddns.conf";
constexpr char kProviders[] = "/etc.defaults/ddns_provider.conf";
constexpr char kStatus[] = "/tmp/ddns.status";
constexpr char kLastUpdated[] = "/tmp/ddns.lastupdated";
constexpr char kSettings[] = "/etc/zentinfo.conf";
constexpr char kDdnsd[] = "/usr/zent/sbin/ddnsd";
// The value stands between double quotes on a line of its own, so a double quote or a line feed
// inside a value would end it early. KeyValueRefusesWhatWouldBreakALine holds the library to
// refusing both.
constexpr char kFormat[] = "%s=\"%s\"\n";
constexpr char kEmptyStore[] = "/bin/echo > /etc/ddns.conf";
constexpr int kStop = 1, kStart = 3, kHangUp = 4;

// Builds a complete record for the tests to store. The struct is zeroed first, so status,
// lastupdated and the bytes behind each text are zero. snprintf cuts a text that is too long for
// its field without reporting it. The id field is set here and is independent of the section name
// later given to ZENTDDNSConfigSet.
_tag_DDNS_INFO_ Record(const char* id, const char* hostname = "host.example.net",
                       const char* passwd = "secret") {
  _tag_DDNS_INFO_ r;
  memset(&r, 0, sizeof(r));
  snprintf(r.enable, sizeof(r.enable), "true");
  snprintf(r.id, sizeof(r.id), "%s", id);
  snprintf(r.hostname, sizeof(r.hostname), "%s", hostname);
  snprintf(r.username, sizeof(r.username), "user");
  snprintf(r.passwd, sizeof(r.passwd), "%s", passwd);
  snprintf(r.net, sizeof(r.net), "wan");
  snprintf(r.ip, sizeof(r.ip), "203.0.113.7");
  snprintf(r.heartbeat, sizeof(r.heartbeat), "no");
  snprintf(r.ipv6, sizeof(r.ipv6), "2001:db8::7");
  return r;
}

// Lists the section names of a file in list order, copying them before the list is released. A
// failed enumeration also yields an empty vector, so a test that must tell failure from an empty
// file passes count and checks it for 0.
std::vector<std::string> Sections(const char* path, int* count = nullptr) {
  _tag_DDNS_ENUM_* list = nullptr;
  int n = ZENTDDNSEnumSection(path, &list);
  if (count != nullptr) *count = n;
  std::vector<std::string> names;
  for (_tag_DDNS_ENUM_* node = list; node != nullptr; node = node->next) {
    // strnlen limits the read to the field, so a name that fills it without a terminator is still
    // copied correctly.
    names.emplace_back(node->name, strnlen(node->name, sizeof(node->name)));
  }
  ZENTDDNSEnumSectionFree(list);
  return names;
}

// Reads one key. The buffer starts zeroed, so a lookup that writes nothing comes back as empty
// text. An empty value looks the same, which is why tests that care about the difference also ask
// for result.
std::string Value(const char* path, const char* key, int* result = nullptr) {
  char buffer[128] = {0};
  int r = KLIBCFileGetKeyValue(path, key, buffer, sizeof(buffer), 0);
  if (result != nullptr) *result = r;
  return buffer;
}

class ContractTest : public ::testing::Test {
 protected:
  void SetUp() override { contract::FreshAppliance(); }
  // Runs even when an ASSERT has ended the test early, so a started daemon does not live on into
  // the next test. The result is ignored because a test may have removed the daemon, and then the
  // stop returns 0.
  void TearDown() override { ZENTDDNSDaemonAction(kStop); }
};

// ---- record store

TEST_F(ContractTest, FreshStoreIsEmpty) {
  // Starts at a value no expectation uses, so the 0 below can only come from the call.
  int count = -9;
  EXPECT_TRUE(Sections(kStore, &count).empty());
  EXPECT_EQ(count, 0);
  _tag_DDNS_INFO_ info;
  memset(&info, 0, sizeof(info));
  EXPECT_EQ(ZENTDDNSConfigGet("DynDNS", &info), 0);
  EXPECT_EQ(ZENTDDNSConfigDel("DynDNS"), 0);  // deleting an absent section succeeds
}

TEST_F(ContractTest, SectionsKeepTheOrderTheyWereFirstStoredIn) {
  for (const char* id : {"DynDNS", "Zentrova", "No-IP"}) {
    _tag_DDNS_INFO_ r = Record(id);
    ASSERT_EQ(ZENTDDNSConfigSet(id, &r), 0) << id;
  }
  // Storing under an existing name must replace the record in place: DynDNS is written last here
  // and still has to be listed first.
  _tag_DDNS_INFO_ changed = Record("DynDNS", "other.example.net");
  ASSERT_EQ(ZENTDDNSConfigSet("DynDNS", &changed), 0);
  int count = 0;
  EXPECT_EQ(Sections(kStore, &count), (std::vector<std::string>{"DynDNS", "Zentrova", "No-IP"}));
  EXPECT_EQ(count, 3);

  _tag_DDNS_INFO_ read;
  memset(&read, 0, sizeof(read));
  ASSERT_EQ(ZENTDDNSConfigGet("DynDNS", &read), 1);
  EXPECT_STREQ(read.hostname, "other.example.net");

  ASSERT_EQ(ZENTDDNSConfigDel("Zentrova"), 0);
  EXPECT_EQ(Sections(kStore), (std::vector<std::string>{"DynDNS", "No-IP"}));
  // A section that was deleted and stored again counts as new. Zentrova moves from the middle to
  // the end, behind No-IP.
  _tag_DDNS_INFO_ again = Record("Zentrova");
  ASSERT_EQ(ZENTDDNSConfigSet("Zentrova", &again), 0);
  EXPECT_EQ(Sections(kStore), (std::vector<std::string>{"DynDNS", "No-IP", "Zentrova"}));
}

TEST_F(ContractTest, EveryTextOfARecordRoundTrips) {
  struct Case {
    const char* name;
    std::string hostname, username, passwd;
  };
  // Texts that collide with the syntax of a section file: quotes, backslashes, line breaks,
  // brackets, comment signs and outer blanks. The last case uses 127, 256 and 128 characters to
  // reach the upper end of the three fields.
  const Case kCases[] = {
      {"plain", "home.example.net", "me", "pw"},
      {"quotes and backslashes", "a\"b\\c\\\"", "\\x41\\n", "p\"w\\"},
      {"line breaks and tabs", "a\nb\r\nc\td", "\n", "\r\n\t"},
      {"format characters", "[Sec]=x", "# not a comment", "; nor this"},
      {"blanks", "  lead and trail  ", " ", "  "},
      {"other bytes", "\x01\x7f\xc3\xa9\xff", "\x1b[0m", "\x02pass\x7f"},
      {"longest fields", std::string(127, 'h'), std::string(256, 'u'), std::string(128, 'p')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the record of the case before, so leftovers of an earlier, longer text
    // would show up as well.
    _tag_DDNS_INFO_ r = Record("DynDNS", c.hostname.c_str(), c.passwd.c_str());
    snprintf(r.username, sizeof(r.username), "%s", c.username.c_str());
    ASSERT_EQ(ZENTDDNSConfigSet("DynDNS", &r), 0);
    _tag_DDNS_INFO_ read;
    memset(&read, 0, sizeof(read));
    ASSERT_EQ(ZENTDDNSConfigGet("DynDNS", &read), 1);
    // Compared with the text of the case and not with r, so a text cut while the record was being
    // filled fails too.
    EXPECT_EQ(std::string(read.hostname), c.hostname);
    EXPECT_EQ(std::string(read.username), c.username);
    EXPECT_EQ(std::string(read.passwd), c.passwd);
    EXPECT_STREQ(read.enable, "true");
    EXPECT_STREQ(read.id, "DynDNS");
    EXPECT_STREQ(read.net, "wan");
    EXPECT_STREQ(read.ip, "203.0.113.7");
    EXPECT_STREQ(read.heartbeat, "no");
    EXPECT_STREQ(read.ipv6, "2001:db8::7");
  }
}

TEST_F(ContractTest, NamesThatWouldBreakTheStoreAreRefused) {
  struct Case {
    const char* name;
    const char* section;
    bool stored;
  };
  // The length limit lies between 15 and 16 characters; 15 and a terminator make 16 bytes. Blanks
  // are refused at either end but accepted inside a name.
  constexpr Case kCases[] = {
      {"empty", "", false},
      {"16 characters", "abcdefghijklmnop", false},
      {"15 characters", "abcdefghijklmno", true},
      {"opening bracket", "a[b", false},
      {"closing bracket", "a]b", false},
      {"equals sign", "a=b", false},
      {"double quote", "a\"b", false},
      {"line feed", "a\nb", false},
      {"tab", "a\tb", false},
      {"delete character", "a\x7f", false},
      {"leading blank", " ab", false},
      {"trailing blank", "ab ", false},
      {"inner blank", "a b", true},
      {"trial section", "test_record", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty store, because the check below expects the section of this case and
    // no other.
    contract::FreshAppliance();
    // The record is the same valid one in each case, so the section name alone decides the
    // outcome.
    _tag_DDNS_INFO_ r = Record("DynDNS");
    int result = ZENTDDNSConfigSet(c.section, &r);
    if (c.stored) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(Sections(kStore), std::vector<std::string>{c.section});
    } else {
      EXPECT_NE(result, 0);
      // A refusal must also leave nothing behind, not even an empty section.
      EXPECT_TRUE(Sections(kStore).empty());
    }
  }
  _tag_DDNS_INFO_ r = Record("DynDNS");
  // Null arguments have to come back as an error result.
  EXPECT_NE(ZENTDDNSConfigSet(nullptr, &r), 0);
  EXPECT_NE(ZENTDDNSConfigSet("DynDNS", nullptr), 0);
}

TEST_F(ContractTest, AStoreEmptiedByTheShellIsEmptyAndStillWritable) {
  _tag_DDNS_INFO_ r = Record("DynDNS");
  ASSERT_EQ(ZENTDDNSConfigSet("DynDNS", &r), 0);
  // echo leaves a file holding a single line feed, not a file of length zero. The library must
  // read that blank line as no section at all.
  ASSERT_EQ(system(kEmptyStore), 0);
  int count = -9;
  EXPECT_TRUE(Sections(kStore, &count).empty());
  EXPECT_EQ(count, 0);
  _tag_DDNS_INFO_ read;
  memset(&read, 0, sizeof(read));
  EXPECT_EQ(ZENTDDNSConfigGet("DynDNS", &read), 0);
  EXPECT_EQ(ZENTDDNSConfigDel("DynDNS"), 0);
  // The record still carries the id DynDNS. The list shows No-IP because it is built from section
  // names and not from id fields.
  ASSERT_EQ(ZENTDDNSConfigSet("No-IP", &r), 0);
  EXPECT_EQ(Sections(kStore), std::vector<std::string>{"No-IP"});
}

TEST_F(ContractTest, StatusAndLastUpdateComeFromTheStatusFilesUnderTheIdField) {
  _tag_DDNS_INFO_ r = Record("DynDNS");
  // These two fields are filled on purpose: they must not reach the store, so the first read below
  // has to return them empty.
  snprintf(r.status, sizeof(r.status), "not stored");
  snprintf(r.lastupdated, sizeof(r.lastupdated), "not stored");
  ASSERT_EQ(ZENTDDNSConfigSet("DynDNS", &r), 0);
  ASSERT_EQ(ZENTDDNSConfigSet("test_record", &r), 0);  // a trial of the same record

  _tag_DDNS_INFO_ read;
  memset(&read, 0, sizeof(read));
  ASSERT_EQ(ZENTDDNSConfigGet("DynDNS", &read), 1);
  EXPECT_STREQ(read.status, "");
  EXPECT_STREQ(read.lastupdated, "");

  // Only the key DynDNS is written. Section test_record must show the same status because its
  // stored id is DynDNS; a lookup by section name would find nothing there.
  ASSERT_GE(KLIBCFileSetKeyValue(kStatus, "DynDNS", "good", kFormat), 0);
  ASSERT_GE(KLIBCFileSetKeyValue(kLastUpdated, "DynDNS", "2026-12-22 19:00:00", kFormat), 0);
  for (const char* section : {"DynDNS", "test_record"}) {
    SCOPED_TRACE(section);
    // Cleared in each round, so the texts read for the first section cannot satisfy the check of
    // the second.
    memset(&read, 0, sizeof(read));
    ASSERT_EQ(ZENTDDNSConfigGet(section, &read), 1);
    EXPECT_STREQ(read.status, "good");
    EXPECT_STREQ(read.lastupdated, "2026-12-22 19:00:00");
  }
}

// ---- key-value files

TEST_F(ContractTest, KeyValueWritesAndReads) {
  // The result has three outcomes that callers depend on: negative without a file, 0 when the file
  // lacks the key, positive when the key is found.
  int result = 0;
  Value("/tmp/absent.conf", "key", &result);
  EXPECT_LT(result, 0);  // no file

  ASSERT_GE(KLIBCFileSetKeyValue(kStatus, "Zentrova", "loading", kFormat), 0);
  EXPECT_EQ(Value(kStatus, "Zentrova", &result), "loading");
  EXPECT_GT(result, 0);
  ASSERT_GE(KLIBCFileSetKeyValue(kStatus, "Zentrova", "", kFormat), 0);
  EXPECT_EQ(Value(kStatus, "Zentrova", &result), "");
  EXPECT_GT(result, 0);  // found, even though empty
  Value(kStatus, "DynDNS", &result);
  EXPECT_EQ(result, 0);  // absent key

  ASSERT_GE(KLIBCFileSetKeyValue(kStatus, "DynDNS", "0123456789", kFormat), 0);
  // Five bytes hold four characters and the terminator, so "0123456789" is cut to "0123". The cut
  // still counts as found.
  char cut[5] = {0};
  EXPECT_GT(KLIBCFileGetKeyValue(kStatus, "DynDNS", cut, sizeof(cut), 0), 0);
  EXPECT_STREQ(cut, "0123");
}

TEST_F(ContractTest, KeyValueRefusesWhatWouldBreakALine) {
  struct Case {
    const char* name;
    const char* key;
    const char* value;
  };
  // The last case shows the danger. Put into kFormat unchecked, it would give the line key="a
  // followed by key2="x", a second well-formed entry made out of one value.
  constexpr Case kCases[] = {
      {"empty key", "", "v"},
      {"equals in key", "a=b", "v"},
      {"blank in key", "a b", "v"},
      {"quote in key", "a\"b", "v"},
      {"line feed in key", "a\nb", "v"},
      {"quote in value", "key", "a\"b"},
      {"line feed in value", "key", "a\nkey2=\"x"},
  };
  // An existing value makes a half-done write visible: it has to read "old" after each refusal.
  ASSERT_GE(KLIBCFileSetKeyValue(kStatus, "key", "old", kFormat), 0);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_LT(KLIBCFileSetKeyValue(kStatus, c.key, c.value, kFormat), 0);
    EXPECT_EQ(Value(kStatus, "key"), "old");
    int result = 0;
    // Looks for the entry that the line feed case would have smuggled in.
    Value(kStatus, "key2", &result);
    EXPECT_EQ(result, 0);
  }
}

TEST_F(ContractTest, ServiceSwitchIsTheSettingsKey) {
  struct Case {
    const char* name;
    const char* value;  // null: key absent
    int enabled;
  };
  // The absent case has to come first, since the loop does not reset and a key stays once a case
  // has written it. The match is exact: "YES" leaves the service off.
  constexpr Case kCases[] = {
      {"absent", nullptr, 0}, {"yes", "yes", 1}, {"no", "no", 0}, {"capitals", "YES", 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.value != nullptr) {
      ASSERT_GE(KLIBCFileSetKeyValue(kSettings, "ddns_update", c.value, kFormat), 0);
    }
    EXPECT_EQ(ZENTDDNSIsServiceEnable() != 0, c.enabled != 0);
  }
}

TEST_F(ContractTest, HeartbeatIsThatOfTheStoredZentrovaRecord) {
  EXPECT_EQ(ZENTDDNSIsHeartbeatEnable(), 0);
  // A heartbeat of another provider must not switch the answer on.
  _tag_DDNS_INFO_ other = Record("DynDNS");
  snprintf(other.heartbeat, sizeof(other.heartbeat), "yes");
  ASSERT_EQ(ZENTDDNSConfigSet("DynDNS", &other), 0);
  EXPECT_EQ(ZENTDDNSIsHeartbeatEnable(), 0);

  _tag_DDNS_INFO_ zentrova = Record("Zentrova");
  ASSERT_EQ(ZENTDDNSConfigSet("Zentrova", &zentrova), 0);
  EXPECT_EQ(ZENTDDNSIsHeartbeatEnable(), 0);
  // The same record is stored again with one field changed, so the answer must follow the stored
  // record, and deleting it must bring the answer back to 0.
  snprintf(zentrova.heartbeat, sizeof(zentrova.heartbeat), "yes");
  ASSERT_EQ(ZENTDDNSConfigSet("Zentrova", &zentrova), 0);
  EXPECT_NE(ZENTDDNSIsHeartbeatEnable(), 0);
  ASSERT_EQ(ZENTDDNSConfigDel("Zentrova"), 0);
  EXPECT_EQ(ZENTDDNSIsHeartbeatEnable(), 0);
}

// ---- provider file

TEST_F(ContractTest, ProviderEntriesAreReadByName) {
  // The two entries differ in each field, so values mixed up between them would be noticed.
  contract::SetProviders({
      {"DynDNS", "https://dyn.example/", "", false},
      {"Zentrova", "https://zentrova.example/", "https://ddns.zentrova.example/query", true},
  });
  EXPECT_EQ(Sections(kProviders), (std::vector<std::string>{"DynDNS", "Zentrova"}));

  _tag_DDNS_PROVIDER_CONF_ conf;
  memset(&conf, 0, sizeof(conf));
  ASSERT_EQ(ZENTDDNSProviderConfigGet("Zentrova", &conf), 1);
  EXPECT_STREQ(conf.URLQuery, "https://ddns.zentrova.example/query");
  EXPECT_STREQ(conf.website, "https://zentrova.example/");
  EXPECT_EQ(ZENTDDNSIsRegistrable("Zentrova"), 1);

  // Cleared so that the Zentrova texts cannot remain and pass for those of DynDNS.
  memset(&conf, 0, sizeof(conf));
  ASSERT_EQ(ZENTDDNSProviderConfigGet("DynDNS", &conf), 1);
  EXPECT_STREQ(conf.website, "https://dyn.example/");
  EXPECT_EQ(ZENTDDNSIsRegistrable("DynDNS"), 0);

  memset(&conf, 0, sizeof(conf));
  EXPECT_EQ(ZENTDDNSProviderConfigGet("Nobody", &conf), 0);
  EXPECT_EQ(ZENTDDNSIsRegistrable("Nobody"), 0);
}

// ---- the update daemon

TEST_F(ContractTest, DaemonStartsStopsAndHangsUp) {
  EXPECT_EQ(KLIBCBlProcessIsAlive(kDdnsd), 0);
  // Stopping or hanging up a daemon that is not running returns 1, the same as success. The result
  // 0 means the program is missing, as AMissingDaemonIsNoSuchService shows.
  EXPECT_EQ(ZENTDDNSDaemonAction(kStop), 1);    // not running: nothing to do
  EXPECT_EQ(ZENTDDNSDaemonAction(kHangUp), 1);  // not running: nothing to reload
  ASSERT_EQ(ZENTDDNSDaemonAction(kStart), 1);
  // Checked without any wait: callers may rely on start and stop having taken effect when they
  // return.
  EXPECT_EQ(KLIBCBlProcessIsAlive(kDdnsd), 1);  // running once the start returned
  EXPECT_EQ(ZENTDDNSDaemonAction(kStart), 1);   // already running
  EXPECT_EQ(ZENTDDNSDaemonAction(kHangUp), 1);
  // A hang-up must leave the process running.
  EXPECT_EQ(KLIBCBlProcessIsAlive(kDdnsd), 1);
  EXPECT_EQ(ZENTDDNSDaemonAction(kStop), 1);
  EXPECT_EQ(KLIBCBlProcessIsAlive(kDdnsd), 0);  // gone once the stop returned
}

TEST_F(ContractTest, AMissingDaemonIsNoSuchService) {
  contract::RemoveDaemon();
  // Even the stop returns 0 here, although with an installed but idle daemon it returns 1.
  for (int action : {kStop, kStart, kHangUp}) {
    SCOPED_TRACE(action);
    EXPECT_EQ(ZENTDDNSDaemonAction(action), 0);
  }
  EXPECT_EQ(KLIBCBlProcessIsAlive(kDdnsd), 0);
  EXPECT_EQ(ZENTDDNSUpdate("ALL"), 0);
}

TEST_F(ContractTest, UpdatesAreTakenOnlyByARunningDaemon) {
  // Without a daemon a well-formed name gives 0 while a malformed one gives a negative result, so
  // the name is judged whether or not a daemon runs.
  EXPECT_EQ(ZENTDDNSUpdate("ALL"), 0);
  EXPECT_LT(ZENTDDNSUpdate(""), 0);
  EXPECT_LT(ZENTDDNSUpdate("a=b"), 0);
  EXPECT_LT(ZENTDDNSUpdate("abcdefghijklmnop"), 0);

  ASSERT_EQ(ZENTDDNSDaemonAction(kStart), 1);
  EXPECT_EQ(ZENTDDNSUpdate("ALL"), 1);
  EXPECT_EQ(ZENTDDNSUpdate("test_record"), 1);
  EXPECT_EQ(ZENTDDNSUpdate("DynDNS"), 1);
  // Refused while the daemon is running, and missing from the list checked next. A request is one
  // line of text, so a line feed inside a name would split it.
  EXPECT_LT(ZENTDDNSUpdate("a\nb"), 0);
  EXPECT_EQ(contract::UpdatesTaken(), (std::vector<std::string>{"ALL", "test_record", "DynDNS"}));

  ASSERT_EQ(ZENTDDNSDaemonAction(kStop), 1);
  EXPECT_EQ(ZENTDDNSUpdate("ALL"), 0);
}

TEST_F(ContractTest, NextUpdateTimeIsWhatTheRunningDaemonPublished) {
  // The callers' buffer is 20 bytes and its size is not passed: bytes past it are a
  // canary.
  char buffer[24];
  memset(buffer, 0, sizeof(buffer));
  // With no daemon running there is no time to report, and the result is 0.
  EXPECT_EQ(ZENTDDNSExpiredTimeGet(buffer), 0);
  ASSERT_EQ(ZENTDDNSDaemonAction(kStart), 1);
  contract::PublishNextUpdate("2026-12-22 20:00:00");
  ASSERT_NE(ZENTDDNSExpiredTimeGet(buffer), 0);
  // The text has 19 characters and fills the 20 bytes exactly with its terminator.
  EXPECT_STREQ(buffer, "2026-12-22 20:00:00");

  contract::PublishNextUpdate("2026-12-22 20:00:00 and more");
  // Filled with a visible letter so that a missing terminator or a write past byte 20 is noticed.
  memset(buffer, 'C', sizeof(buffer));
  ASSERT_NE(ZENTDDNSExpiredTimeGet(buffer), 0);
  // Compares all 20 bytes, terminator included: the longer text must be cut after 19 characters.
  EXPECT_EQ(std::string(buffer, 20), std::string("2026-12-22 20:00:00") + '\0');
  EXPECT_EQ(std::string(buffer + 20, 4), "CCCC");
}

TEST_F(ContractTest, ExecRunsInstalledProgramsOnly) {
  // A program that does not exist must be reported by a negative result.
  EXPECT_LT(KLIBCExec("/usr/zent/sbin/no-such-program", "-U", nullptr, nullptr, nullptr), 0);
}

}  // namespace
