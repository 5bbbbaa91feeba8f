/*
 * Checks how DDNSHandler::update marks records in the status and last-updated files and then
 * either starts the daemon or asks the running one for updates. The handler first looks for an
 * update in progress, then whether ddnsd runs; the id parameter matters only when it does. The
 * fixture stores four records, and tests add the running daemon, the info file and scripted
 * results before the call. Marks reads both files back, while the journal shows which requests
 * were made and in what order.
 */
#include <string>
#include <vector>

#include "ddns_handler.h"
#include "fake_platform.h"
#include "manage_fixture.h"

namespace {

using manage_test::Answers;
using manage_test::Event;
using manage_test::Formats;

using Strings = std::vector<std::string>;

// A success carries no data, hence the null.
constexpr char kSuccess[] = "answer success null";
// Used for an id of the wrong kind and also when ZENTDDNSUpdate answers below zero; an answer of
// exactly 0 gives 1407 instead.
constexpr char kNoParam[] = "answer error 114 \"WEBAPI_ERR_NO_REQUIRED_PARAM\"";
constexpr char kFailed[] = "answer error 1407 \"ERR_UPDATE_FAILED\"";

// Enabled records A, C and D, disabled record B, in that order.
class UpdateTest : public fake::Test {
 protected:
  // B sits between enabled records, so a handler that stopped at the first disabled one would
  // leave C and D unmarked.
  void SetUp() override {
    fake::Test::SetUp();
    for (const char* id : {"A", "B", "C", "D"}) {
      fake::Store(id, fake::MakeRecord(id, std::string(id) == "B" ? "false" : "true"));
    }
  }
};

void Update(fake::Call& call) { DDNSHandler::update(&call.request, &call.response); }

// Keeps the given order, because the requests are expected in the order of the ids sent.
Json::Value Ids(const Strings& ids) {
  Json::Value array(Json::arrayValue);
  for (const std::string& id : ids) array.append(id);
  return array;
}

// "id=mark" for every status-file entry, which must be the same in both files.
Strings Marks() {
  // Returns the marks as one comparable list and checks along the way that the last-updated file
  // holds the same mark for each id.
  Strings marks;
  auto status = fake::W().files.find(fake::kStatusFile);
  // No status file means nothing was marked; the empty list lets such cases compare with {}.
  if (status == fake::W().files.end()) return marks;
  for (const auto& entry : status->second) {
    marks.push_back(entry.first + "=" + entry.second);
    EXPECT_EQ(fake::Value(fake::kLastUpdatedFile, entry.first), entry.second) << entry.first;
  }
  return marks;
}

// Compares the whole journal, so the lookup and the answer are the only calls: no mark is written
// and the daemon is not looked at, although it runs.
TEST_F(UpdateTest, AnUpdateInProgressIsAnsweredProcessing) {
  fake::SetValue(fake::kInfoFile, "service_status_inprocess", "yes");
  fake::W().running.insert(fake::kDdnsd);
  fake::Call call;
  Update(call);
  EXPECT_EQ(fake::W().journal,
            (Strings{"KLIBCFileGetKeyValue(/tmp/ddns.info, service_status_inprocess)",
                     "answer success \"Processing\""}));
}

// A stopped daemon gets no requests for single records. All records are marked, and one start
// covers the enabled ones; with none enabled there is no start, yet the answer is still success.
TEST_F(UpdateTest, DaemonNotRunningMarksEverythingAndStartsOnlyForAnEnabledRecord) {
  struct Case {
    const char* name;
    bool anyEnabled;
    bool withId;  // an "id" that would be refused is sent, and ignored
  };
  constexpr Case kCases[] = {
      {"enabled records", true, false},
      {"enabled records, id ignored", true, true},
      {"no enabled record", false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (!c.anyEnabled) {
      // Drops the four records of SetUp, since this case needs a store without an enabled one.
      fake::Reset();
      for (const char* id : {"A", "B"}) fake::Store(id, fake::MakeRecord(id, "false"));
    }
    Json::Value params(Json::objectValue);
    // Turns the missing member into the array [5]. With a running daemon an array holding a number
    // is answered with 114; here it must change nothing.
    if (c.withId) params["id"].append(5);
    fake::Call call(params);
    Update(call);

    EXPECT_EQ(Answers(), Strings{kSuccess});
    EXPECT_EQ(Marks(), c.anyEnabled ? (Strings{"A=loading", "B=disabled", "C=loading", "D=loading"})
                                    : (Strings{"A=disabled", "B=disabled"}));
    EXPECT_EQ(fake::Count("ZENTDDNSDaemonAction(3)"), c.anyEnabled ? 1 : 0);
    EXPECT_EQ(fake::Count("ZENTDDNSUpdate(", true), 0);
    // The info file is absent: logged, and taken as no update in progress.
    EXPECT_EQ(fake::Messages(),
              Strings{"Failed to get service_status_inprocess of /etc/zentinfo.conf"});
    if (c.anyEnabled) {
      // The daemon is started before the answer goes out, not after it.
      EXPECT_LT(fake::Find("ZENTDDNSDaemonAction(3)"), fake::Find(kSuccess));
    }
  }
}

TEST_F(UpdateTest, RunningDaemonIsAskedForTheNamedRecords) {
  struct Case {
    const char* name;
    bool withId;
    Json::Value id;
    const char* function;  // ZENTDDNSUpdate scripted, or null
    int result;
    // Which call the scripted result applies to: 2 lets the first request pass and refuses the
    // second.
    int nth;
    Strings marks;
    Strings updates;  // ZENTDDNSUpdate calls, in order
    const char* answer;
  };
  // Without an id the disabled record is marked too, as disabled rather than loading.
  const Strings kAllMarked = {"A=loading", "B=disabled", "C=loading", "D=loading"};
  // ZENTDDNSUpdate gives 0 for a refusal and a negative value for an error, which lead to
  // different answers. A single id and an array differ: B alone is marked but not asked for and
  // fails, while B inside an array is asked for like the others. With A, C and D and the second
  // request refused, D is already marked loading though it is never asked for, because marking is
  // finished before the requests begin.
  const Case kCases[] = {
      {"no id: one request for ALL",
       false,
       Json::Value(),
       nullptr,
       0,
       0,
       kAllMarked,
       {"ALL"},
       kSuccess},
      {"no id, ALL refused", false, Json::Value(), "ALL", 0, 0, kAllMarked, {"ALL"}, kFailed},
      {"one enabled record", true, "C", nullptr, 0, 0, {"C=loading"}, {"C"}, kSuccess},
      {"one record refused", true, "C", "C", 0, 0, {"C=loading"}, {"C"}, kFailed},
      {"one record, negative answer", true, "C", "C", -1, 0, {"C=loading"}, {"C"}, kNoParam},
      {"only a disabled record", true, "B", nullptr, 0, 0, {"B=disabled"}, {}, kFailed},
      {"a record that does not exist", true, "X", nullptr, 0, 0, {}, {}, kFailed},
      {"ALL as an id is just a name", true, "ALL", nullptr, 0, 0, {}, {}, kFailed},
      {"an array, all taken",
       true,
       Ids({"D", "A"}),
       nullptr,
       0,
       0,
       {"A=loading", "D=loading"},
       {"D", "A"},
       kSuccess},
      {"an array with a disabled record is still asked for it",
       true,
       Ids({"A", "B"}),
       nullptr,
       0,
       0,
       {"A=loading", "B=disabled"},
       {"A", "B"},
       kSuccess},
      {"an array stops at the first refusal",
       true,
       Ids({"A", "C", "D"}),
       "",
       0,
       2,
       {"A=loading", "C=loading", "D=loading"},
       {"A", "C"},
       kFailed},
      {"an array whose last answer is negative",
       true,
       Ids({"A", "C"}),
       "C",
       -1,
       0,
       {"A=loading", "C=loading"},
       {"A", "C"},
       kNoParam},
      {"an empty array", true, Json::Value(Json::arrayValue), nullptr, 0, 0, {}, {}, kFailed},
      {"a number", true, Json::Value(3), nullptr, 0, 0, {}, {}, kFailed},
      {"an object", true, Json::Value(Json::objectValue), nullptr, 0, 0, {}, {}, kFailed},
      {"an array holding a number",
       true,
       [] {
         // The valid A comes first on purpose: it is neither marked nor asked for, so the whole
         // array is checked before anything is done.
         Json::Value ids = Ids({"A"});
         ids.append(1);
         return ids;
       }(),
       nullptr,
       0,
       0,
       {},
       {},
       kNoParam},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fake::W().running.insert(fake::kDdnsd);
    // A value other than yes lets the update go ahead.
    fake::SetValue(fake::kInfoFile, "service_status_inprocess", "no");
    if (c.function) fake::Script("ZENTDDNSUpdate", c.result, c.function, c.nth);
    Json::Value params(Json::objectValue);
    // Left out entirely when withId is false, so that a missing id is tested rather than a null
    // one.
    if (c.withId) params["id"] = c.id;
    fake::Call call(params);
    Update(call);

    EXPECT_EQ(Answers(), Strings{c.answer});
    EXPECT_EQ(Marks(), c.marks);
    Strings updates;
    for (const std::string& id : c.updates) updates.push_back("ZENTDDNSUpdate(" + id + ")");
    EXPECT_EQ(fake::Entries("ZENTDDNSUpdate("), updates);
    EXPECT_EQ(fake::Count("ZENTDDNSDaemonAction(", true), 0);
    // Lists obtained from the store must have been released, on the failing paths as well.
    EXPECT_EQ(fake::W().liveListNodes, 0);
    if (!updates.empty()) {
      // Marks come before the first request. The daemon reports its outcome in the same file, so a
      // later loading could hide it.
      EXPECT_LT(fake::Find("KLIBCFileSetKeyValue(", true), fake::Find(updates[0]));
    }
  }
}

// Here the missing id is decisive: with nothing enabled the handler skips the request for ALL and
// answers success, while naming the disabled B would give 1407.
TEST_F(UpdateTest, NoEnabledRecordAsksNothingAndSucceeds) {
  fake::Reset();
  fake::Store("B", fake::MakeRecord("B", "false"));
  // Must come after Reset, which clears the running set.
  fake::W().running.insert(fake::kDdnsd);
  fake::Call call;
  Update(call);
  EXPECT_EQ(Answers(), Strings{kSuccess});
  EXPECT_EQ(fake::Count("ZENTDDNSUpdate(", true), 0);
  EXPECT_EQ(Marks(), Strings{"B=disabled"});
}

// Runs the handler twice and compares the log at the end, so the expected lines are those of both
// calls in order.
TEST_F(UpdateTest, LoggedFailuresOfTheMarking) {
  fake::W().running.insert(fake::kDdnsd);

  // The store cannot be enumerated: nothing marked, nothing asked, success.
  fake::Script("ZENTDDNSEnumSection", -4);
  fake::Call all;
  Update(all);
  EXPECT_EQ(Answers(), Strings{kSuccess});
  // The list is released even though the enumeration returned a negative total.
  EXPECT_EQ(fake::Count("ZENTDDNSEnumSectionFree()"), 1);

  // An id without record is logged with its id.
  Json::Value params(Json::objectValue);
  // The scripted enumeration failure adds no second line: with an id the record is read directly.
  params["id"] = "X";
  fake::Call missing(params);
  Update(missing);

  EXPECT_EQ(fake::Messages(),
            (Strings{"Failed to get service_status_inprocess of /etc/zentinfo.conf",
                     "Failed to enum DDNS Info: total = -4",
                     "Failed to get service_status_inprocess of /etc/zentinfo.conf",
                     "Get ddns info[X] failed\n"}));
  // The raw formats show which values are filled in; the one for a missing record ends with a line
  // break, which its message keeps.
  EXPECT_EQ(Formats(),
            (Strings{"%s:%d Failed to get service_status_inprocess of /etc/zentinfo.conf",
                     "%s:%d Failed to enum DDNS Info: total = %d",
                     "%s:%d Failed to get service_status_inprocess of /etc/zentinfo.conf",
                     "%s:%d Get ddns info[%s] failed\n"}));
}

}  // namespace
