// Control of the heartbeat daemon of the maker's service, "/usr/zent/sbin/
// ddnsheartbeatd", behind ZENTDDNSZentHeartBeatdStart and ZENTDDNSZentHeartBeatdStop.
// The daemon writes its pid to "/var/run/ddnsheartbeatd.pid" once it runs; a pid
// counts only while "/proc/<pid>/exe" is that program, so a stale pid file never
// lets a signal reach another process.
//
// Results, as for the update daemon:
//   0   the program is not installed; nothing was changed.
//   1   done: started and its pid file shows it running, or it was already running;
//       stopped, or it was not running (nothing to stop).
//   -1  failed: it did not come up, or did not exit, within kDaemonWaitMs.
#ifndef ZENT_APPLIANCE_HEARTBEAT_DAEMON_H_
#define ZENT_APPLIANCE_HEARTBEAT_DAEMON_H_

namespace zentddns {

constexpr char kHeartbeatProgram[] = "/usr/zent/sbin/ddnsheartbeatd";
constexpr char kHeartbeatPidFile[] = "/var/run/ddnsheartbeatd.pid";
constexpr int kDaemonWaitMs = 5000;

}  // namespace zentddns

#endif  // ZENT_APPLIANCE_HEARTBEAT_DAEMON_H_
