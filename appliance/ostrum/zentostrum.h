// libzentostrum: the appliance's link to its account with the maker's online
// account service. At most one account is linked; it is kept in the root-only file
// "/etc/ostrum_account.conf" (mode 0600, replaced atomically under its lock, see
// klib/safe_file.h) as two lines:
//
//   email="user@example.com"
//   account_id="A1B2C3"
//
// The file holds the e-mail address and the service's account id only, never a
// password: the service keeps the credentials, the appliance only remembers which
// account it belongs to.
//
// Every function leaves its error code for ZENTOSTRUMErrGet (per thread) when it
// fails; a successful call leaves kOstrumOk.
#ifndef ZENT_APPLIANCE_ZENTOSTRUM_H_
#define ZENT_APPLIANCE_ZENTOSTRUM_H_

#include "ostrum.h"

constexpr char kOstrumAccountFile[] = "/etc/ostrum_account.conf";

// Error codes of ZENTOSTRUMErrGet.
constexpr int kOstrumOk = 0;
constexpr int kOstrumErrInvalid = 1;  // an argument is null, empty, too long or
                                      // holds a '"' or a control character
constexpr int kOstrumErrRead = 2;     // the account file exists but cannot be read
// kOstrumErrNoAccount (3, ostrum.h): no account is linked (no account file).
constexpr int kOstrumErrCorrupt = 4;  // the account file holds no valid account
constexpr int kOstrumErrWrite = 5;    // the account file cannot be written or removed

// Longest texts kept (the account record's fields less their NUL).
constexpr int kOstrumMaxEmail = 255;
constexpr int kOstrumMaxAccountId = 127;

extern "C" {
// Links the account: 0 and the file holds exactly it (replacing a previous link);
// -1 and nothing changed (kOstrumErrInvalid, kOstrumErrWrite).
int ZENTOSTRUMAccountLink(const char* email, const char* accountId);
// Unlinks: 0 and no account file is left (none linked is done too); -1
// (kOstrumErrWrite) and the link is unchanged.
int ZENTOSTRUMAccountUnlink(void);
}

// ZENTOSTRUMAccountGet fills email and accountId of the record (the rest zero).
// ZENTOSTRUMAccountQueryInfo(info, withId) sets info to {"email": E}, with
// "account_id" too when withId is true; 0 on success, -1 leaves info unchanged.

#endif  // ZENT_APPLIANCE_ZENTOSTRUM_H_
