// Replaces sleep, syslog (with its fortified twin), system, and calloc/free of the
// interface array in the test programs. A test program's own definitions take
// precedence over the C library's.
#include <syslog.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fake_internal.h"

// The C library's allocator under its internal names. The replacements below must use these, since
// calling calloc or free would only lead back to themselves.
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void __libc_free(void* p);

namespace {

void* gInterfaceArray = nullptr;

void Capture(int priority, const char* format, va_list args) {
  char text[4096];
  vsnprintf(text, sizeof(text), format, args);
  fake::LogLine line{priority, format, text, text, false};
  const char* kPrefix = "webapi-DDNS:";
  if (strncmp(text, kPrefix, strlen(kPrefix)) == 0) {
    const char* p = text + strlen(kPrefix);
    const char* digits = p;
    while (*p >= '0' && *p <= '9') ++p;
    // At least one digit and then a space must follow the prefix. "webapi-DDNS:42 failed" gives
    // the message "failed", while "webapi-DDNS: failed" is kept whole and not marked as prefixed.
    if (p > digits && *p == ' ') {
      line.message = p + 1;
      line.modulePrefix = true;
    }
  }
  fake::W().logs.push_back(line);
  fake::Journal("syslog(" + std::to_string(priority) + ", " + line.message + ")");
}

}  // namespace

extern "C" {

unsigned int sleep(unsigned int seconds) {
  fake::Journal("sleep(" + std::to_string(seconds) + ")");
  // Moves the fake clock instead of waiting, so tests take no real time.
  fake::W().now += seconds;
  fake::ApplyTimedWrites();
  return 0;
}

void syslog(int priority, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Capture(priority, format, args);
  va_end(args);
}

// Calls to syslog end up here when the C library's fortified headers are in use.
void __syslog_chk(int priority, int flag, const char* format, ...) {
  (void)flag;
  va_list args;
  va_start(args, format);
  Capture(priority, format, args);
  va_end(args);
}

int system(const char* command) {
  std::string text = fake::Text(command);
  fake::Journal("system(" + text + ")");
  fake::W().commands.push_back(text);
  if (text == fake::kEmptyStoreCommand) fake::W().store.clear();
  return 0;
}

void* calloc(size_t count, size_t size) {
  // The array is recognised only by its count and element size; other requests pass straight
  // through.
  if (count == 12 && size == sizeof(_tag_NET_INTERFACE_INFO_)) {
    fake::Journal("calloc(12, 132)");
    if (fake::W().failInterfaceAlloc) return nullptr;
    void* p = __libc_calloc(count, size);
    gInterfaceArray = p;
    ++fake::W().interfaceAllocs;
    return p;
  }
  return __libc_calloc(count, size);
}

void free(void* p) {
  // The null check matters because gInterfaceArray is null while no array is held. It is cleared
  // before journaling, so frees made meanwhile are not counted.
  if (p != nullptr && p == gInterfaceArray) {
    gInterfaceArray = nullptr;
    ++fake::W().interfaceFrees;
    fake::Journal("free(interfaces)");
  }
  __libc_free(p);
}

}  // extern "C"
