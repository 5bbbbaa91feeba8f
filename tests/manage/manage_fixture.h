// Helpers of the record management tests: complete record parameters, journal order
// and the audit events and diagnostic lines as they were written.
#ifndef ZENT_TESTS_MANAGE_MANAGE_FIXTURE_H_
#define ZENT_TESTS_MANAGE_MANAGE_FIXTURE_H_

#include <string>
#include <vector>

#include "fake_platform.h"

namespace manage_test {

// Parameters of a complete record of that provider.
inline Json::Value RecordParams(const char* provider) {
  Json::Value params(Json::objectValue);
  params["enable"] = true;
  params["provider"] = provider;
  params["hostname"] = std::string(provider) + ".example.com";
  params["username"] = "user";
  params["passwd"] = "secret";
  params["heartbeat"] = false;
  params["net"] = "wan";
  params["ip"] = "1.2.3.4";
  return params;
}

// Every entry of `entries` is in the journal, each after the one before it. An entry
// ending in '*' matches any journal entry that starts with the text before it.
inline void ExpectInOrder(const std::vector<std::string>& entries) {
  const std::vector<std::string>& journal = fake::W().journal;
  size_t next = 0;
  for (const std::string& entry : entries) {
    bool prefix = !entry.empty() && entry.back() == '*';
    std::string text = prefix ? entry.substr(0, entry.size() - 1) : entry;
    size_t i = next;
    while (i < journal.size() && !(prefix ? journal[i].rfind(text, 0) == 0 : journal[i] == text)) {
      ++i;
    }
    if (i == journal.size()) {
      ADD_FAILURE() << "not found after entry " << next << ": " << entry;
      return;
    }
    next = i + 1;
  }
}

// The audit events as journaled: "ZENTLogSet1(2, 1, 0x13100029, add, A, , )".
inline std::vector<std::string> Events() { return fake::Entries("ZENTLogSet1("); }

// The entry of one audit event, category 2 and level 1.
inline std::string Event(const char* id, const std::string& s1, const std::string& s2 = "",
                         const std::string& s3 = "", const std::string& s4 = "") {
  return "ZENTLogSet1(2, 1, " + std::string(id) + ", " + s1 + ", " + s2 + ", " + s3 + ", " + s4 +
         ")";
}

// The formats of the captured diagnostic lines, each with the "%s:%d " prefix and
// the module's prefix on the line itself.
inline std::vector<std::string> Formats() {
  std::vector<std::string> formats;
  for (const fake::LogLine& line : fake::W().logs) {
    EXPECT_EQ(line.priority, 3) << line.text;
    EXPECT_TRUE(line.modulePrefix) << line.text;
    formats.push_back(line.format);
  }
  return formats;
}

inline std::vector<std::string> Answers() { return fake::Entries("answer "); }

}  // namespace manage_test

#endif  // ZENT_TESTS_MANAGE_MANAGE_FIXTURE_H_
