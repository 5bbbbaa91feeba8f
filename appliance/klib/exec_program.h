// Running a program: KLIBCExec (platform/klib.h).
//
// The program is started directly with fork and execv: no shell and no PATH
// search, so an argument is passed to it byte for byte, whatever it holds. Its
// arguments are the first ones up to the first null (at most four); argv[0] is the
// program path. It inherits standard output and error, reads standard input from
// /dev/null, and gets no other descriptor of the caller (a lock held by the caller
// never leaks into a daemon it starts). The call waits for the program to end.
//
// Results: 0 the program exited with status 0; -1 it could not be started (a null
// or relative path, missing, not executable, fork failed); -2 it exited with a
// non-zero status; -3 it was killed by a signal; -4 its end could not be awaited
// (for example SIGCHLD ignored by the caller).
#ifndef ZENT_APPLIANCE_KLIB_EXEC_PROGRAM_H_
#define ZENT_APPLIANCE_KLIB_EXEC_PROGRAM_H_

namespace klib {

constexpr int kExecNotStarted = -1;
constexpr int kExecFailed = -2;
constexpr int kExecKilled = -3;
constexpr int kExecLost = -4;

}  // namespace klib

#endif  // ZENT_APPLIANCE_KLIB_EXEC_PROGRAM_H_
