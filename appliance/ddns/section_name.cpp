/*
 * Accepts a name only if it reads back unchanged from a "[name]" line and fits a list node.
 */
#include "section_name.h"

#include <cstring>

namespace zentddns {

bool ValidSectionName(const char* name) {
  if (name == nullptr) return false;
  // Scans at most 16 bytes, enough to tell 15 from too long.
  size_t length = strnlen(name, kMaxSectionName + 1);
  if (length == 0 || length > kMaxSectionName) return false;
  if (name[0] == ' ' || name[length - 1] == ' ') return false;
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f) return false;
    if (c == '[' || c == ']' || c == '=' || c == '"') return false;
  }
  return true;
}

}  // namespace zentddns
