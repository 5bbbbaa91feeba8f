// Checks on the diagnostic lines the fake captured, for the module's tests.
#ifndef ZENT_TESTS_FAKE_EXPECT_LOG_H_
#define ZENT_TESTS_FAKE_EXPECT_LOG_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"

namespace fake {

// Exactly one line was written, at priority 3 (LOG_ERR) and with the module's
// prefix, and its text after the prefix is `message`. A fatal failure when the
// number of lines is not one.
inline void ExpectOneErrorLine(const std::string& message) {
  const std::vector<LogLine>& logs = W().logs;
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].priority, 3);
  EXPECT_TRUE(logs[0].modulePrefix);
  EXPECT_EQ(logs[0].message, message);
}

}  // namespace fake

#endif  // ZENT_TESTS_FAKE_EXPECT_LOG_H_
