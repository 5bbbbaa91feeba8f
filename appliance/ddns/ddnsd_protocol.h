// What the DDNS update daemon "/usr/zent/sbin/ddnsd" and the DDNS client library
// agree on. A daemon that keeps to this page can be started, stopped, reloaded and
// handed update requests by libzentddns.
//
// Start. The library runs the program with no arguments, detached from the caller
// (a new session, stdin/stdout/stderr on /dev/null, every other descriptor closed,
// the caller's environment). The daemon must not fork again: the process started is
// the daemon. It runs as root on the appliance.
//
// Single instance. First the daemon takes an exclusive flock (LOCK_EX | LOCK_NB) on
// kDaemonLockFile (created 0600, opened O_NOFOLLOW) and keeps it for its whole life;
// a daemon that cannot take it exits with status 1, so two starts never give two
// daemons.
//
// Ready. Once it serves requests (its socket listens), the daemon writes its pid in
// decimal followed by a line feed to kPidFile, replacing the file atomically (mode
// 0644). The library counts the daemon as running only while the pid of that file
// is a live process whose /proc/<pid>/exe is exactly kDaemonProgram; a stale pid
// file, or a pid reused by another program, never counts and is never signalled.
//
// Signals. SIGTERM: finish the current step, remove kPidFile and kRequestSocket,
// drop the next update time (kNextUpdateKey) and exit. SIGHUP: reload
// "/etc/ddns.conf" (a record was changed).
//
// Update requests. The daemon listens on the Unix stream socket kRequestSocket,
// created mode 0600 (so only root can connect). One connection carries one request:
//   client -> daemon   "UPDATE <name>\n"  (name: a section of "/etc/ddns.conf",
//                                          "ALL" or "test_record"; at most 15
//                                          characters, the store's section-name rule)
//   daemon -> client   "OK\n"             the request is queued; the daemon will
//                                          carry it out and publish its status in
//                                          "/tmp/ddns.status"
//                      "ERR <reason>\n"   refused (unknown name, bad line)
// The daemon reads the peer's credentials (SO_PEERCRED) and refuses, closing without
// an answer, a peer whose uid is neither 0 nor its own. The library in turn hands a
// request over only to a peer whose SO_PEERCRED pid runs kDaemonProgram with uid 0
// or the caller's own uid, and counts it as taken only on "OK\n". Both sides give
// up after kRequestTimeoutMs.
//
// Next update time. The daemon publishes the time of its next scheduled update as
// the key kNextUpdateKey of the key-value file kInfoFile (line next_update="..."),
// written with the core system library, as local time "YYYY-MM-DD HH:MM:SS"
// (19 characters; a longer text is cut to 19 by the reader). The same file holds
// "service_status_inprocess", which the daemon sets to "yes" while an update runs
// and to "no" otherwise.
//
// Files of the library's own: kControlLockFile serialises start, stop and hang-up
// between callers; "/etc/ddns.conf.lock" (and "<file>.lock" beside every other file
// written through the core system library) serialises readers and writers of a file.
#ifndef ZENT_APPLIANCE_DDNS_DDNSD_PROTOCOL_H_
#define ZENT_APPLIANCE_DDNS_DDNSD_PROTOCOL_H_

namespace ddnsd {

constexpr char kDaemonProgram[] = "/usr/zent/sbin/ddnsd";
constexpr char kPidFile[] = "/var/run/ddnsd.pid";
constexpr char kDaemonLockFile[] = "/var/run/ddnsd.lock";
constexpr char kControlLockFile[] = "/var/run/ddnsd.control";  // "<this>.lock" is taken
constexpr char kRequestSocket[] = "/var/run/ddnsd.sock";
constexpr char kInfoFile[] = "/tmp/ddns.info";
constexpr char kNextUpdateKey[] = "next_update";
constexpr char kInProcessKey[] = "service_status_inprocess";

constexpr char kRequestVerb[] = "UPDATE ";
constexpr char kAnswerTaken[] = "OK\n";
constexpr int kRequestTimeoutMs = 3000;
constexpr int kMaxRequestLine = 64;  // longest request line a daemon must accept

// Bounded waits of the library.
constexpr int kStartWaitMs = 5000;  // for the pid file of a started daemon
constexpr int kStopWaitMs = 5000;   // for a daemon to exit after SIGTERM

}  // namespace ddnsd

#endif  // ZENT_APPLIANCE_DDNS_DDNSD_PROTOCOL_H_
