// Key-value files of the core system library on real files: what a read gives,
// what a write leaves behind, what is refused, and the file under load and faults.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "klib.h"
#include "temp_folder.h"

namespace {

using klib_test::ModeOf;
using klib_test::ReadAll;
using klib_test::TempFolder;
using klib_test::WriteAll;

// Takes the key and then the value, both as strings, and ends the line itself. That is why a
// replaced last line gains a line feed in the write cases.
constexpr char kFormat[] = "%s=\"%s\"\n";

// size is the length told to the reader, not that of the real buffer, and value is what the buffer
// must hold afterwards, also when the key is absent.
struct ReadCase {
  const char* name;
  const char* content;
  const char* key;
  int size;
  int result;
  const char* value;
};

// Keys match whole and up to the '=', so "ke", "keyx" and "key " are all different from "key".
// Quotes are removed only as a pair. A value too long is cut and still counts as found: size 5
// leaves "abcd" and the NUL. An invalid key gives 0 even where a line seems to hold it.
constexpr ReadCase kReadCases[] = {
    {"quoted", "a=\"1\"\nkey=\"value\"\n", "key", 32, 1, "value"},
    {"unquoted", "key=value\n", "key", 32, 1, "value"},
    {"empty quoted value is found", "key=\"\"\n", "key", 32, 1, ""},
    {"empty unquoted value is found", "key=\n", "key", 32, 1, ""},
    {"absent key", "other=\"x\"\n", "key", 32, 0, ""},
    {"longer key is another key", "keyx=\"x\"\n", "key", 32, 0, ""},
    {"key with a blank before '=' is another line", "key =\"x\"\n", "key", 32, 0, ""},
    {"prefix of a key is another key", "key=\"x\"\n", "ke", 32, 0, ""},
    {"first of duplicate lines", "key=\"one\"\nkey=\"two\"\n", "key", 32, 1, "one"},
    {"last line without line feed", "a=\"1\"\nkey=\"end\"", "key", 32, 1, "end"},
    {"cut to size - 1", "key=\"abcdefgh\"\n", "key", 5, 1, "abcd"},
    {"size 1 holds only the NUL", "key=\"abc\"\n", "key", 1, 1, ""},
    {"lone quote is kept", "key=\"abc\n", "key", 32, 1, "\"abc"},
    {"value with '=' and blanks", "key=\"a = b\"\n", "key", 32, 1, "a = b"},
    {"empty file", "", "key", 32, 0, ""},
    {"invalid key is absent", "a b=\"x\"\n", "a b", 32, 0, ""},
};

TEST(KeyValueReadTest, Table) {
  TempFolder folder;
  std::string path = folder.File("settings.conf");
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    WriteAll(path, c.content);
    char buffer[64];
    // Filled with 'X' so that an expected empty string shows that the reader wrote the NUL itself.
    // The buffer is larger than the sizes in the table.
    memset(buffer, 'X', sizeof(buffer));
    EXPECT_EQ(KLIBCFileGetKeyValue(path.c_str(), c.key, buffer, c.size, 0), c.result);
    EXPECT_STREQ(buffer, c.value);
  }
}

TEST(KeyValueReadTest, FileThatCannotBeReadIsNegative) {
  TempFolder folder;
  std::string target = folder.File("target.conf");
  std::string link = folder.File("link.conf");
  WriteAll(target, "key=\"secret\"\n");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  char buffer[32] = "X";
  EXPECT_LT(KLIBCFileGetKeyValue(folder.File("absent.conf").c_str(), "key", buffer, 32, 0), 0);
  EXPECT_STREQ(buffer, "");
  // The target holds the key, so following the link would give 1 and "secret".
  EXPECT_LT(KLIBCFileGetKeyValue(link.c_str(), "key", buffer, 32, 0), 0) << "symlink followed";
  EXPECT_STREQ(buffer, "");
  EXPECT_LT(KLIBCFileGetKeyValue(folder.path().c_str(), "key", buffer, 32, 0), 0);
  // File and key are both good here, so the negative result comes from the zero size, and on the
  // next line from the null buffer.
  EXPECT_LT(KLIBCFileGetKeyValue(target.c_str(), "key", buffer, 0, 0), 0);
  EXPECT_LT(KLIBCFileGetKeyValue(target.c_str(), "key", nullptr, 32, 0), 0);
}

