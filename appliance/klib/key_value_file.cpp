/*
 * Parses and edits text made of key="value" lines, and reads or rewrites such a file under its
 * lock. The lookup and the edit both walk the text with ForEachLine and recognise a key's line
 * with LineHasKey, so they agree on which line counts. A set checks key and value first, then has
 * PutKeyValue edit the text in memory while UpdateFile holds the exclusive lock. A get reads the
 * whole file, normally under the shared lock, and copies out the first match.
 */
#include "key_value_file.h"

#include <errno.h>
#include <string.h>

#include <string>

#include "klib.h"
#include "safe_file.h"

namespace klib {
namespace {

constexpr mode_t kNewFileMode = 0644;

// The line's key is found when the line begins with it followed by '='.
bool LineHasKey(std::string_view line, std::string_view key) {
  // The line must be longer than the key, or the index of the '=' would be out of range. For key
  // "serial", the line "serial_no=1" has '_' at index 6 and does not match.
  return line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
         line[key.size()] == '=';
}

// Calls visit(begin, end) for each line, end past its line feed (if any).
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t feed = text.find('\n', begin);
    // The text "a=1\nb=2" gives the ranges 0 to 4 and 4 to 7.
    size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
    if (!visit(begin, end)) return;
    begin = end;
  }
}

std::string_view WithoutFeed(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

void CopyOut(std::string_view value, char* buffer, int size) {
  // Needs size of at least 1, which the caller checks, as one byte is kept for the NUL: "abcdef"
  // with size 4 is stored as "abc".
  size_t length = value.size() < static_cast<size_t>(size - 1) ? value.size() : size - 1;
  memcpy(buffer, value.data(), length);
  buffer[length] = '\0';
}

}  // namespace

bool IsValidKey(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key) {
    if (c == '=' || c == '"' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
        c == '\f') {
      return false;
    }
  }
  return true;
}

bool IsValidValue(std::string_view value) {
  return value.find_first_of("\"\n\r") == std::string_view::npos;
}

bool FindKeyValue(std::string_view text, std::string_view key, std::string* value) {
  bool found = false;
  ForEachLine(text, [&](size_t begin, size_t end) {
    std::string_view line = WithoutFeed(text.substr(begin, end - begin));
    if (!LineHasKey(line, key)) return true;
    std::string_view rest = line.substr(key.size() + 1);
    // The length test keeps a lone quote from serving as both the opening and the closing one.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
      rest = rest.substr(1, rest.size() - 2);
    }
    value->assign(rest);
    found = true;
    return false;
  });
  return found;
}

void PutKeyValue(std::string* text, std::string_view key, std::string_view value) {
  std::string line;
  line.append(key).append("=\"").append(value).append("\"\n");
  std::string result;
  bool placed = false;
  // This view points into *text, so the new text is built apart and swapped in only at the end.
  std::string_view old = *text;
  ForEachLine(old, [&](size_t begin, size_t end) {
    std::string_view current = old.substr(begin, end - begin);
    if (!LineHasKey(WithoutFeed(current), key)) {
      result.append(current);
    } else if (!placed) {
      result.append(line);
      placed = true;
    }
    return true;
  });
  if (!placed) {
    // Without this feed, appending b to "a=1" would give the single line a=1b="2".
    if (!result.empty() && result.back() != '\n') result.push_back('\n');
    result.append(line);
  }
  text->swap(result);
}

}  // namespace klib

extern "C" int KLIBCFileSetKeyValue(const char* path, const char* key, const char* value,
                                    const char* /*format*/) {
  if (path == nullptr || key == nullptr || value == nullptr) return -1;
  if (!klib::IsValidKey(key) || !klib::IsValidValue(value)) return -1;
  int result = klib::UpdateFile(path, klib::kNewFileMode, klib::ModeRule::kKeepExisting,
                                [&](std::string* text, bool) {
                                  klib::PutKeyValue(text, key, value);
                                  return 0;
                                });
  return result == 0 ? 1 : -1;
}

extern "C" int KLIBCFileGetKeyValue(const char* path, const char* key, char* value, int size,
                                    int /*flags*/) {
  if (value != nullptr && size > 0) value[0] = '\0';
  if (path == nullptr || key == nullptr || value == nullptr || size <= 0) return -1;
  klib::FileLock lock;
  int locked = lock.Acquire(path, klib::FileLock::Mode::kShared);
  // A reader that may not make the lock file (a read-only folder, another user's
  // folder) still reads a whole file: every replacement is an atomic rename.
  if (locked != 0 && locked != -EACCES && locked != -EROFS) return -1;
  std::string text;
  if (klib::ReadFileNoFollow(path, &text) != 0) return -1;
  // Tested after the read, so that an unreadable file gives -1 even for a key no line can hold.
  if (!klib::IsValidKey(key)) return 0;
  std::string found;
  if (!klib::FindKeyValue(text, key, &found)) return 0;
  klib::CopyOut(found, value, size);
  return 1;
}
