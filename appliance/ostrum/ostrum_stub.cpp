// Placeholder until the account library is built: no account is linked.
#include "ostrum.h"

extern "C" {
int ZENTOSTRUMAccountGet(_tag_OSTRUM_ACCOUNT_*) { return -1; }
int ZENTOSTRUMErrGet(void) { return kOstrumErrNoAccount; }
}

int ZENTOSTRUMAccountQueryInfo(Json::Value&, bool) { return -1; }
