// libzentostrum against its account file in the sandbox: no account, linking,
// reading, the codes of each failure, and what the file may hold.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "zentostrum.h"

namespace {

// The installed library marks the sandbox; its existence is enough, it is not opened here.
bool InSandbox() { return access("/usr/zent/lib/libzentostrum.so", F_OK) == 0; }

// A file that cannot be opened gives an empty text rather than an error.
std::string FileText(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces earlier content. The stream closes on return, so the library sees the full text
// afterwards.
void WriteFile(const char* path, const std::string& text) {
  std::ofstream out(path);
  out << text;
}

class OstrumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!InSandbox()) GTEST_SKIP() << "runs only inside the appliance sandbox";
    Clean();
  }
  // TearDown runs even after a skip in SetUp. Without the check, a run outside the sandbox would
  // delete an account file of that machine.
  void TearDown() override {
    if (InSandbox()) Clean();
  }
  static void Clean() {
    // unlink does not remove a directory and rmdir does not remove a file, so both are tried and
    // their results ignored. One test does leave a directory at this path.
    unlink(kOstrumAccountFile);
    rmdir(kOstrumAccountFile);
  }
  // Zeroes the account first, so texts from an earlier read cannot pass for the result of this
  // one.
  static int Get(_tag_OSTRUM_ACCOUNT_* account) {
    memset(account, 0, sizeof(*account));
    return ZENTOSTRUMAccountGet(account);
  }
};

TEST_F(OstrumTest, NoAccountIsCodeThree) {
  _tag_OSTRUM_ACCOUNT_ account;
  // Starts with a recognisable value to show that a failed query leaves the caller's object alone.
  Json::Value info("untouched");
  EXPECT_EQ(Get(&account), -1);
  EXPECT_EQ(ZENTOSTRUMErrGet(), kOstrumErrNoAccount);
  EXPECT_EQ(ZENTOSTRUMAccountQueryInfo(info, true), -1);
  EXPECT_EQ(ZENTOSTRUMErrGet(), 3);
  EXPECT_EQ(info, Json::Value("untouched"));
}

TEST_F(OstrumTest, LinkedAccountIsReadBackFromARootOnlyFile) {
  ASSERT_EQ(ZENTOSTRUMAccountLink("owner@example.com", "ZA-1001"), 0);
  EXPECT_EQ(ZENTOSTRUMErrGet(), kOstrumOk);
  struct stat info;
  ASSERT_EQ(stat(kOstrumAccountFile, &info), 0);
  // The mask removes the file type and keeps the permission and special bits, so 0600 means read
  // and write for the owner and nothing more.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  // The format is one quoted value per line. The quotes are required when reading, as the unquoted
  // case further down shows.
  EXPECT_EQ(FileText(kOstrumAccountFile), "email=\"owner@example.com\"\naccount_id=\"ZA-1001\"\n");

  _tag_OSTRUM_ACCOUNT_ account;
  ASSERT_EQ(Get(&account), 0);
  EXPECT_STREQ(account.email, "owner@example.com");
  EXPECT_STREQ(account.accountId, "ZA-1001");

  Json::Value full;
  ASSERT_EQ(ZENTOSTRUMAccountQueryInfo(full, true), 0);
  EXPECT_EQ(full["email"].asString(), "owner@example.com");
  EXPECT_EQ(full["account_id"].asString(), "ZA-1001");
  Json::Value brief;
  ASSERT_EQ(ZENTOSTRUMAccountQueryInfo(brief, false), 0);
  // Comparing the member names proves that the account id is absent from the short form, not just
  // empty.
  EXPECT_EQ(brief.getMemberNames(), std::vector<std::string>{"email"});

  // A new link replaces the old one.
  ASSERT_EQ(ZENTOSTRUMAccountLink("second@example.com", "ZA-2"), 0);
  ASSERT_EQ(Get(&account), 0);
  EXPECT_STREQ(account.email, "second@example.com");
}

struct LinkCase {
  const char* name;
  const char* email;
  const char* accountId;
};

// 250 letters plus 6 more characters make 256, which is too long. It is defined before the table
// because the table keeps a pointer to its text.
const std::string kLongEmail = std::string(250, 'a') + "@b.net";

// A quote would end the value early, and a line break would let the text add a line of its own,
// here x="y", to the account file.
const LinkCase kRefusedLinks[] = {
    {"null email", nullptr, "ZA-1"},
    {"null id", "a@b.net", nullptr},
    {"empty email", "", "ZA-1"},
    {"empty id", "a@b.net", ""},
    {"quote", "a\"@b.net", "ZA-1"},
    {"line break", "a@b.net\nx=\"y\"", "ZA-1"},
    {"control character in id", "a@b.net", "ZA\t1"},
    {"email too long", kLongEmail.c_str(), "ZA-1"},
};

