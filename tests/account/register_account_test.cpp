// DDNSHandler::registerAccount of libzentaccount against the simulator: its
// answers, the link it leaves, and that the password is kept nowhere.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "account_errors.h"
#include "ddns_handler.h"
#include "klib.h"
#include "service_settings.h"
#include "shared_sim.h"
#include "sim_harness.h"
#include "webapi.h"
#include "zentostrum.h"

namespace {

using sim::Parse;
using sim::ProviderSim;

// The search through the folders looks for exactly this text, so it has to be one that no file
// would hold by chance.
constexpr char kPassword[] = "Tr0ub4dor-and-3";

// The installed library marks the sandbox. The tests change settings and unlink the account, so
// they are skipped where it is absent.
bool InSandbox() { return access("/usr/zent/lib/libzentaccount.so", F_OK) == 0; }

// Runs one call in this process and returns its answer. It also checks that the handler answered
// exactly once, so a path that answers twice fails the test that took it.
ZENT::APIAnswer Call(const Json::Value& params) {
  ZENT::APIRequest request("ZENT.Core.DDNS.Zentrova", "register_account", 1, params);
  ZENT::APIResponse response;
  DDNSHandler::registerAccount(&request, &response);
  EXPECT_EQ(response.GetAnswers().size(), 1u);
  return response.GetLastAnswer();
}

// An account that can be read back counts as linked.
bool Linked() {
  _tag_OSTRUM_ACCOUNT_ account;
  memset(&account, 0, sizeof(account));
  return ZENTOSTRUMAccountGet(&account) == 0;
}

// True when some regular file under dir holds text.
// The source and build trees, bound into the sandbox when they lie in one of its
// folders (a clone in /tmp), hold the test's own password and are not searched.
bool IsProjectTree(const std::string& path) {
  return path == ZENT_SOURCE_DIR || path == ZENT_BINARY_DIR;
}

// Walks dir and its subfolders and reads each regular file whole. lstat does not follow symbolic
// links, so links met on the way are neither read nor entered and cannot lead the walk in a
// circle. A folder or file that cannot be opened counts as not holding the text.
bool AnyFileHolds(const std::string& dir, const std::string& text) {
  if (IsProjectTree(dir)) return false;
  DIR* folder = opendir(dir.c_str());
  if (folder == nullptr) return false;
  bool found = false;
  while (dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = dir + "/" + name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      // After a match no further folder is entered, but the loop runs to its end so that closedir
      // is reached.
      found = found || AnyFileHolds(path, text);
    } else if (S_ISREG(info.st_mode)) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream content;
      content << in.rdbuf();
      found = found || content.str().find(text) != std::string::npos;
    }
  }
  closedir(folder);
  return found;
}

// Gives each test the same start: settings that name the simulator's CA file and a timeout of 2,
// an empty script, no recorded requests and no linked account.
class RegisterAccountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body is then left out, so nothing below runs
    // outside the sandbox.
    if (!InSandbox()) GTEST_SKIP() << "runs only inside the appliance sandbox";
    // Written anew before each test because UntrustedServiceIsNotSentThePassword leaves another CA
    // file in this setting.
    ASSERT_EQ(KLIBCFileSetKeyValue(zentddns::kSettingsFile, zentddns::kCaBundleKey,
                                   ProviderSim().caFile().c_str(), "%s=\"%s\"\n"),
              1);
    ASSERT_EQ(
        KLIBCFileSetKeyValue(zentddns::kSettingsFile, zentddns::kTimeoutKey, "2", "%s=\"%s\"\n"),
        1);
    ProviderSim().Script(Json::Value(Json::objectValue));
    ProviderSim().ClearRequests();
    ZENTOSTRUMAccountUnlink();
  }
};

TEST_F(RegisterAccountTest, RegistersLinksAndKeepsNoPassword) {
  Json::Value params;
  params["email"] = "owner@example.com";
  params["password"] = kPassword;
  ZENT::APIAnswer answer = Call(params);
  ASSERT_TRUE(answer.success) << answer.code;
  EXPECT_EQ(answer.data, Parse(R"({"email":"owner@example.com","account_id":"ZA-1001"})"));

  Json::Value info;
  // Asks the account library and not the answer, so the link itself is tested.
  ASSERT_EQ(ZENTOSTRUMAccountQueryInfo(info, true), 0);
  EXPECT_EQ(info["email"].asString(), "owner@example.com");
  EXPECT_EQ(info["account_id"].asString(), "ZA-1001");

  ASSERT_EQ(ProviderSim().Requests().size(), 1u);
  Json::Value body = ProviderSim().Requests()[0]["body"];
  EXPECT_EQ(body["op"].asString(), "register_account");
  EXPECT_EQ(body["email"].asString(), "owner@example.com");
  // The recorded request is compared by the password's length, 15 here, and not by its text.
  EXPECT_EQ(body["password_length"].asUInt(), strlen(kPassword));

  for (const char* dir : {"/etc", "/etc.defaults", "/var", "/tmp", "/usr/zent"}) {
    SCOPED_TRACE(dir);
    EXPECT_FALSE(AnyFileHolds(dir, kPassword));
  }
}

