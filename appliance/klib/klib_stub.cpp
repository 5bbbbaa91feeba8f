// Placeholder until the core system library is built: every call fails.
#include "klib.h"

extern "C" {
int KLIBCFileSetKeyValue(const char*, const char*, const char*, const char*) { return -1; }
// The buffer is left as it was, so a caller must look at the result before reading it.
int KLIBCFileGetKeyValue(const char*, const char*, char*, int, int) { return -1; }
// Gives 0, the answer for a program that is not running; -1 would pass a plain non-zero test as
// alive.
int KLIBCBlProcessIsAlive(const char*) { return 0; }
int KLIBCExec(const char*, const char*, const char*, const char*, const char*) { return -1; }
int KLIBGetCustomSerialNumber(char*, int) { return -1; }
int KLIBGetSerialNumber(char*, int) { return -1; }
int KLIBNetGetInterfaceInfo(_tag_NET_INTERFACE_INFO_*, int, int) { return -1; }
int ZENTHAIsRunning(void) { return 0; }
int ZENTLogSet1(int, int, unsigned int, const char*, const char*, const char*, const char*) {
  return -1;
}
}
