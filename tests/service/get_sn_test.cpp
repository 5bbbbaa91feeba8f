/*
 * Checks which serial number getSN puts into the caller's buffer and how it judges it. The custom
 * serial is read first, and the regular one is asked for only if that read fails or gives an empty
 * text. The first byte then decides between 1 and 0, and a failure leaves one log line.
 */
#include <cstring>
#include <string>
#include <vector>

#include "ddns_handler.h"
#include "expect_log.h"
#include "fake_platform.h"

namespace {

class GetSNTest : public fake::Test {};

TEST_F(GetSNTest, PicksTheCustomSerialFirstAndJudgesTheFirstByte) {
  struct Case {
    const char* name;
    const char* custom;
    bool customFails;
    const char* serial;
    bool serialFails;
    int result;
    const char* buffer;   // what the buffer holds afterwards
    bool askedRegular;    // KLIBGetSerialNumber was called
    const char* message;  // the one diagnostic line, or null
  };
  // Rejected text stays in the buffer, as with "-123", so callers must go by the result. An empty
  // serial that was read is "incorrect", while a failed read is "Failed to get". The non-ASCII
  // text is split before its 1 because a hex escape would swallow that digit.
  constexpr Case kCases[] = {
      {"custom set wins", "C0FFEE", false, "1234", false, 1, "C0FFEE", false, nullptr},
      {"empty custom falls back", "", false, "1234", false, 1, "1234", true, nullptr},
      {"failed custom falls back", "C0FFEE", true, "abc", false, 1, "abc", true, nullptr},
      {"only the first byte is judged", "z-!?", false, "", false, 1, "z-!?", false, nullptr},
      {"dash", "-123", false, "1234", false, 0, "-123", false, "Got incorrect SN"},
      {"blank", " 123", false, "1234", false, 0, " 123", false, "Got incorrect SN"},
      {"not ASCII",
       "\xc3\x89"
       "1",
       false, "1234", false, 0,
       "\xc3\x89"
       "1",
       false, "Got incorrect SN"},
      {"both empty", "", false, "", false, 0, "", true, "Got incorrect SN"},
      {"regular fails", "", false, "1234", true, 0, "", true, "Failed to get SN"},
      {"both fail", "", true, "1234", true, 0, "", true, "Failed to get SN"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fake::Reset();
    fake::W().customSerial = c.custom;
    fake::W().serial = c.serial;
    // The serial stays set although the call fails, which shows that a failed read is not used.
    if (c.customFails) fake::Script("KLIBGetCustomSerialNumber", -1);
    if (c.serialFails) fake::Script("KLIBGetSerialNumber", -1);
    char buffer[36];
    // Rows in which nothing is delivered expect an empty text, which only holds if the buffer
    // starts zeroed.
    memset(buffer, 0, sizeof(buffer));

    EXPECT_EQ(DDNSHandler::getSN(buffer), c.result);
    EXPECT_STREQ(buffer, c.buffer);
    // The number is the size passed to each call: 31 for the custom serial, 36 for the regular
    // one. Comparing the list also fixes their order.
    std::vector<std::string> asked = {"KLIBGetCustomSerialNumber(31)"};
    if (c.askedRegular) asked.push_back("KLIBGetSerialNumber(36)");
    EXPECT_EQ(fake::Entries("KLIBGet"), asked);
    if (c.message == nullptr) {
      EXPECT_TRUE(fake::W().logs.empty());
    } else {
      fake::ExpectOneErrorLine(c.message);
    }
  }
}

// 40 characters are cut to 30 plus the terminator, although the caller's buffer has 36 bytes.
TEST_F(GetSNTest, CustomSerialIsReadIntoThirtyOneBytes) {
  fake::W().customSerial = std::string(40, 'A');
  char buffer[36];
  memset(buffer, 0, sizeof(buffer));
  EXPECT_EQ(DDNSHandler::getSN(buffer), 1);
  EXPECT_EQ(std::string(buffer), std::string(30, 'A'));
}

}  // namespace
