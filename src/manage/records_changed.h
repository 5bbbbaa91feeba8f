// What follows a successful store or deletion of records by id, once the request
// has been answered: the relay daemon is told that the DDNS configuration changed,
// then the default record and the update service are recomputed. Neither can change
// the answer; their failures only write diagnostic lines, the relay's naming the
// handler that asked.
#ifndef ZENT_MANAGE_RECORDS_CHANGED_H_
#define ZENT_MANAGE_RECORDS_CHANGED_H_

void RecordsChanged(const char* handler);

#endif  // ZENT_MANAGE_RECORDS_CHANGED_H_
