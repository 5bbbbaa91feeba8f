/*
 * Reads each serial with KLIBCFileGetKeyValue and turns that call's 1, 0 or -1 into 0 or -1.
 */
#include "serial_number.h"

#include "klib.h"

extern "C" int KLIBGetCustomSerialNumber(char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return -1;
  int found = KLIBCFileGetKeyValue(klib::kSettingsFile, klib::kCustomSerialKey, buffer, size, 0);
  // An absent key gives 0 and counts as success, with "" already in the buffer.
  return found < 0 ? -1 : 0;
}

extern "C" int KLIBGetSerialNumber(char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return -1;
  int found =
      KLIBCFileGetKeyValue(klib::kFactorySettingsFile, klib::kFactorySerialKey, buffer, size, 0);
  if (found <= 0 || buffer[0] == '\0') {
    buffer[0] = '\0';
    return -1;
  }
  return 0;
}
