// The host's loader and dispatcher against a module of probing handlers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "answer_json.h"
#include "method_dispatch.h"
#include "module_loader.h"

namespace zent_webapi {
namespace {

// Accepts bare values such as "null" or a quoted string as well as objects, which the case table
// needs. A parse failure is reported with EXPECT, because ASSERT cannot be used in a function that
// returns a value.
Json::Value Parse(const char* text) {
  Json::Value value;
  Json::CharReaderBuilder reader;
  std::string why;
  std::unique_ptr<Json::CharReader> parser(reader.newCharReader());
  const std::string s(text);
  EXPECT_TRUE(parser->parse(s.data(), s.data() + s.size(), &value, &why)) << text;
  return value;
}

class HostDispatchTest : public ::testing::Test {
 protected:
  // Loads the probe module anew for each test. A failed ASSERT here keeps the test body from
  // running on an incomplete method list.
  void SetUp() override {
    std::vector<std::string> problems;
    ASSERT_EQ(1, LoadModules(PROBE_MODULE_DIR, &methods_, &problems));
    ASSERT_TRUE(problems.empty()) << problems[0];
  }
  std::vector<LoadedMethod> methods_;
};

// Parameters and expected data are kept as JSON text so that the table can be constexpr; the test
// parses both before use.
struct Case {
  const char* name;
  const char* api;
  const char* method;
  int version;
  const char* params;  // JSON
  bool success;
  int code;
  const char* data;  // JSON
  bool problem;      // the host tells of a fault
};

// Each row is one request to the probe module. Since "echo" exists in versions 1 and 2,
// kAnyVersion must give "v2". The last answer counts whole: "twice" sets error 1404 and then a
// success, so the code expected is 0. An exception discards even a success set before it. Only
// faults of a handler, an exception or a missing answer, are expected to leave a problem text; a
// bad request is not.
constexpr Case kCases[] = {
    {"highest version by default", "Probe", "echo", kAnyVersion, "{}", true, 0, "\"v2\"", false},
    {"asked version", "Probe", "echo", 1, "{\"x\":[1,\"a\"]}", true, 0, "[1,\"a\"]", false},
    {"null parameters are none", "Probe", "echo", 1, "null", true, 0, "null", false},
    {"unknown version", "Probe", "echo", 3, "{}", false, kErrNoSuchVersion,
     "\"WEBAPI_ERR_NO_SUCH_VERSION\"", false},
    {"unknown method", "Probe", "nothing", kAnyVersion, "{}", false, kErrNoSuchMethod,
     "\"WEBAPI_ERR_NO_SUCH_METHOD\"", false},
    {"unknown API", "Nothing", "echo", kAnyVersion, "{}", false, kErrNoSuchAPI,
     "\"WEBAPI_ERR_NO_SUCH_API\"", false},
    {"parameters not an object", "Probe", "echo", 1, "[1]", false, kErrBadRequest,
     "\"WEBAPI_ERR_BAD_REQUEST\"", false},
    {"last of two answers", "Probe", "twice", kAnyVersion, "{}", true, 0, "\"second\"", false},
    {"error after success", "Probe", "success_then_error", kAnyVersion, "{}", false, 1406,
     "\"ERR_DELETE_RECORD_FAILED\"", false},
    {"exception after an answer", "Probe", "throws", kAnyVersion, "{}", false, kErrHandlerFailed,
     "\"WEBAPI_ERR_HANDLER_FAILED\"", true},
    {"exception of no class", "Probe", "throws_int", kAnyVersion, "{}", false, kErrHandlerFailed,
     "\"WEBAPI_ERR_HANDLER_FAILED\"", true},
    {"json type exception", "Probe", "wrong_type", kAnyVersion, "{\"x\":5}", false,
     kErrHandlerFailed, "\"WEBAPI_ERR_HANDLER_FAILED\"", true},
    {"no answer", "Probe", "silent", kAnyVersion, "{}", false, kErrNoAnswer,
     "\"WEBAPI_ERR_NO_ANSWER\"", true},
};

TEST_F(HostDispatchTest, AnswersEachRequestOnce) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new list for each case, so that a problem told for one request cannot count for the next.
    std::vector<std::string> problems;
    const ZENT::APIAnswer answer =
        Dispatch(methods_, c.api, c.method, c.version, Parse(c.params), &problems);
    EXPECT_EQ(c.success, answer.success);
    EXPECT_EQ(c.code, answer.code);
    EXPECT_EQ(Parse(c.data), answer.data);
    EXPECT_EQ(c.problem, !problems.empty());
  }
}

