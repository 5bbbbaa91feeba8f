/*
 * Tells whether a program runs by walking the numeric entries of /proc and comparing each one's
 * exe link with the given path, up to the first match.
 */
#include "process_alive.h"

#include <dirent.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "klib.h"

namespace klib {

bool ProcessRunsProgram(pid_t pid, const char* program) {
  char link[64];
  char target[PATH_MAX + 1];
  snprintf(link, sizeof(link), "/proc/%d/exe", static_cast<int>(pid));
  // readlink adds no NUL, so one byte of the buffer is held back for it.
  ssize_t length = readlink(link, target, sizeof(target) - 1);
  // A target that fills the buffer may have been cut: it cannot be compared.
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof(target) - 1)) return false;
  target[length] = '\0';
  return strcmp(target, program) == 0;
}

}  // namespace klib

extern "C" int KLIBCBlProcessIsAlive(const char* program) {
  if (program == nullptr || program[0] == '\0') return 0;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return 0;
  int alive = 0;
  while (struct dirent* entry = readdir(proc)) {
    char* end = nullptr;
    long pid = strtol(entry->d_name, &end, 10);
    // Only a name that is wholly a positive number is a process: "self" has no digits to parse,
    // and "12ab" would stop at 'a'.
    if (end == entry->d_name || *end != '\0' || pid <= 0) continue;
    if (klib::ProcessRunsProgram(static_cast<pid_t>(pid), program)) {
      alive = 1;
      break;
    }
  }
  closedir(proc);
  return alive;
}
