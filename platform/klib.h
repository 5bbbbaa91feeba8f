// The appliance's core system library, its cluster query and its system log:
// plain C functions on NUL-terminated texts.
#ifndef ZENT_PLATFORM_KLIB_H_
#define ZENT_PLATFORM_KLIB_H_

// One network interface entry of KLIBNetGetInterfaceInfo: 132 bytes, the name at
// byte 0 and the address text at byte 22, both NUL-terminated within their field.
struct _tag_NET_INTERFACE_INFO_ {
  char name[22];
  char address[110];
};
static_assert(sizeof(_tag_NET_INTERFACE_INFO_) == 132, "interface entry layout");

extern "C" {

// Key-value files: lines key="value". The line format is always "%s=\"%s\"\n".
// Set: negative when not written; otherwise the key's line holds the value.
int KLIBCFileSetKeyValue(const char* path, const char* key, const char* value, const char* format);
// Get: positive when found (value copied, NUL-terminated, cut to size - 1), 0 when
// the key is absent, negative when the file cannot be read.
int KLIBCFileGetKeyValue(const char* path, const char* key, char* value, int size, int flags);

// 1 when a live process runs exactly that program, 0 otherwise.
int KLIBCBlProcessIsAlive(const char* program);

// Runs program with up to four arguments (null ends the list), no shell, and waits.
// 0 for exit status 0; negative when it cannot be started, fails or is killed.
int KLIBCExec(const char* program, const char* arg1, const char* arg2, const char* arg3,
              const char* arg4);

// Serial numbers. Negative on failure; otherwise the text is in buffer (the custom
// one may be empty when none is set).
int KLIBGetCustomSerialNumber(char* buffer, int size);
int KLIBGetSerialNumber(char* buffer, int size);

// Fills up to capacity entries; selector 18 asks for the cluster's interfaces.
// The number of entries filled, or negative on failure.
int KLIBNetGetInterfaceInfo(_tag_NET_INTERFACE_INFO_* entries, int capacity, int selector);

// Non-zero while the appliance runs as a high-availability cluster.
int ZENTHAIsRunning(void);

// Appends one event to the appliance's system log: category 2, level 1, the message
// id and four strings ("" for those that carry nothing). The result is not examined.
int ZENTLogSet1(int category, int level, unsigned int messageId, const char* s1, const char* s2,
                const char* s3, const char* s4);

}  // extern "C"

#endif  // ZENT_PLATFORM_KLIB_H_
