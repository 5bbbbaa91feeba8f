/*
 * Stores one account link as two key="value" lines and reads it back. Both readers go through
 * ReadLinked, which parses and validates the file under a shared lock; linking and unlinking take
 * the exclusive lock instead. Failures pass through Fail, which records a code for the calling
 * thread and returns -1, while successes reset it. The code must therefore be fetched on the same
 * thread, before the next call overwrites it.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "safe_file.h"
#include "zentostrum.h"

namespace {

constexpr char kEmailKey[] = "email";
constexpr char kAccountIdKey[] = "account_id";

thread_local int lastError = kOstrumOk;

int Fail(int code) {
  lastError = code;
  return -1;
}

// Values are written without escaping, so a quote or line feed inside one would break the two-line
// format. The cast lets bytes from 0x80 up pass, as in UTF-8 text, even where char is signed. The
// length is counted in bytes, without the NUL.
bool Usable(const char* text, size_t maxLength) {
  if (text == nullptr || text[0] == '\0' || strlen(text) > maxLength) return false;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '"' || static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) return false;
  }
  return true;
}

struct Linked {
  std::string email;
  std::string accountId;
};

// Reads the linked account; kOstrumOk or the error code.
int ReadLinked(Linked* linked) {
  klib::FileLock lock;
  std::string content;
  if (lock.Acquire(kOstrumAccountFile, klib::FileLock::Mode::kShared) != 0) return kOstrumErrRead;
  int result = klib::ReadFileNoFollow(kOstrumAccountFile, &content);
  if (result == -ENOENT) return kOstrumErrNoAccount;
  if (result != 0) return kOstrumErrRead;

  std::istringstream lines(content);
  std::string line;
  while (std::getline(lines, line)) {
    size_t equals = line.find('=');
    // The shortest line accepted is key="", which has equals + 3 characters. In email=" one quote
    // would serve as both opening and closing, and the length computed below would wrap around.
    if (equals == std::string::npos || line.size() < equals + 3 || line[equals + 1] != '"' ||
        line.back() != '"') {
      continue;
    }
    std::string key = line.substr(0, equals);
    // For email="a@b" the size is 11 and equals is 5, so 3 characters are taken from index 7.
    std::string value = line.substr(equals + 2, line.size() - equals - 3);
    // Unknown keys are ignored, and a repeated key keeps its last value.
    if (key == kEmailKey) linked->email = value;
    if (key == kAccountIdKey) linked->accountId = value;
  }
  // A key that was absent left its string empty, which Usable refuses, so a half-filled file
  // counts as corrupt.
  if (!Usable(linked->email.c_str(), kOstrumMaxEmail) ||
      !Usable(linked->accountId.c_str(), kOstrumMaxAccountId)) {
    return kOstrumErrCorrupt;
  }
  return kOstrumOk;
}

}  // namespace

extern "C" {

int ZENTOSTRUMErrGet(void) { return lastError; }

int ZENTOSTRUMAccountGet(_tag_OSTRUM_ACCOUNT_* account) {
  Linked linked;
  if (account == nullptr) return Fail(kOstrumErrInvalid);
  int code = ReadLinked(&linked);
  if (code != kOstrumOk) return Fail(code);
  // Cleared only after a successful read, so a failure leaves the caller's record as it was.
  memset(account, 0, sizeof(*account));
  snprintf(account->email, sizeof(account->email), "%s", linked.email.c_str());
  snprintf(account->accountId, sizeof(account->accountId), "%s", linked.accountId.c_str());
  lastError = kOstrumOk;
  return 0;
}

int ZENTOSTRUMAccountLink(const char* email, const char* accountId) {
  if (!Usable(email, kOstrumMaxEmail) || !Usable(accountId, kOstrumMaxAccountId)) {
    return Fail(kOstrumErrInvalid);
  }
  std::string content =
      std::string(kEmailKey) + "=\"" + email + "\"\n" + kAccountIdKey + "=\"" + accountId + "\"\n";
  klib::FileLock lock;
  if (lock.Acquire(kOstrumAccountFile, klib::FileLock::Mode::kExclusive) != 0 ||
      klib::ReplaceFile(kOstrumAccountFile, content, 0600, klib::ModeRule::kAlways) != 0) {
    return Fail(kOstrumErrWrite);
  }
  lastError = kOstrumOk;
  return 0;
}

int ZENTOSTRUMAccountUnlink(void) {
  klib::FileLock lock;
  if (lock.Acquire(kOstrumAccountFile, klib::FileLock::Mode::kExclusive) != 0) {
    return Fail(kOstrumErrWrite);
  }
  // A file that is already gone counts as success, so unlinking can be repeated.
  if (unlink(kOstrumAccountFile) != 0 && errno != ENOENT) return Fail(kOstrumErrWrite);
  lastError = kOstrumOk;
  return 0;
}

}  // extern "C"

int ZENTOSTRUMAccountQueryInfo(Json::Value& info, bool withId) {
  Linked linked;
  int code = ReadLinked(&linked);
  if (code != kOstrumOk) return Fail(code);
  Json::Value result(Json::objectValue);
  result["email"] = linked.email;
  if (withId) result["account_id"] = linked.accountId;
  info = result;
  lastError = kOstrumOk;
  return 0;
}
