// The account library of the fake world.
#include "fake_internal.h"
#include "ostrum.h"

using fake::Journal;
using fake::W;

extern "C" {

int ZENTOSTRUMAccountGet(_tag_OSTRUM_ACCOUNT_* account) {
  Journal("ZENTOSTRUMAccountGet()");
  (void)account;
  return W().accountGetResult;
}

int ZENTOSTRUMErrGet(void) {
  Journal("ZENTOSTRUMErrGet()");
  std::deque<int>& codes = W().errCodes;
  int code = codes.empty() ? 0 : codes.front();
  // The last code stays in the queue and repeats: 5 and 7 are answered as 5, 7, 7. An empty queue
  // gives 0.
  if (codes.size() > 1) codes.pop_front();
  return code;
}

}  // extern "C"

int ZENTOSTRUMAccountQueryInfo(Json::Value& info, bool flag) {
  Journal(std::string("ZENTOSTRUMAccountQueryInfo(") + (flag ? "true" : "false") + ")");
  // A negative result leaves the caller's info as it was.
  if (W().accountQueryResult >= 0) info = W().accountInfo;
  return W().accountQueryResult;
}