TEST_F(OstrumTest, TextsThatWouldBreakTheFileAreRefusedAndTheLinkKept) {
  ASSERT_EQ(ZENTOSTRUMAccountLink("owner@example.com", "ZA-1001"), 0);
  std::string before = FileText(kOstrumAccountFile);
  // The link is not renewed between cases, so each refusal has to leave the first account's file
  // unchanged.
  for (const LinkCase& c : kRefusedLinks) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZENTOSTRUMAccountLink(c.email, c.accountId), -1);
    EXPECT_EQ(ZENTOSTRUMErrGet(), kOstrumErrInvalid);
    EXPECT_EQ(FileText(kOstrumAccountFile), before);
  }
}

struct BrokenCase {
  const char* name;
  const char* text;
};

// Each text lacks something an account needs: both values, one of them, or the quotes around them.
constexpr BrokenCase kBrokenFiles[] = {
    {"empty", ""},
    {"no account id", "email=\"owner@example.com\"\n"},
    {"no email", "account_id=\"ZA-1\"\n"},
    {"unquoted", "email=owner@example.com\naccount_id=ZA-1\n"},
};

// A file that exists but holds no usable account is told apart from a missing file, which gives
// code 3.
TEST_F(OstrumTest, FileWithoutAValidAccountIsCodeFour) {
  for (const BrokenCase& c : kBrokenFiles) {
    SCOPED_TRACE(c.name);
    WriteFile(kOstrumAccountFile, c.text);
    _tag_OSTRUM_ACCOUNT_ account;
    EXPECT_EQ(Get(&account), -1);
    EXPECT_EQ(ZENTOSTRUMErrGet(), kOstrumErrCorrupt);
  }
}

TEST_F(OstrumTest, UnreadableOrUnwritableFileHasItsOwnCodes) {
  // A symlink planted at the path is neither read nor written through.
  WriteFile("/tmp/planted", "email=\"evil@example.com\"\naccount_id=\"X\"\n");
  // The target holds a well-formed account, so the read error comes from the link itself and not
  // from the content.
  ASSERT_EQ(symlink("/tmp/planted", kOstrumAccountFile), 0);
  _tag_OSTRUM_ACCOUNT_ account;
  EXPECT_EQ(Get(&account), -1);
  EXPECT_EQ(ZENTOSTRUMErrGet(), kOstrumErrRead);
  EXPECT_EQ(ZENTOSTRUMAccountLink("owner@example.com", "ZA-1"), -1);
  EXPECT_EQ(ZENTOSTRUMErrGet(), kOstrumErrWrite);
  EXPECT_EQ(FileText("/tmp/planted"), "email=\"evil@example.com\"\naccount_id=\"X\"\n");
  // Removes the link, not its target, and frees the path for the directory below.
  unlink(kOstrumAccountFile);

  // A directory can neither be read as an account nor removed by unlink, which gives the read code
  // for Get and the write code for Unlink.
  ASSERT_EQ(mkdir(kOstrumAccountFile, 0700), 0);
  EXPECT_EQ(Get(&account), -1);
  EXPECT_EQ(ZENTOSTRUMErrGet(), kOstrumErrRead);
  EXPECT_EQ(ZENTOSTRUMAccountUnlink(), -1);
  EXPECT_EQ(ZENTOSTRUMErrGet(), kOstrumErrWrite);
}

TEST_F(OstrumTest, UnlinkLeavesNoAccount) {
  ASSERT_EQ(ZENTOSTRUMAccountLink("owner@example.com", "ZA-1001"), 0);
  EXPECT_EQ(ZENTOSTRUMAccountUnlink(), 0);
  _tag_OSTRUM_ACCOUNT_ account;
  EXPECT_EQ(Get(&account), -1);
  EXPECT_EQ(ZENTOSTRUMErrGet(), kOstrumErrNoAccount);
  EXPECT_EQ(ZENTOSTRUMAccountUnlink(), 0);  // none linked: done
  // Calls the library directly, since the Get helper would write through the null pointer before
  // the library saw it.
  EXPECT_EQ(ZENTOSTRUMAccountGet(nullptr), -1);
  EXPECT_EQ(ZENTOSTRUMErrGet(), kOstrumErrInvalid);
}

}  // namespace