// Uses the same loaded methods after the exception, so a dispatcher that dropped or spoiled them
// would fail here. The null parameters stand for none.
TEST_F(HostDispatchTest, KeepsServingAfterAnException) {
  std::vector<std::string> problems;
  Dispatch(methods_, "Probe", "throws", kAnyVersion, Json::Value(), &problems);
  const ZENT::APIAnswer answer =
      Dispatch(methods_, "Probe", "echo", kAnyVersion, Json::Value(), &problems);
  EXPECT_TRUE(answer.success);
  EXPECT_EQ(Json::Value("v2"), answer.data);
}

TEST(AnswerJsonTest, SuccessAndErrorForms) {
  EXPECT_EQ(Parse("{\"success\":true,\"data\":{\"id\":\"Zentrova\"}}"),
            AnswerToJson(ZENT::APIAnswer{true, 0, Parse("{\"id\":\"Zentrova\"}")}));
  EXPECT_EQ(
      Parse("{\"success\":false,\"error\":{\"code\":1401,\"data\":\"ERR_LIST_RECORD_FAILED\"}}"),
      AnswerToJson(ZENT::APIAnswer{false, 1401, Json::Value("ERR_LIST_RECORD_FAILED")}));
  const std::string text = AnswerText(ZENT::APIAnswer{true, 0, Json::Value("\xc3\xa9")});
  EXPECT_NE(std::string::npos, text.find("\"\xc3\xa9\"")) << text;
  EXPECT_EQ('\n', text.back());
}

TEST(ModuleLoaderTest, RefusesWhatIsNoModuleAndLoadsTheRest) {
  // A writable array, because mkdtemp replaces the X characters in place.
  char folder[] = "/tmp/zent-host-test.XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(folder));
  const std::string dir(folder);
  std::ofstream(dir + "/a-garbage.so") << "not a library";
  ASSERT_EQ(0, symlink(PROBE_MODULE_DIR "/libprobe-module.so", (dir + "/b-probe.so").c_str()));
  // The C library has no GetAPITable.
  ASSERT_EQ(0, symlink(LIBC_PATH, (dir + "/c-libc.so").c_str()));
  std::ofstream(dir + "/notes.txt") << "ignored";

  std::vector<LoadedMethod> methods;
  std::vector<std::string> problems;
  EXPECT_EQ(1, LoadModules(dir, &methods, &problems));
  // One problem each for the garbage file and the C library; notes.txt is passed over without one.
  // The eight methods are the rows of the probe table without its closing null row, so the refused
  // libraries add nothing.
  EXPECT_EQ(2u, problems.size());
  EXPECT_EQ(8u, methods.size());

  std::vector<LoadedMethod> none;
  problems.clear();
  EXPECT_EQ(0, LoadModules(dir + "/missing", &none, &problems));
  EXPECT_EQ(1u, problems.size());
  EXPECT_TRUE(none.empty());
  // The folder must be emptied first, as rmdir removes only an empty one. Unlinking the two
  // symlinks leaves the real libraries in place.
  for (const char* name : {"a-garbage.so", "b-probe.so", "c-libc.so", "notes.txt"}) {
    unlink((dir + "/" + name).c_str());
  }
  rmdir(folder);
}

}  // namespace
}  // namespace zent_webapi