struct WriteCase {
  const char* name;
  const char* before;  // nullptr: no file
  const char* key;
  const char* value;
  const char* after;
};

// A write touches only the lines of its key: the first takes the new value where it stands, later
// duplicates go, and other lines keep even odd endings. With "c=3" as an untouched last line, no
// line feed is added. Appending after such a line adds one first, or the result would be one
// joined line. A null before means no file, while "" means an existing empty one.
constexpr WriteCase kWriteCases[] = {
    {"new file", nullptr, "key", "v", "key=\"v\"\n"},
    {"appended after other lines", "a=\"1\"\n", "key", "v", "a=\"1\"\nkey=\"v\"\n"},
    {"appended after a last line without line feed", "a=\"1\"", "key", "v", "a=\"1\"\nkey=\"v\"\n"},
    {"replaced in place, every other line byte for byte",
     "# comment \t\n\nodd line\r\nkey=\"old\"\nb = 2\nkeyx=\"x\"\n",  //
     "key", "new",                                                    //
     "# comment \t\n\nodd line\r\nkey=\"new\"\nb = 2\nkeyx=\"x\"\n"},
    {"unquoted line replaced by a quoted one", "a=1\nkey=old\nc=3", "key", "new",
     "a=1\nkey=\"new\"\nc=3"},
    {"last line without line feed replaced", "a=1\nkey=\"old\"", "key", "new",
     "a=1\nkey=\"new\"\n"},
    {"later duplicates dropped", "key=\"1\"\na=\"x\"\nkey=\"2\"\n", "key", "3",
     "key=\"3\"\na=\"x\"\n"},
    {"empty value", "key=\"old\"\n", "key", "", "key=\"\"\n"},
    {"value with blanks, '=', '#' and '\\'", "", "key", "a = b # \\ c", "key=\"a = b # \\ c\"\n"},
    {"non-ASCII bytes kept", "n=\"\xc3\xa9\"\n", "key", "\xe2\x82\xac",
     "n=\"\xc3\xa9\"\nkey=\"\xe2\x82\xac\"\n"},
};

TEST(KeyValueWriteTest, Table) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, since the entries are counted below and files of an earlier case
    // would spoil the count.
    TempFolder folder;
    std::string path = folder.File("settings.conf");
    if (c.before != nullptr) WriteAll(path, c.before);
    EXPECT_EQ(KLIBCFileSetKeyValue(path.c_str(), c.key, c.value, kFormat), 1);
    EXPECT_EQ(ReadAll(path), c.after);
    char buffer[64];
    EXPECT_EQ(KLIBCFileGetKeyValue(path.c_str(), c.key, buffer, sizeof(buffer), 0), 1);
    EXPECT_STREQ(buffer, c.value);
    // Nothing but the file and its lock remain in the folder.
    int entries = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder.path())) {
      std::string name = entry.path().filename();
      EXPECT_TRUE(name == "settings.conf" || name == "settings.conf.lock") << name;
      ++entries;
    }
    EXPECT_EQ(entries, 2);
  }
}

struct RefusalCase {
  const char* name;
  const char* key;
  const char* value;
};

// The value is put between quotes without escaping, so some characters would change the file's
// structure. Written with kFormat, the value x, line feed, y="z would give the two lines key="x
// and y="z", which sets a second key.
constexpr RefusalCase kRefusals[] = {
    {"empty key", "", "v"},
    {"key with '='", "a=b", "v"},
    {"key with a blank", "a b", "v"},
    {"key with a tab", "a\tb", "v"},
    {"key with '\"'", "a\"b", "v"},
    {"key with a line feed", "a\nb", "v"},
    {"key with a carriage return", "a\rb", "v"},
    {"value with '\"'", "key", "x\"y"},
    {"value with a line feed", "key", "x\ny=\"z"},
    {"value with a carriage return", "key", "x\ry"},
    {"null key", nullptr, "v"},
    {"null value", "key", nullptr},
};

TEST(KeyValueWriteTest, RefusedWritesLeaveEverythingAsItWas) {
  TempFolder folder;
  std::string existing = folder.File("existing.conf");
  std::string absent = folder.File("absent.conf");
  const std::string before = "key=\"old\"\nother=1\n";
  // Mode 0640 differs from the 0644 that a newly created file gets, so a refused write that
  // recreated the file would show in the mode check.
  WriteAll(existing, before, 0640);
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.name);
    EXPECT_LT(KLIBCFileSetKeyValue(existing.c_str(), c.key, c.value, kFormat), 0);
    EXPECT_EQ(ReadAll(existing), before);
    EXPECT_EQ(ModeOf(existing), 0640u);
    // A refusal must come before the file is created, or an empty one would be left behind.
    EXPECT_LT(KLIBCFileSetKeyValue(absent.c_str(), c.key, c.value, kFormat), 0);
    EXPECT_FALSE(std::filesystem::exists(absent));
  }
}

