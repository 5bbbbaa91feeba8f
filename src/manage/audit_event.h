// Audit events of the appliance's system log, as the record and daemon operations
// write them: category 2, level 1, a message id and four strings, the trailing ones
// that carry nothing being "". The log's own result is not examined.
#ifndef ZENT_MANAGE_AUDIT_EVENT_H_
#define ZENT_MANAGE_AUDIT_EVENT_H_

#include "klib.h"

inline void AuditEvent(unsigned int messageId, const char* s1, const char* s2 = "",
                       const char* s3 = "", const char* s4 = "") {
  ZENTLogSet1(2, 1, messageId, s1, s2, s3, s4);
}

#endif  // ZENT_MANAGE_AUDIT_EVENT_H_
