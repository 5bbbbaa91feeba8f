/*
 * Turns an event into one line of text and appends it to the log file. ZENTLogSet1 joins the time,
 * level, category and id, and WordEvent adds the id's wording with the escaped strings put in. The
 * line is complete before the file is opened, so it can go out in a single write.
 */
#include "system_log.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "klib.h"

namespace klib {
namespace {

constexpr mode_t kLogFileMode = 0640;

struct LogMessage {
  unsigned int id;      // the event's message id
  const char* wording;  // its message; %1..%4 are the event's strings
};

// The null wording ends the lookup, so entries go before it. Placeholders may come in any order:
// 0x13100013 with "host", "a", "b" and "home" gives "DDNS record [home]: host changed from [a] to
// [b]."
constexpr LogMessage kLogMessages[] = {
    {0x13100003, "The DDNS update service was %1."},
    {0x13100004, "The DDNS update service could not be %1."},
    {0x13100005, "DDNS record [%1]: the password was changed."},
    {0x13100013, "DDNS record [%4]: %1 changed from [%2] to [%3]."},
    {0x13100029, "DDNS record [%2]: %1 succeeded."},
    {0x13100030, "DDNS record [%2]: %1 failed."},
    {0, nullptr},
};

constexpr char kUnwordedEvent[] = "event [%1] [%2] [%3] [%4]";

struct LogLevel {
  int level;         // the level number the caller passes
  const char* name;  // its name in the log line
};

constexpr LogLevel kLogLevels[] = {
    {1, "info"},
    {2, "warning"},
    {3, "error"},
    {0, nullptr},
};

// Appends s with every byte that could end or garble a line escaped.
void AppendEscaped(std::string* out, const char* s) {
  if (s == nullptr) return;
  for (; *s != '\0'; ++s) {
    // Where char is signed, a byte such as 0xc3 would be negative and fall under the 0x20 test
    // below; as unsigned it is copied unchanged.
    unsigned char c = static_cast<unsigned char>(*s);
    // Doubling the backslash keeps a string that holds '\' and 'n' distinct from an escaped line
    // feed.
    if (c == '\\') {
      out->append("\\\\");
    } else if (c == '\n') {
      out->append("\\n");
    } else if (c == '\r') {
      out->append("\\r");
    } else if (c == '\t') {
      out->append("\\t");
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      snprintf(hex, sizeof(hex), "\\x%02x", c);
      out->append(hex);
    } else {
      out->push_back(static_cast<char>(c));
    }
  }
}

const char* FindWording(unsigned int id) {
  for (const LogMessage* m = kLogMessages; m->wording != nullptr; ++m) {
    if (m->id == id) return m->wording;
  }
  return kUnwordedEvent;
}

std::string LevelName(int level) {
  for (const LogLevel* l = kLogLevels; l->name != nullptr; ++l) {
    if (l->level == level) return l->name;
  }
  return "level" + std::to_string(level);
}

std::string LocalTime() {
  time_t now = time(nullptr);
  struct tm local;
  char text[64];
  if (localtime_r(&now, &local) == nullptr ||
      strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S%z", &local) == 0) {
    // Falls back to the seconds since the epoch, so the line still carries a time.
    return std::to_string(static_cast<long long>(now));
  }
  return text;
}

}  // namespace

std::string WordEvent(unsigned int message_id, const char* const strings[4]) {
  std::string message;
  for (const char* w = FindWording(message_id); *w != '\0'; ++w) {
    // At the last character w[1] is the closing NUL, so a trailing '%' is copied as it stands, and
    // so is "%5".
    if (w[0] == '%' && w[1] >= '1' && w[1] <= '4') {
      // The inserted string is not scanned again: a "%2" inside it stays as text.
      AppendEscaped(&message, strings[w[1] - '1']);
      ++w;
    } else {
      message.push_back(*w);
    }
  }
  return message;
}

}  // namespace klib

extern "C" int ZENTLogSet1(int category, int level, unsigned int messageId, const char* s1,
                           const char* s2, const char* s3, const char* s4) {
  const char* const strings[4] = {s1, s2, s3, s4};
  char id[16];
  snprintf(id, sizeof(id), "0x%08x", messageId);
  std::string line = klib::LocalTime();
  line.append(" ").append(klib::LevelName(level));
  line.append(" ").append(std::to_string(category));
  line.append(" ").append(id);
  line.append(" ").append(klib::WordEvent(messageId, strings));
  line.push_back('\n');

  // O_NONBLOCK keeps a FIFO planted at the path from hanging the caller.
  int fd =
      open(klib::kSystemLogFile,
           O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, klib::kLogFileMode);
  if (fd < 0) return -1;
  struct stat st;
  int result = -1;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    ssize_t written;
    do {
      written = write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    // A short write counts as failure and is not continued, since the rest could land after
    // another writer's line.
    result = written == static_cast<ssize_t>(line.size()) ? 0 : -1;
  }
  close(fd);
  return result;
}
