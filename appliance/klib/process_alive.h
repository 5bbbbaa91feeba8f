// Process liveness: whether a program runs, judged by the kernel's process table.
//
// KLIBCBlProcessIsAlive (platform/klib.h) scans /proc and gives 1 only when some
// live process's "/proc/<pid>/exe" names exactly the given program, 0 otherwise
// (also for a null or empty program). A pid file is never consulted, so a stale
// pid, a pid reused by another program, or a script run by an interpreter (its exe
// is the interpreter) never counts. A zombie has no exe and does not count; nor
// does a process whose program file was replaced or removed since it started (its
// exe then ends in " (deleted)"). Processes this caller may not inspect are
// skipped.
#ifndef ZENT_APPLIANCE_KLIB_PROCESS_ALIVE_H_
#define ZENT_APPLIANCE_KLIB_PROCESS_ALIVE_H_

#include <sys/types.h>

namespace klib {

// True when /proc/<pid>/exe names exactly program.
bool ProcessRunsProgram(pid_t pid, const char* program);

}  // namespace klib

#endif  // ZENT_APPLIANCE_KLIB_PROCESS_ALIVE_H_
