// Diagnostic lines of the module: the standard system logger at the error priority,
// without a log of its own, each line starting with the source name and the line
// number ("webapi-DDNS:123 ...").
#ifndef ZENT_DDNS_LOG_H_
#define ZENT_DDNS_LOG_H_

#include <syslog.h>

#define DDNS_LOG(format, ...) \
  syslog(LOG_ERR, "%s:%d " format, "webapi-DDNS", __LINE__, ##__VA_ARGS__)

#endif  // ZENT_DDNS_LOG_H_
