// The appliance's system log: ZENTLogSet1 (platform/klib.h).
//
// Each event is one line appended to "/var/log/zent-system.log" (created 0640,
// opened O_APPEND | O_NOFOLLOW, so a symlink planted at the path is refused and
// never written through), written with one write(2) so that lines of concurrent
// writers never interleave:
//
//   <time> <level> <category> 0x<message id> <message>\n
//   2026-12-22T19:21:30+0000 info 2 0x13100029 DDNS record [dyndns]: add succeeded.
//
// time is local time with its UTC offset; level is the level's name (1 "info",
// 2 "warning", 3 "error", "level<n>" for another number); the message id has eight
// hex digits; the message is the worded text of the id (the table in
// system_log.cpp), with %1 to %4 standing for the four strings. An id without
// wording is logged as "event [s1] [s2] [s3] [s4]". A null string counts as "".
// Control characters, and '\', in the strings are written as \n, \r, \t, \\ or
// \xHH, so that an event can never forge or split a line.
//
// Result: 0 when the line was appended, -1 when it was not (the log is a
// symlink, not a regular file, or not writable).
#ifndef ZENT_APPLIANCE_KLIB_SYSTEM_LOG_H_
#define ZENT_APPLIANCE_KLIB_SYSTEM_LOG_H_

#include <string>

namespace klib {

constexpr char kSystemLogFile[] = "/var/log/zent-system.log";

// The message of an event: the id's wording with the four strings put in.
std::string WordEvent(unsigned int message_id, const char* const strings[4]);

}  // namespace klib

#endif  // ZENT_APPLIANCE_KLIB_SYSTEM_LOG_H_
