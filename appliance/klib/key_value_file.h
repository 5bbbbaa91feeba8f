// Key-value files: the appliance's settings and state files of lines key="value".
//
// KLIBCFileSetKeyValue and KLIBCFileGetKeyValue (platform/klib.h) work on these
// files through safe_file.h: every reader takes the shared lock and every writer
// the exclusive lock of "<path>.lock", and a write replaces the whole file
// atomically, keeping its mode (a new file is 0644). A symlink at the path is
// neither read nor written through: a read of it fails and a write is refused.
//
// The format:
//   - a line is key="value" followed by a line feed; a value may also be stored
//     without quotes (key=value), and a last line may lack its line feed;
//   - the key's line is the first line that begins with the key followed by '=';
//     any other line (comments, blank lines, other keys, odd lines) is kept byte
//     for byte by a write;
//   - a write replaces the key's line in place, drops later duplicate lines of
//     the same key (so that every reader agrees on the value), or appends the
//     line when the key is absent. It always writes key="value" and a line feed, whatever line
//     format the caller passes, so that callers cannot write a line the readers
//     would misread.
//   - refused, with nothing written: a key that is empty or holds '=', '"', a
//     blank or other white space, or a line break; a value that holds '"' or a
//     line break ('\n' or '\r').
//
// Results:
//   KLIBCFileSetKeyValue  1 written; -1 refused, or the file could not be read,
//                         locked or replaced: the file is unchanged.
//   KLIBCFileGetKeyValue  1 found (also for an empty value): the value, cut to
//                         size - 1 bytes, NUL-terminated, is in the buffer;
//                         0 key absent (or a key that no line can hold): the
//                         buffer holds ""; -1 the file cannot be read (absent, a
//                         symlink, not a regular file) or a null argument or a
//                         size below 1: the buffer holds "" where it can.
#ifndef ZENT_APPLIANCE_KLIB_KEY_VALUE_FILE_H_
#define ZENT_APPLIANCE_KLIB_KEY_VALUE_FILE_H_

#include <string>
#include <string_view>

namespace klib {

// True when a line key="..." can hold key and be found again.
bool IsValidKey(std::string_view key);
// True when a line key="value" can hold value and give it back unchanged.
bool IsValidValue(std::string_view value);

// The value of key in the text of a key-value file. True when the key has a line.
bool FindKeyValue(std::string_view text, std::string_view key, std::string* value);

// Rewrites text so that key's line holds value, as described above. Key and value
// must be valid.
void PutKeyValue(std::string* text, std::string_view key, std::string_view value);

}  // namespace klib

#endif  // ZENT_APPLIANCE_KLIB_KEY_VALUE_FILE_H_
