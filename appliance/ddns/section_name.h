// The rule for section names of the sectioned files ("/etc/ddns.conf", the
// provider file). A section name is also a record id and the key of the record's
// lines in the status files, so a name that would break either format is refused.
#ifndef ZENT_APPLIANCE_DDNS_SECTION_NAME_H_
#define ZENT_APPLIANCE_DDNS_SECTION_NAME_H_

#include <cstddef>

namespace zentddns {

constexpr size_t kMaxSectionName = 15;  // the name field of a list node is 16 bytes

// True for a name of 1 to 15 characters without '[', ']', '=', '"', a control
// character (below 0x20, or 0x7f), and without a leading or trailing blank.
// Null is not a valid name.
bool ValidSectionName(const char* name);

}  // namespace zentddns

#endif  // ZENT_APPLIANCE_DDNS_SECTION_NAME_H_
