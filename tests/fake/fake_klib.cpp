// The core system library and the system log of the fake world.
#include <cstdio>
#include <cstring>

#include "fake_internal.h"
#include "klib.h"

using fake::Journal;
using fake::Scripted;
using fake::Text;
using fake::W;

namespace {

// Refuses an empty key and any character that would break up a key="value" line.
bool BadKey(const char* key) {
  if (key == nullptr || *key == '\0') return true;
  return strpbrk(key, "= \t\"\r\n") != nullptr;
}

// Spaces, tabs and "=" are allowed here, unlike in a key, because the value stands between quotes.
// An empty value is valid too.
bool BadValue(const char* value) { return value == nullptr || strpbrk(value, "\"\r\n") != nullptr; }

// Cuts the text to fit and always terminates it: "abcdef" into size 4 becomes "abc". A size of
// zero or less writes nothing.
void CopyOut(char* buffer, int size, const std::string& text) {
  if (size <= 0) return;
  snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
}

}  // namespace

extern "C" {

int KLIBCFileSetKeyValue(const char* path, const char* key, const char* value, const char* format) {
  Journal("KLIBCFileSetKeyValue(" + Text(path) + ", " + Text(key) + ", " + Text(value) + ")");
  int result;
  if (Scripted("KLIBCFileSetKeyValue", Text(path), &result)) return result;
  if (path == nullptr || BadKey(key) || BadValue(value)) return -1;
  // The fake keeps keys in a map and writes no lines, so it cannot apply the format. It accepts
  // only the one that gives key="value" and fails for any other.
  if (format == nullptr || strcmp(format, "%s=\"%s\"\n") != 0) return -1;
  // Creates the file and the key when they are missing and replaces an existing value.
  W().files[path][key] = value;
  return 1;
}

// Returns -1 for a missing file, 0 for a missing key and 1 for a value found. The buffer is
// written only in the last case, so a scripted result leaves it unchanged.
int KLIBCFileGetKeyValue(const char* path, const char* key, char* value, int size, int flags) {
  Journal("KLIBCFileGetKeyValue(" + Text(path) + ", " + Text(key) + ")");
  (void)flags;
  int result;
  if (Scripted("KLIBCFileGetKeyValue", Text(path), &result)) return result;
  auto file = W().files.find(Text(path));
  if (file == W().files.end()) return -1;
  auto entry = file->second.find(Text(key));
  if (entry == file->second.end()) return 0;
  CopyOut(value, size, entry->second);
  return 1;
}

int KLIBCBlProcessIsAlive(const char* program) {
  Journal("KLIBCBlProcessIsAlive(" + Text(program) + ")");
  int result;
  if (Scripted("KLIBCBlProcessIsAlive", Text(program), &result)) return result;
  return W().running.count(Text(program)) ? 1 : 0;
}

int KLIBCExec(const char* program, const char* arg1, const char* arg2, const char* arg3,
              const char* arg4) {
  std::string entry = "KLIBCExec(" + Text(program);
  for (const char* arg : {arg1, arg2, arg3, arg4}) {
    // The first null ends the arguments; later ones are not journaled.
    if (arg == nullptr) break;
    entry += ", " + std::string(arg);
  }
  Journal(entry + ")");
  int result;
  if (Scripted("KLIBCExec", Text(program), &result)) return result;
  // Nothing is run: an installed program counts as having succeeded.
  return W().installed.count(Text(program)) ? 0 : -1;
}

int KLIBGetCustomSerialNumber(char* buffer, int size) {
  Journal("KLIBGetCustomSerialNumber(" + std::to_string(size) + ")");
  int result;
  if (Scripted("KLIBGetCustomSerialNumber", "", &result)) return result;
  CopyOut(buffer, size, W().customSerial);
  return 0;
}

int KLIBGetSerialNumber(char* buffer, int size) {
  Journal("KLIBGetSerialNumber(" + std::to_string(size) + ")");
  int result;
  if (Scripted("KLIBGetSerialNumber", "", &result)) return result;
  CopyOut(buffer, size, W().serial);
  return 0;
}

int KLIBNetGetInterfaceInfo(_tag_NET_INTERFACE_INFO_* entries, int capacity, int selector) {
  Journal("KLIBNetGetInterfaceInfo(" + std::to_string(capacity) + ", " + std::to_string(selector) +
          ")");
  int result;
  if (Scripted("KLIBNetGetInterfaceInfo", "", &result)) return result;
  if (selector != 18) return -1;
  int filled = 0;
  for (const _tag_NET_INTERFACE_INFO_& entry : W().haInterfaces) {
    // Stops at the caller's capacity, so the array is never overrun.
    if (filled == capacity) break;
    entries[filled++] = entry;
  }
  // A haReportedCount of zero or more replaces the true count, so the result can differ from the
  // entries written: with 2 filled and 5 set, the caller is told 5. A negative one reports what
  // was filled.
  return W().haReportedCount >= 0 ? W().haReportedCount : filled;
}

int ZENTHAIsRunning(void) {
  Journal("ZENTHAIsRunning()");
  int result;
  if (Scripted("ZENTHAIsRunning", "", &result)) return result;
  return W().haRunning ? 1 : 0;
}

int ZENTLogSet1(int category, int level, unsigned int messageId, const char* s1, const char* s2,
                const char* s3, const char* s4) {
  // Needs 11 bytes: "0x", eight digits and the terminator. Message id 0x1 is journaled as
  // 0x00000001.
  char id[16];
  snprintf(id, sizeof(id), "0x%08x", messageId);
  Journal("ZENTLogSet1(" + std::to_string(category) + ", " + std::to_string(level) + ", " + id +
          ", " + Text(s1) + ", " + Text(s2) + ", " + Text(s3) + ", " + Text(s4) + ")");
  W().events.push_back(
      fake::Event{category, level, messageId, Text(s1), Text(s2), Text(s3), Text(s4)});
  return 0;
}

}  // extern "C"