TEST(KeyValueWriteTest, ModeOfTheFileIsKept) {
  TempFolder folder;
  // 0444 has no write bit, yet the write must succeed and leave the mode unchanged. The file names
  // use the decimal value, so 0600 becomes "m384".
  for (mode_t mode : {0600u, 0640u, 0644u, 0444u}) {
    SCOPED_TRACE(mode);
    std::string path = folder.File("m" + std::to_string(mode));
    WriteAll(path, "a=\"1\"\n", mode);
    EXPECT_EQ(KLIBCFileSetKeyValue(path.c_str(), "key", "v", kFormat), 1);
    EXPECT_EQ(ModeOf(path), mode);
  }
  std::string fresh = folder.File("fresh.conf");
  EXPECT_EQ(KLIBCFileSetKeyValue(fresh.c_str(), "key", "v", kFormat), 1);
  EXPECT_EQ(ModeOf(fresh), 0644u);
  EXPECT_EQ(ModeOf(fresh + ".lock"), 0600u);
}

// A symlink at the path is refused rather than replaced: nothing is written, the
// link and its target stay as they were.
TEST(KeyValueWriteTest, SymlinkAtThePathIsNotWrittenThrough) {
  TempFolder folder;
  std::string target = folder.File("target");
  std::string link = folder.File("status");
  WriteAll(target, "precious\n");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_LT(KLIBCFileSetKeyValue(link.c_str(), "key", "v", kFormat), 0);
  EXPECT_EQ(ReadAll(target), "precious\n");
  EXPECT_TRUE(std::filesystem::is_symlink(link));

  // A link whose target does not exist is a separate case: opening it for creation would make the
  // missing target, although there is no content to overwrite.
  std::string dangling = folder.File("dangling");
  std::string missing = folder.File("created-through-link");
  ASSERT_EQ(symlink(missing.c_str(), dangling.c_str()), 0);
  EXPECT_LT(KLIBCFileSetKeyValue(dangling.c_str(), "key", "v", kFormat), 0);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(KeyValueWriteTest, SymlinkAtTheLockIsNotFollowed) {
  TempFolder folder;
  std::string path = folder.File("settings.conf");
  std::string target = folder.File("target");
  std::string missing = folder.File("created-through-lock");
  WriteAll(path, "key=\"old\"\n");
  WriteAll(target, "precious\n");
  // Tries a lock link to an existing file, which could be damaged, and one to a missing file,
  // which could be created.
  for (const std::string& points_to : {target, missing}) {
    SCOPED_TRACE(points_to);
    // Removes the link itself and not what it points to. In the first round there is no lock yet,
    // and remove then just returns false.
    std::filesystem::remove(path + ".lock");
    ASSERT_EQ(symlink(points_to.c_str(), (path + ".lock").c_str()), 0);
    EXPECT_LT(KLIBCFileSetKeyValue(path.c_str(), "key", "new", kFormat), 0);
    char buffer[16];
    // Reading is refused as well, although the settings file itself is sound: a reader does not go
    // on without a proper lock.
    EXPECT_LT(KLIBCFileGetKeyValue(path.c_str(), "key", buffer, sizeof(buffer), 0), 0);
    EXPECT_EQ(ReadAll(path), "key=\"old\"\n");
  }
  EXPECT_EQ(ReadAll(target), "precious\n");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// Writers in several processes, each with several threads, on one file: every key
// arrives, and a reader meanwhile always finds the file whole.
TEST(KeyValueLoadTest, ConcurrentWritersLoseNoKey) {
  constexpr int kProcesses = 3;
  constexpr int kThreads = 3;
  constexpr int kKeys = 15;
  TempFolder folder;
  std::string path = folder.File("shared.conf");
  // Written before the first fork, so the reading loop can expect this key from its first pass on.
  ASSERT_EQ(KLIBCFileSetKeyValue(path.c_str(), "anchor", "here", kFormat), 1);

  // Gives each write its own key, such as "k2_0_14", so a missing key names the process, thread
  // and step that lost it.
  auto key_of = [](int p, int t, int k) {
    return "k" + std::to_string(p) + "_" + std::to_string(t) + "_" + std::to_string(k);
  };
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      std::vector<std::thread> threads;
      // One char for each thread, not vector<bool>: that packs its elements into shared bits, and
      // threads setting different elements would race.
      std::vector<char> results(kThreads, 1);
      for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while threads run. The rest is captured by
        // reference and stays alive until the joins below.
        threads.emplace_back([&, t] {
          for (int k = 0; k < kKeys; ++k) {
            std::string key = key_of(p, t, k);
            if (KLIBCFileSetKeyValue(path.c_str(), key.c_str(), ("v" + key).c_str(), kFormat) !=
                1) {
              results[t] = 0;
            }
          }
        });
      }
      for (auto& thread : threads) thread.join();
      for (char r : results) ok = ok && r;
      // Ends the child at once, so it does not go on into the parent's part of the test or run the
      // exit handlers inherited from it.
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  int bad_reads = 0;
  for (bool running = true; running;) {
    char buffer[16];
    if (KLIBCFileGetKeyValue(path.c_str(), "anchor", buffer, sizeof(buffer), 0) != 1 ||
        strcmp(buffer, "here") != 0) {
      ++bad_reads;
    }
    running = false;
    // With WNOHANG, waitpid gives 0 while a child still runs. The process id when it has ended,
    // and -1 once it was already collected, both count as ended, so the loop stops when no child
    // is left.
    for (pid_t pid : children) running = running || waitpid(pid, nullptr, WNOHANG) == 0;
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
  }
  EXPECT_EQ(bad_reads, 0);
  std::string text = ReadAll(path);
  for (int p = 0; p < kProcesses; ++p) {
    for (int t = 0; t < kThreads; ++t) {
      for (int k = 0; k < kKeys; ++k) {
        std::string key = key_of(p, t, k);
        EXPECT_NE(text.find(key + "=\"v" + key + "\"\n"), std::string::npos) << key;
      }
    }
  }
  // The searches above prove that each key is there; this proves that nothing else is. The anchor
  // and 3 * 3 * 15 keys make 136 lines, so a duplicate or broken line would change the count.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + kProcesses * kThreads * kKeys);
}

// A writer killed at any point of a write leaves the old or the new file, and the
// next writer is not kept waiting by its lock.
TEST(KeyValueLoadTest, KilledWriterLeavesOldOrNewFile) {
  TempFolder folder;
  std::string path = folder.File("big.conf");
  // Values of 2 MiB make each write long enough for a kill to land inside it. The two differ in
  // every byte, so a mixture of old and new would match neither expected text.
  const std::string a(2 * 1024 * 1024, 'a');
  const std::string b(2 * 1024 * 1024, 'b');
  const std::string with_a = "first=\"1\"\nbig=\"" + a + "\"\nlast=\"2\"\n";
  const std::string with_b = "first=\"1\"\nbig=\"" + b + "\"\nlast=\"2\"\n";
  WriteAll(path, with_a, 0640);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Runs until killed. It starts with b because the file first holds a, so the very first
      // write already changes it.
      for (int i = 0;; ++i) {
        KLIBCFileSetKeyValue(path.c_str(), "big", (i % 2 == 0 ? b : a).c_str(), kFormat);
      }
    }
    // Moves the kill to another point in each round, from 2 ms in round 0 to 20.7 ms in round 11.
    struct timespec pause = {0, 2000000L + round * 1700000L};
    nanosleep(&pause, nullptr);
    // SIGKILL cannot be caught, so the writer gets no chance to clean up. Waiting for its end
    // makes sure that nothing still writes when the file is read.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::string text = ReadAll(path);
    // Reports only the size, as printing the text would put megabytes into the test output.
    EXPECT_TRUE(text == with_a || text == with_b) << "torn file of " << text.size() << " bytes";
    EXPECT_EQ(ModeOf(path), 0640u);
  }
  EXPECT_EQ(KLIBCFileSetKeyValue(path.c_str(), "big", "small", kFormat), 1);
  // The exact comparison also shows that a much shorter value leaves no remains of the 2 MiB one.
  EXPECT_EQ(ReadAll(path), "first=\"1\"\nbig=\"small\"\nlast=\"2\"\n");
}

}  // namespace
