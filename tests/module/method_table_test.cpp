/*
 * Compares the module's method table with an expected copy and then calls each entry point to see
 * that it reaches its handler. The same rows serve both tests: the first walks the table by index,
 * the second calls the handler pointers and looks at the first journal entry. Since answers are
 * journalled as well, a handler that refuses at once can still be recognised.
 */
#include <cstring>
#include <string>

#include "ddns_handler.h"
#include "ddns_module.h"
#include "fake_platform.h"

namespace {

// One expected table row together with what is needed to call its entry point and recognise the
// handler behind it.
struct Row {
  const char* api;
  const char* method;
  APIMethodHandler handler;
  bool takesRequest;      // the entry point passes the request on
  const char* firstCall;  // the first journal entry its handler makes
};

// The order is part of the expectation, because the table is compared index by index. Some rows
// begin with the same call, such as create and set; their entry points are told apart by the
// pointer comparison.
constexpr Row kRows[] = {
    {"ZENT.Core.DDNS.Record", "update_ip_address", DDNS_update, true,
     "KLIBCFileGetKeyValue(/tmp/ddns.info, service_status_inprocess)"},
    {"ZENT.Core.DDNS.Record", "create", DDNS_create_record, true, "ZENTDDNSIsHeartbeatEnable()"},
    {"ZENT.Core.DDNS.Record", "delete", DDNS_delete_record, true,
     "system(/bin/echo > /etc/ddns.conf)"},
    {"ZENT.Core.DDNS.Record", "set", DDNS_set_record, true, "ZENTDDNSIsHeartbeatEnable()"},
    {"ZENT.Core.DDNS.Record", "test", DDNS_test_record, true,
     "answer error 114 \"WEBAPI_ERR_NO_REQUIRED_PARAM\""},
    {"ZENT.Core.DDNS.Record", "list", DDNS_list_record, true, "ZENTDDNSExpiredTimeGet()"},
    {"ZENT.Core.DDNS.Zentrova", "register_account", DDNS_register_account, true,
     "DDNSHandler::registerAccount()"},
    {"ZENT.Core.DDNS.Zentrova", "register_hostname", DDNS_register_hostname, true,
     "ZENTDDNSProviderConfigGet(Zentrova)"},
    {"ZENT.Core.DDNS.Zentrova", "send_verified_mail", DDNS_send_verified_mail, true,
     "answer error 114 \"WEBAPI_ERR_NO_REQUIRED_PARAM\""},
    {"ZENT.Core.DDNS.Zentrova", "list_domain", DDNS_list_domain, true,
     "ZENTDDNSProviderConfigGet(Zentrova)"},
    {"ZENT.Core.DDNS.Zentrova", "get_ostrum_account", DDNS_get_ostrum_account, false,
     "ZENTOSTRUMAccountGet()"},
    {"ZENT.Core.DDNS.Provider", "list", DDNS_list_provider, false,
     "ZENTDDNSEnumSection(/etc.defaults/ddns_provider.conf)"},
    {"ZENT.Core.DDNS.ExtIP", "list", DDNS_list_extIP, false, "ZENTDDNSIpGet(IPv4, 40)"},
};

TEST(MethodTableTest, HoldsTheThirteenRowsInOrderAndAZeroRow) {
  const APIMethodEntry* table = GetAPITable();
  ASSERT_EQ(table, gTable);
  // A second call must return the same table, not a new one.
  EXPECT_EQ(GetAPITable(), table);
  size_t n = 0;
  for (; table[n].api != nullptr; ++n) {
    // Stops before kRows is read past its end if the table has grown. A table that is too short is
    // caught by the count after the loop.
    ASSERT_LT(n, sizeof(kRows) / sizeof(kRows[0]));
    SCOPED_TRACE(kRows[n].method);
    EXPECT_STREQ(table[n].api, kRows[n].api);
    EXPECT_STREQ(table[n].method, kRows[n].method);
    EXPECT_EQ(table[n].version, 1);
    EXPECT_EQ(table[n].handler, kRows[n].handler);
  }
  EXPECT_EQ(n, 13u);
  // The null api ended the loop; here the rest of the closing row is checked to be zero too.
  EXPECT_EQ(table[13].version, 0);
  EXPECT_EQ(table[13].method, nullptr);
  EXPECT_EQ(table[13].handler, nullptr);
}

class EntryPointTest : public fake::Test {};

TEST_F(EntryPointTest, EachEntryPointReachesItsHandler) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.api) + " " + row.method);
    // Clears the journal so that its first entry belongs to this row.
    fake::Reset();
    fake::Call call;
    // The rows that take no request are called without one: their handlers never
    // look at it.
    row.handler(row.takesRequest ? &call.request : nullptr, &call.response);
    // Guards the access to the first entry below.
    ASSERT_FALSE(fake::W().journal.empty());
    EXPECT_EQ(fake::W().journal[0], row.firstCall);
    EXPECT_FALSE(call.answers().empty());
  }
}

TEST_F(EntryPointTest, RegisterAccountGetsTheRequestUnchanged) {
  Json::Value params(Json::objectValue);
  params["email"] = "a@example.com";
  fake::Call call(params);
  DDNS_register_account(&call.request, &call.response);
  ASSERT_EQ(call.answers().size(), 1u);
  EXPECT_TRUE(call.answers()[0].success);
  // The faked registerAccount returns the parameters it received, which shows that the entry point
  // passed them on whole.
  EXPECT_EQ(call.answers()[0].data["params"], params);
  // Makes the same fake fail, so its error has to come through the entry point as well.
  fake::W().registerAccountSucceeds = false;
  fake::Call failing(params);
  DDNS_register_account(&failing.request, &failing.response);
  ASSERT_EQ(failing.answers().size(), 1u);
  EXPECT_EQ(failing.answers()[0].code, 1410);
}

}  // namespace
