// The appliance's serial numbers, read from its settings files.
//
//   custom serial   key "custom_serial" of "/etc/zentinfo.conf": set by the
//                   administrator, may be absent or empty;
//   factory serial  key "serial" of "/etc.defaults/zentinfo.conf": written at the
//                   factory, never empty on a sound appliance.
//
// KLIBGetCustomSerialNumber(buffer, size): 0 and the custom serial in the buffer
// ("" when the key is absent or empty); -1 when "/etc/zentinfo.conf" cannot be
// read, or for a null buffer or a size below 1.
// KLIBGetSerialNumber(buffer, size): 0 and the factory serial in the buffer; -1
// when the defaults file cannot be read or holds no serial (absent or empty key),
// or for a null buffer or a size below 1.
// In both, a longer text is cut to size - 1 bytes and the buffer always ends with
// a NUL; on failure it holds "".
#ifndef ZENT_APPLIANCE_KLIB_SERIAL_NUMBER_H_
#define ZENT_APPLIANCE_KLIB_SERIAL_NUMBER_H_

namespace klib {

constexpr char kSettingsFile[] = "/etc/zentinfo.conf";
constexpr char kFactorySettingsFile[] = "/etc.defaults/zentinfo.conf";
constexpr char kCustomSerialKey[] = "custom_serial";
constexpr char kFactorySerialKey[] = "serial";

}  // namespace klib

#endif  // ZENT_APPLIANCE_KLIB_SERIAL_NUMBER_H_
