// The account library of the maker's online account service: the linked account.
#ifndef ZENT_PLATFORM_OSTRUM_H_
#define ZENT_PLATFORM_OSTRUM_H_

#include <json/json.h>

#include "ddns_types.h"

// The error code of ZENTOSTRUMErrGet when no account is linked.
constexpr int kOstrumErrNoAccount = 3;

extern "C" {
// 0: an account is linked and was read into account; otherwise ZENTOSTRUMErrGet tells why.
int ZENTOSTRUMAccountGet(_tag_OSTRUM_ACCOUNT_* account);
// The error code of the last failed operation.
int ZENTOSTRUMErrGet(void);
}

// Fills info with an object holding the account's "email". Negative on failure.
int ZENTOSTRUMAccountQueryInfo(Json::Value& info, bool flag);

#endif  // ZENT_PLATFORM_OSTRUM_H_