struct ParamCase {
  const char* name;
  const char* params;  // JSON
  int code;
};

// Two groups: a parameter that is absent, null, empty or no text gives 114, and a text that does
// not pass as an e-mail address gives kErrAccountParam. The second group has a usable password, so
// only the address can cause the refusal.
constexpr ParamCase kParamCases[] = {
    {"nothing", "{}", 114},
    {"no password", R"({"email":"a@b.net"})", 114},
    {"no email", R"({"password":"pw"})", 114},
    {"email not a text", R"({"email":7,"password":"pw"})", 114},
    {"password not a text", R"({"email":"a@b.net","password":["pw"]})", 114},
    {"empty password", R"({"email":"a@b.net","password":""})", 114},
    {"null email", R"({"email":null,"password":"pw"})", 114},
    {"email without @", R"({"email":"owner","password":"pw"})", kErrAccountParam},
    {"email ending in @", R"({"email":"owner@","password":"pw"})", kErrAccountParam},
    {"email with a quote", R"({"email":"a\"b@c.net","password":"pw"})", kErrAccountParam},
    {"email with a line break", R"({"email":"a@b.net\nx","password":"pw"})", kErrAccountParam},
};

TEST_F(RegisterAccountTest, UnusableParametersAreAnsweredBeforeAnyExchange) {
  for (const ParamCase& c : kParamCases) {
    SCOPED_TRACE(c.name);
    ZENT::APIAnswer answer = Call(Parse(c.params));
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.code, c.code);
    EXPECT_EQ(answer.data,
              Json::Value(c.code == 114 ? "WEBAPI_ERR_NO_REQUIRED_PARAM" : kTagAccountParam));
  }
  // Checked once after the loop: the requests were cleared in SetUp, so an exchange in any of the
  // cases would show here.
  EXPECT_TRUE(ProviderSim().Requests().empty());
  EXPECT_FALSE(Linked());
}

struct ServiceCase {
  const char* name;
  const char* script;  // the simulator's answer to register_account
  int code;
  const char* data;
};

// A report with code 23 and a text has that text passed on; code 30 without a text falls back to
// kTagAccountRefused. Code 10 without an account id, status 500 and a body that is not JSON all
// give kErrRegisterAccount.
constexpr ServiceCase kServiceCases[] = {
    {"already registered",
     R"({"register_account":{"json":{"report":{"code":23,"text":"E-mail address already registered"}}}})",
     kErrAccountRefused, "E-mail address already registered"},
    {"refused without text", R"({"register_account":{"json":{"report":{"code":30}}}})",
     kErrAccountRefused, kTagAccountRefused},
    {"done without account id", R"({"register_account":{"json":{"report":{"code":10}}}})",
     kErrRegisterAccount, kTagRegisterAccount},
    {"server error", R"({"register_account":{"status":500}})", kErrRegisterAccount,
     kTagRegisterAccount},
    {"not json", R"({"register_account":{"body":"<html>"}})", kErrRegisterAccount,
     kTagRegisterAccount},
};

TEST_F(RegisterAccountTest, ServiceFailuresLinkNothing) {
  Json::Value params;
  params["email"] = "owner@example.com";
  params["password"] = kPassword;
  for (const ServiceCase& c : kServiceCases) {
    SCOPED_TRACE(c.name);
    ProviderSim().Script(Parse(c.script));
    ZENT::APIAnswer answer = Call(params);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.code, c.code);
    EXPECT_EQ(answer.data, Json::Value(c.data));
    // Checked inside the loop, so the trace names the case that left a link behind.
    EXPECT_FALSE(Linked());
  }
}

// With the other CA file in the settings the call must fail before a request reaches the
// simulator, and so before the password is sent.
TEST_F(RegisterAccountTest, UntrustedServiceIsNotSentThePassword) {
  ASSERT_EQ(KLIBCFileSetKeyValue(zentddns::kSettingsFile, zentddns::kCaBundleKey,
                                 ProviderSim().otherCaFile().c_str(), "%s=\"%s\"\n"),
            1);
  Json::Value params;
  params["email"] = "owner@example.com";
  params["password"] = kPassword;
  ZENT::APIAnswer answer = Call(params);
  EXPECT_EQ(answer.code, kErrRegisterAccount);
  EXPECT_TRUE(ProviderSim().Requests().empty());
}

TEST_F(RegisterAccountTest, LinkThatCannotBeStoredIsReported) {
  // A folder in the place of the account file keeps the file from being written, even for root,
  // whom permission bits would not stop. mkdir needs the path to be free, which the unlink in
  // SetUp provides.
  ASSERT_EQ(mkdir(kOstrumAccountFile, 0700), 0);
  Json::Value params;
  params["email"] = "owner@example.com";
  params["password"] = kPassword;
  ZENT::APIAnswer answer = Call(params);
  // Removed before the checks, so that the path is free again for later tests whatever the
  // outcome.
  rmdir(kOstrumAccountFile);
  EXPECT_EQ(answer.code, kErrLinkAccount);
  EXPECT_EQ(answer.data, Json::Value(kTagLinkAccount));
}

}  // namespace
