// Serial numbers, the cluster query and the interface list, read from the
// appliance's own settings files: runs only inside the appliance sandbox.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "klib.h"
#include "temp_folder.h"

namespace {

// Sets keys in the appliance's settings files and checks what the serial number, cluster and
// interface functions then read from them. Set stores each pair as key="value" on its own line
// through this format. Within a test the files build up from one step to the next, so the order of
// the writes and checks matters.
constexpr char kFormat[] = "%s=\"%s\"\n";
constexpr char kSettings[] = "/etc/zentinfo.conf";
constexpr char kFactory[] = "/etc.defaults/zentinfo.conf";
constexpr char kCluster[] = "/etc/ha.conf";

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so nothing under /etc is written
    // outside the sandbox.
    if (!klib_test::InApplianceSandbox()) GTEST_SKIP() << "runs only inside the sandbox";
  }
  void Set(const char* path, const char* key, const char* value) {
    // A failed ASSERT returns from this helper only; the calling test is marked failed but goes
    // on.
    ASSERT_EQ(KLIBCFileSetKeyValue(path, key, value, kFormat), 1) << path << " " << key;
  }
};

TEST_F(SettingsTest, SerialNumbers) {
  char buffer[36];
  // The fresh sandbox holds a factory serial and an empty custom one.
  memset(buffer, 'X', sizeof(buffer));
  // An empty custom serial is a valid answer, unlike an empty factory serial, which is refused
  // further down.
  EXPECT_EQ(KLIBGetCustomSerialNumber(buffer, 31), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(KLIBGetSerialNumber(buffer, 36), 0);
  EXPECT_GT(strlen(buffer), 0u);

  Set(kSettings, "custom_serial", "CUSTOM123");
  Set(kFactory, "serial", "FACTORY0123456789");
  EXPECT_EQ(KLIBGetCustomSerialNumber(buffer, 31), 0);
  EXPECT_STREQ(buffer, "CUSTOM123");
  // Size 8 leaves room for seven characters and the null, so FACTORY0123456789 is cut to FACTORY.
  EXPECT_EQ(KLIBGetSerialNumber(buffer, 8), 0);
  EXPECT_STREQ(buffer, "FACTORY") << "cut to size - 1";
  EXPECT_LT(KLIBGetSerialNumber(nullptr, 36), 0);
  EXPECT_LT(KLIBGetCustomSerialNumber(buffer, 0), 0);

  Set(kFactory, "serial", "");
  EXPECT_LT(KLIBGetSerialNumber(buffer, 36), 0) << "an empty factory serial is none";
  // The refusal must also clear the buffer, which still held text from earlier calls.
  EXPECT_STREQ(buffer, "");
  // Moves the file away to test a missing one. The check in between is an EXPECT, so a failure
  // there still reaches the rename that puts the file back.
  ASSERT_EQ(rename(kSettings, "/etc/zentinfo.conf.moved"), 0);
  EXPECT_LT(KLIBGetCustomSerialNumber(buffer, 31), 0);
  ASSERT_EQ(rename("/etc/zentinfo.conf.moved", kSettings), 0);
}

TEST_F(SettingsTest, ClusterAndItsInterfaces) {
  _tag_NET_INTERFACE_INFO_ entries[12];
  EXPECT_EQ(ZENTHAIsRunning(), 0);
  EXPECT_EQ(KLIBNetGetInterfaceInfo(entries, 12, 18), 0);

  const std::string long_name(30, 'n');
  Set(kCluster, "ha_interface_1_name", "eth0");
  Set(kCluster, "ha_interface_1_address", "192.0.2.10");
  Set(kCluster, "ha_interface_2_name", long_name.c_str());
  Set(kCluster, "ha_interface_2_address", "2001:db8::2");
  Set(kCluster, "ha_interface_3_name", "bond0");
  // Number 4 is not set, so the list must end after interface 3 and this entry must not appear.
  Set(kCluster, "ha_interface_5_name", "after-a-gap");
  EXPECT_EQ(KLIBNetGetInterfaceInfo(entries, 12, 18), 0) << "configured but not running";
  Set(kCluster, "ha_running", "yes");
  EXPECT_EQ(ZENTHAIsRunning(), 1);

  // The filler holds no null bytes, so each terminator and the empty address below must be written
  // by the call.
  memset(entries, 'X', sizeof(entries));
  ASSERT_EQ(KLIBNetGetInterfaceInfo(entries, 12, 18), 3);
  EXPECT_STREQ(entries[0].name, "eth0");
  EXPECT_STREQ(entries[0].address, "192.0.2.10");
  // The name of 30 characters is expected back as its first 21.
  EXPECT_EQ(std::string(entries[1].name), long_name.substr(0, 21));
  EXPECT_STREQ(entries[1].address, "2001:db8::2");
  EXPECT_STREQ(entries[2].name, "bond0");
  EXPECT_STREQ(entries[2].address, "") << "no address configured";
  // Three interfaces are configured, but only as many as the array can hold are filled and
  // counted.
  EXPECT_EQ(KLIBNetGetInterfaceInfo(entries, 2, 18), 2) << "capacity bounds the list";
  EXPECT_EQ(KLIBNetGetInterfaceInfo(entries, 0, 18), 0);
  EXPECT_LT(KLIBNetGetInterfaceInfo(nullptr, 12, 18), 0);

  Set(kCluster, "ha_running", "no");
  EXPECT_EQ(ZENTHAIsRunning(), 0);
}

TEST_F(SettingsTest, MachineInterfacesForOtherSelectors) {
  _tag_NET_INTERFACE_INFO_ entries[12];
  memset(entries, 'X', sizeof(entries));
  int filled = KLIBNetGetInterfaceInfo(entries, 12, 0);
  ASSERT_GE(filled, 0);
  ASSERT_LE(filled, 12);
  for (int i = 0; i < filled; ++i) {
    SCOPED_TRACE(i);
    // Looks for the null inside the field itself, since a name or address that fills its array
    // without one would be read past its end.
    EXPECT_NE(memchr(entries[i].name, '\0', sizeof(entries[i].name)), nullptr);
    EXPECT_NE(memchr(entries[i].address, '\0', sizeof(entries[i].address)), nullptr);
    // Loopback and interfaces without an address must be left out of the list.
    EXPECT_STRNE(entries[i].name, "lo");
    EXPECT_GT(strlen(entries[i].address), 0u);
  }
}

}  // namespace
