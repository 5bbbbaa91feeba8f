/*
 * Runs the polling wait of getRecordStatus on a virtual clock, so a minute of waiting costs no
 * real time. The status file is filled first, timed writes change it while the code sleeps, and
 * the call returns true as soon as the value read differs from the one passed in. Clock, journal
 * and log lines then show how many rounds it took.
 */
#include "ddns_handler.h"
#include "fake_platform.h"

namespace {

class RecordStatusTest : public fake::Test {};

TEST_F(RecordStatusTest, WaitsOnTheVirtualClock) {
  struct Case {
    const char* name;
    bool entry;             // an entry exists from the start, holding "loading"
    unsigned int changeAt;  // virtual second at which it turns "Updated"; 0: never
    bool result;
    unsigned int endsAt;  // virtual seconds slept when the wait returns
    int reads;
    int failedReads;
  };
  // Each round sleeps 2 s and then reads. A change at 11 s is missed by the read at 10 s and seen
  // at 12 s, the 6th read. The 31st read, at 62 s, is the last.
  constexpr Case kCases[] = {
      {"change after 10 s is seen at the 6th read", true, 11, true, 12, 6, 0},
      {"change after 59 s is seen at the 30th read", true, 59, true, 60, 30, 0},
      {"change at 62 s is seen at the last read", true, 62, true, 62, 31, 0},
      {"stays loading: 31 reads, 62 s", true, 0, false, 62, 31, 0},
      {"no entry: 31 failed reads", false, 0, false, 62, 31, 31},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    // Another key is present in every case, so the row without an entry tests a missing key in an
    // existing file.
    fake::SetValue(fake::kStatusFile, "Other", "x");
    if (c.entry) fake::SetValue(fake::kStatusFile, "A", "loading");
    if (c.changeAt != 0)
      fake::W().timedWrites.push_back({c.changeAt, fake::kStatusFile, "A", "Updated"});
    char status[64] = {};
    EXPECT_EQ(DDNSHandler::getRecordStatus("A", status, 64, "loading"), c.result);
    EXPECT_EQ(fake::W().now, c.endsAt);
    EXPECT_EQ(fake::Count("KLIBCFileGetKeyValue(/tmp/ddns.status, A)"), c.reads);
    EXPECT_EQ(fake::Count("sleep(2)"), c.reads);
    if (c.result) {
      EXPECT_STREQ(status, "Updated");
    }
    int failed = 0;
    for (const fake::LogLine& line : fake::W().logs) {
      // The format keeps its leading %s:%d, while the message is held without that part.
      EXPECT_EQ(line.format, std::string("%s:%d get [%s] status from [%s] failed"));
      EXPECT_EQ(line.message, "get [A] status from [/tmp/ddns.status] failed");
      ++failed;
    }
    EXPECT_EQ(failed, c.failedReads);
  }
}

// 70 characters into 64 bytes leave 63 and the terminator. The cut text still differs from
// "loading", so the wait ends with true.
TEST_F(RecordStatusTest, AStatusLongerThanTheBufferIsCut) {
  fake::SetValue(fake::kStatusFile, "A", std::string(70, 'x'));
  char status[64] = {};
  EXPECT_TRUE(DDNSHandler::getRecordStatus("A", status, 64, "loading"));
  EXPECT_EQ(std::string(status), std::string(63, 'x'));
}

}  // namespace
