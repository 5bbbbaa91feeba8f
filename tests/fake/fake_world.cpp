/*
 * Keeps the one in-memory world behind the fake platform and gives tests the means to prepare and
 * inspect it. A test fills the world through Store(), SetValue() and Script(); Scripted() then
 * decides whether a rule answers a call. Journal() appends calls, and ObserveAnswer() adds handler
 * answers to the same list, so Find() can compare their order. The state is a single static object
 * changed without a lock, so it must be used from one thread at a time and lasts until Reset()
 * replaces it.
 */
#include <pthread.h>

#include <cstring>

#include "fake_internal.h"
#include "fake_platform.h"

namespace fake {

World& W() {
  static World world;
  return world;
}

void Reset() {
  W() = World();
  // Indexing alone creates the file with no keys, so a lookup there misses the key and not the
  // file.
  W().files[kSettingsFile];
  W().installed = {kDdnsd, kRelayd};
}

void Script(const std::string& function, int result, const std::string& arg, int nth) {
  // The order differs from this function's parameters: nth comes before result, and as both are
  // int, a swap would still compile.
  W().rules.push_back(World::Rule{function, arg, nth, result});
}

bool Scripted(const char* function, const std::string& arg, int* result) {
  for (World::Rule& rule : W().rules) {
    if (rule.function != function) continue;
    if (!rule.arg.empty() && rule.arg != arg) continue;
    // Counts only the calls that reach this rule. With two rules of nth 1 and nth 2 for one
    // function, the first rule answers call 1 unseen by the second, which therefore answers call
    // 3.
    ++rule.seen;
    if (rule.nth != 0 && rule.nth != rule.seen) continue;
    *result = rule.result;
    return true;
  }
  return false;
}

void Journal(const std::string& entry) { W().journal.push_back(entry); }

std::string Text(const char* text) { return text == nullptr ? "" : text; }

// Relies on a stack that grows downward: frames of the callers lie above marker and below the top
// of this thread's stack. Heap, static and null pointers give false.
bool OnStackAbove(const void* p, const void* marker) {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
  void* base = nullptr;
  size_t size = 0;
  pthread_attr_getstack(&attr, &base, &size);
  pthread_attr_destroy(&attr);
  const char* top = static_cast<const char*>(base) + size;
  const char* q = static_cast<const char*>(p);
  return q > static_cast<const char*>(marker) && q < top;
}

bool BadSectionName(const char* name) {
  if (name == nullptr) return true;
  size_t length = strlen(name);
  if (length == 0 || length > 15) return true;
  if (name[0] == ' ' || name[length - 1] == ' ') return true;
  for (size_t i = 0; i < length; ++i) {
    // Unsigned, so that bytes from 0x80 up do not turn negative and pass for control characters.
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f || c == '[' || c == ']' || c == '=' || c == '"') return true;
  }
  return false;
}

void ApplyTimedWrites() {
  for (const TimedWrite& write : W().timedWrites) {
    if (write.at <= W().now) W().files[write.path][write.key] = write.value;
  }
  // Keeps what is not yet due. At now = 5, writes for 3 and 5 have been applied and one for 8
  // stays; of two due writes to one key, the later in the list wins.
  std::vector<TimedWrite> later;
  for (const TimedWrite& write : W().timedWrites) {
    if (write.at > W().now) later.push_back(write);
  }
  W().timedWrites = later;
}

static void ObserveAnswer(const ZENT::APIAnswer& answer, void*) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  std::string data = Json::writeString(builder, answer.data);
  if (answer.success) {
    Journal("answer success " + data);
  } else {
    Journal("answer error " + std::to_string(answer.code) + " " + data);
  }
}

void Observe(ZENT::APIResponse& response) { response.SetObserver(ObserveAnswer, nullptr); }

_tag_DDNS_INFO_ MakeRecord(const char* id, const char* enable, const char* heartbeat) {
  _tag_DDNS_INFO_ record;
  memset(&record, 0, sizeof(record));
  snprintf(record.enable, sizeof(record.enable), "%s", enable);
  snprintf(record.id, sizeof(record.id), "%s", id);
  snprintf(record.hostname, sizeof(record.hostname), "%s.example.com", id);
  snprintf(record.username, sizeof(record.username), "user");
  snprintf(record.passwd, sizeof(record.passwd), "secret");
  snprintf(record.net, sizeof(record.net), "wan");
  snprintf(record.ip, sizeof(record.ip), "1.2.3.4");
  snprintf(record.heartbeat, sizeof(record.heartbeat), "%s", heartbeat);
  return record;
}

void Store(const std::string& section, const _tag_DDNS_INFO_& record) {
  for (auto& entry : W().store) {
    if (entry.first == section) {
      // Replacing in place keeps the section's position, which Sections() reports.
      entry.second = record;
      return;
    }
  }
  W().store.emplace_back(section, record);
}

// The pointer goes into the store's vector, so adding a section or calling Reset() can leave it
// dangling.
const _tag_DDNS_INFO_* Stored(const std::string& section) {
  for (const auto& entry : W().store) {
    if (entry.first == section) return &entry.second;
  }
  return nullptr;
}

std::vector<std::string> Sections() {
  std::vector<std::string> names;
  for (const auto& entry : W().store) names.push_back(entry.first);
  return names;
}

std::optional<std::string> Value(const std::string& path, const std::string& key) {
  auto file = W().files.find(path);
  if (file == W().files.end()) return std::nullopt;
  auto value = file->second.find(key);
  if (value == file->second.end()) return std::nullopt;
  return value->second;
}

void SetValue(const std::string& path, const std::string& key, const std::string& value) {
  W().files[path][key] = value;
}

int Find(const std::string& entry, bool prefix) {
  const std::vector<std::string>& journal = W().journal;
  for (size_t i = 0; i < journal.size(); ++i) {
    if (prefix ? journal[i].rfind(entry, 0) == 0 : journal[i] == entry) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int Count(const std::string& entry, bool prefix) {
  int count = 0;
  for (const std::string& e : W().journal) {
    if (prefix ? e.rfind(entry, 0) == 0 : e == entry) ++count;
  }
  return count;
}

std::vector<std::string> Entries(const std::string& prefix) {
  std::vector<std::string> entries;
  for (const std::string& e : W().journal) {
    if (e.rfind(prefix, 0) == 0) entries.push_back(e);
  }
  return entries;
}

std::vector<std::string> Messages() {
  std::vector<std::string> messages;
  for (const LogLine& line : W().logs) messages.push_back(line.message);
  return messages;
}

Call::Call(const Json::Value& params) : request("test", "test", 1, params) { Observe(response); }

}  // namespace fake
