// The record store under load and faults, on the real files inside a sandbox.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "klib.h"
#include "zentddns.h"

namespace {

// Sets, reads, lists and deletes records through the library on the real files under /etc and
// /tmp, and checks the result both through the library and in the raw text of the store. Some
// tests spoil the files in between, put symlinks in their place, or write from several processes,
// one of which may be killed. The paths are fixed, so tests that run at the same time on one file
// system would disturb each other. The fixture removes the store, the status file and the victim
// but keeps the key file, so a test that needs a new key unlinks it itself.
constexpr char kStore[] = "/etc/ddns.conf";
constexpr char kKeyFile[] = "/etc/ddns.key";
constexpr char kStatus[] = "/tmp/ddns.status";
// The file that the symlinks of SymlinksAreNeverWrittenThrough point to; it must come out
// unchanged.
constexpr char kVictim[] = "/tmp/victim";
// Layout of one entry of the status file: filled with DynDNS and good it reads DynDNS="good" and a
// line feed.
constexpr char kFormat[] = "%s=\"%s\"\n";

// Builds a zeroed record; snprintf cuts a text that is too long and still terminates it. The
// hostname also goes into username, and the tests of concurrent and killed writers rely on that:
// two different values there mean a record mixed from two writes.
_tag_DDNS_INFO_ Record(const std::string& id, const std::string& hostname,
                       const std::string& passwd = "secret") {
  _tag_DDNS_INFO_ r;
  memset(&r, 0, sizeof(r));
  snprintf(r.enable, sizeof(r.enable), "true");
  snprintf(r.id, sizeof(r.id), "%s", id.c_str());
  snprintf(r.hostname, sizeof(r.hostname), "%s", hostname.c_str());
  snprintf(r.username, sizeof(r.username), "%s", hostname.c_str());
  snprintf(r.passwd, sizeof(r.passwd), "%s", passwd.c_str());
  snprintf(r.net, sizeof(r.net), "wan");
  snprintf(r.ip, sizeof(r.ip), "203.0.113.7");
  snprintf(r.heartbeat, sizeof(r.heartbeat), "no");
  return r;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is in the file when the
// function returns.
void WriteAll(const char* path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Lists the section names in the order the library gives them. The names are copied before the
// list is freed, and the raw return value goes to count, since a failure and an empty store both
// give an empty vector.
std::vector<std::string> Sections(int* count = nullptr) {
  _tag_DDNS_ENUM_* list = nullptr;
  int n = ZENTDDNSEnumSection(kStore, &list);
  if (count != nullptr) *count = n;
  std::vector<std::string> names;
  for (_tag_DDNS_ENUM_* node = list; node != nullptr; node = node->next)
    names.push_back(node->name);
  ZENTDDNSEnumSectionFree(list);
  return names;
}

// lstat looks at a symlink itself and does not follow it. A missing file gives 0, which none of
// the expected modes equals.
mode_t ModeOf(const char* path) {
  struct stat st;
  if (lstat(path, &st) != 0) return 0;
  return st.st_mode & 07777;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* path : {kStore, kStatus, kVictim}) unlink(path);
  }
};

TEST_F(StoreTest, StoreIsRootOnlyAndHoldsNoClearPassword) {
  const std::string kPassword = "Pa55-w0rd!";
  _tag_DDNS_INFO_ r = Record("DynDNS", "home.example.net", kPassword);
  ASSERT_EQ(ZENTDDNSConfigSet("DynDNS", &r), 0);
  EXPECT_EQ(ModeOf(kStore), 0600u);
  EXPECT_EQ(ModeOf(kKeyFile), 0600u);
  struct stat key;
  ASSERT_EQ(stat(kKeyFile, &key), 0);
  // The key must have its full 32 bytes.
  EXPECT_EQ(key.st_size, 32);
  std::string text = ReadAll(kStore);
  // Searched in the raw file, because ZENTDDNSConfigGet gives the opened password and would not
  // show how it is stored.
  EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
  EXPECT_NE(text.find("passwd=\"sb1:"), std::string::npos) << text;

  _tag_DDNS_INFO_ read;
  memset(&read, 0, sizeof(read));
  ASSERT_EQ(ZENTDDNSConfigGet("DynDNS", &read), 1);
  EXPECT_EQ(std::string(read.passwd), kPassword);

  // A store that the shell recreated with its own mode becomes root-only again.
  unlink(kStore);
  ASSERT_EQ(system("/bin/echo > /etc/ddns.conf"), 0);
  // Sets a definite mode, whatever umask the shell used, so that the 0600 below can only come from
  // the set.
  chmod(kStore, 0644);
  ASSERT_EQ(ZENTDDNSConfigSet("DynDNS", &r), 0);
  EXPECT_EQ(ModeOf(kStore), 0600u);
}

// Passwords of 1 and 128 characters must give sealed lines of equal length, and the same password
// sealed twice must give different text.
TEST_F(StoreTest, SealedPasswordsDoNotShowTheirLengthOrRepeat) {
  _tag_DDNS_INFO_ a = Record("A", "a", "x");
  _tag_DDNS_INFO_ b = Record("B", "b", std::string(128, 'y'));
  _tag_DDNS_INFO_ c = Record("C", "c", "x");
  ASSERT_EQ(ZENTDDNSConfigSet("A", &a), 0);
  ASSERT_EQ(ZENTDDNSConfigSet("B", &b), 0);
  ASSERT_EQ(ZENTDDNSConfigSet("C", &c), 0);
  std::vector<std::string> sealed;
  std::istringstream lines(ReadAll(kStore));
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 matches only at the start of the line.
    if (line.rfind("passwd=", 0) == 0) sealed.push_back(line);
  }
  ASSERT_EQ(sealed.size(), 3u);
  // The indexes follow the order in which the sections were set: 0 is A, 1 is B, 2 is C.
  EXPECT_EQ(sealed[0].size(), sealed[1].size());
  EXPECT_NE(sealed[0], sealed[2]);  // same password, fresh nonce
}

// Whatever spoils the sealed text or the key, the record itself stays readable: the get still
// gives 1 and the hostname, and only the password comes back empty.
TEST_F(StoreTest, APasswordThatDoesNotOpenReadsEmpty) {
  struct Case {
    const char* name;
    void (*spoil)();
  };
  const Case kCases[] = {
      {"sealed text changed",
       [] {
         std::string text = ReadAll(kStore);
         // The 10 skips the four characters of "sb1:" and six more, so the change hits the sealed
         // text and not its prefix.
         size_t at = text.find("sb1:") + 10;
         // Swapping A and B makes sure that the character really changes, whatever it was.
         text[at] = text[at] == 'A' ? 'B' : 'A';
         WriteAll(kStore, text);
       }},
      {"another key", [] { WriteAll(kKeyFile, std::string(32, 'k')); }},
      {"key file lost", [] { unlink(kKeyFile); }},
      {"clear text in the store",
       [] {
         std::string text = ReadAll(kStore);
         size_t at = text.find("passwd=");
         // Replaces the rest of the line after the start of passwd=. The clear text is even the
         // right password, and it must still not be accepted.
         text.replace(at, text.find('\n', at) - at, "passwd=\"secret\"");
         WriteAll(kStore, text);
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have replaced or removed the key, so each case seals with a new one.
    unlink(kKeyFile);
    _tag_DDNS_INFO_ r = Record("DynDNS", "home.example.net", "secret");
    ASSERT_EQ(ZENTDDNSConfigSet("DynDNS", &r), 0);
    c.spoil();
    _tag_DDNS_INFO_ read;
    memset(&read, 0, sizeof(read));
    ASSERT_EQ(ZENTDDNSConfigGet("DynDNS", &read), 1);
    EXPECT_STREQ(read.passwd, "");
    EXPECT_STREQ(read.hostname, "home.example.net");
  }
}

TEST_F(StoreTest, HandWrittenStoresAreRead) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> sections;
  };
  // A name given twice is listed once. Names that are empty, hold an equals sign or have 16
  // characters are passed over without ending the list, so B after them is still found.
  const Case kCases[] = {
      {"one line feed", "\n", {}},
      {"blank lines", "\n \n\t\n", {}},
      {"comments and carriage returns",
       "# made by hand\r\n[A]\r\nenable=\"true\"\r\n; x\r\n[B]\r\n",
       {"A", "B"}},
      {"a name given twice", "[A]\nhostname=\"1\"\n[A]\nhostname=\"2\"\n", {"A"}},
      {"names that cannot be looked up", "[abcdefghijklmnop]\n[a=b]\n[]\n[B]\n", {"B"}},
      {"lines before the first section", "enable=\"true\"\njunk\n[A]\n", {"A"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteAll(kStore, c.text);
    // A start value that no row expects, so a count that was never set shows up.
    int count = -9;
    EXPECT_EQ(Sections(&count), c.sections);
    EXPECT_EQ(count, static_cast<int>(c.sections.size()));
  }
  // Blanks around key and value are dropped, a value may stand without quotes, and text after the
  // closing quote is ignored.
  WriteAll(kStore, "[A]\n enable = true \nhostname=\"quoted\" trailing\n");
  _tag_DDNS_INFO_ read;
  memset(&read, 0, sizeof(read));
  ASSERT_EQ(ZENTDDNSConfigGet("A", &read), 1);
  EXPECT_STREQ(read.enable, "true");
  EXPECT_STREQ(read.hostname, "quoted");
}

TEST_F(StoreTest, AStoreThatCannotBeReadIsAFailureNotAnEmptyStore) {
  // A directory in place of the store makes reading fail even for root, whom permission bits would
  // not stop. If the failure passed for an empty store, a set could replace all records with a
  // single one.
  ASSERT_EQ(mkdir(kStore, 0700), 0);
  int count = 0;
  Sections(&count);
  EXPECT_LT(count, 0);
  _tag_DDNS_INFO_ r = Record("DynDNS", "h");
  EXPECT_LT(ZENTDDNSConfigGet("DynDNS", &r), 0);
  EXPECT_NE(ZENTDDNSConfigSet("DynDNS", &r), 0);
  EXPECT_LT(ZENTDDNSConfigDel("DynDNS"), 0);
  // The fixture clears the store with unlink, which does not remove a directory.
  rmdir(kStore);
}

TEST_F(StoreTest, SymlinksAreNeverWrittenThrough) {
  struct Case {
    const char* name;
    const char* link;
    int (*write)();
  };
  const Case kCases[] = {
      {"status file", kStatus,
       [] { return KLIBCFileSetKeyValue(kStatus, "DynDNS", "good", kFormat) < 0 ? -1 : 0; }},
      {"store on set", kStore,
       [] {
         _tag_DDNS_INFO_ r = Record("DynDNS", "h");
         return ZENTDDNSConfigSet("DynDNS", &r);
       }},
      {"store on delete", kStore, [] { return ZENTDDNSConfigDel("DynDNS"); }},
      {"lock of the store", "/etc/ddns.conf.lock",
       [] {
         _tag_DDNS_INFO_ r = Record("DynDNS", "h");
         return ZENTDDNSConfigSet("DynDNS", &r);
       }},
  };
  // The victim is itself a valid store with a DynDNS section, so a delete that followed the link
  // would find something to remove.
  const std::string kVictimText = "[DynDNS]\nhostname=\"victim\"\n";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    unlink(kStore);
    WriteAll(kVictim, kVictimText);
    chmod(kVictim, 0644);
    // symlink fails when the path exists, and an earlier set may have left a lock file there.
    unlink(c.link);
    ASSERT_EQ(symlink(kVictim, c.link), 0);
    EXPECT_NE(c.write(), 0);
    EXPECT_EQ(ReadAll(kVictim), kVictimText);
    // Shows that the mode was not changed through the link either.
    EXPECT_EQ(ModeOf(kVictim), 0644u);
    struct stat st;
    ASSERT_EQ(lstat(c.link, &st), 0);
    // The link must still be a link: replacing it with a regular file counts as a failure too.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    unlink(c.link);
  }
}

// Four processes with three threads each write at the same time, so both the lock between
// processes and the one between threads are put to the test.
TEST_F(StoreTest, ConcurrentWritersLoseNoRecord) {
  constexpr int kProcesses = 4, kThreads = 3, kRecords = 4;
  unlink(kKeyFile);  // the first writers race to create the key: one key must win
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::vector<std::thread> threads;
      bool ok = true;
      for (int t = 0; t < kThreads; ++t) {
        // p and t are copied because the loops go on changing them while the thread runs.
        threads.emplace_back([p, t, &ok] {
          for (int n = 0; n < kRecords; ++n) {
            std::string id =
                "p" + std::to_string(p) + "t" + std::to_string(t) + "n" + std::to_string(n);
            _tag_DDNS_INFO_ own = Record(id, id + ".example.net", "pw-" + id);
            // All twelve threads overwrite this one section, each time with a different hostname.
            _tag_DDNS_INFO_ shared = Record("shared", id, "pw-shared");
            if (ZENTDDNSConfigSet(id.c_str(), &own) != 0) ok = false;
            if (ZENTDDNSConfigSet("shared", &shared) != 0) ok = false;
          }
        });
      }
      for (std::thread& thread : threads) thread.join();
      // The exit code carries the result to the parent, which would not see a failed expectation
      // of the child. _exit skips the exit handlers inherited from the test.
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::vector<std::string> names = Sections();
  // 4 processes times 3 threads times 4 records give 48, and the shared section makes 49.
  EXPECT_EQ(names.size(), static_cast<size_t>(kProcesses * kThreads * kRecords + 1));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  for (const std::string& id : names) {
    SCOPED_TRACE(id);
    _tag_DDNS_INFO_ read;
    memset(&read, 0, sizeof(read));
    ASSERT_EQ(ZENTDDNSConfigGet(id.c_str(), &read), 1);
    if (id == "shared") {
      EXPECT_STREQ(read.passwd, "pw-shared");
      // Which writer came last is open, but hostname and username must come from the same one.
      EXPECT_STREQ(read.hostname, read.username);
    } else {
      EXPECT_EQ(std::string(read.hostname), id + ".example.net");
      // A record sealed with a key that lost the race would read back with an empty password.
      EXPECT_EQ(std::string(read.passwd), "pw-" + id);
    }
  }
  EXPECT_EQ(ModeOf(kStore), 0600u);
}

TEST_F(StoreTest, AKilledWriterLeavesTheOldOrTheNewStore) {
  constexpr int kSections = 12, kKills = 25;
  for (int i = 0; i < kSections; ++i) {
    std::string id = "s" + std::to_string(i);
    _tag_DDNS_INFO_ r = Record(id, "gen-0-" + std::string(100, 'x'));
    ASSERT_EQ(ZENTDDNSConfigSet(id.c_str(), &r), 0);
  }
  for (int kill_round = 0; kill_round < kKills; ++kill_round) {
    SCOPED_TRACE(kill_round);
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      // The writer has no end of its own and runs until the parent kills it. It only overwrites
      // existing sections, generation 13 for example writes s1, so their number must stay 12.
      for (int generation = 1;; ++generation) {
        std::string id = "s" + std::to_string(generation % kSections);
        _tag_DDNS_INFO_ r =
            Record(id, "gen-" + std::to_string(generation) + "-" + std::string(100, 'x'));
        ZENTDDNSConfigSet(id.c_str(), &r);
      }
    }
    // Spreads the kill over 2 to 22 ms in a repeatable way: round 0 waits 2000 us, round 1 waits
    // 9919 us, round 3 waits 5757 us.
    usleep(static_cast<useconds_t>(2000 + (kill_round * 7919) % 20000));
    kill(writer, SIGKILL);
    int status = 0;
    // Reaping the writer first makes sure that it is gone before the store is read.
    ASSERT_EQ(waitpid(writer, &status, 0), writer);

    // Whole records only: every section readable, hostname and username written
    // together.
    std::vector<std::string> names = Sections();
    ASSERT_EQ(names.size(), static_cast<size_t>(kSections));
    for (const std::string& id : names) {
      _tag_DDNS_INFO_ read;
      memset(&read, 0, sizeof(read));
      ASSERT_EQ(ZENTDDNSConfigGet(id.c_str(), &read), 1) << id;
      EXPECT_STREQ(read.hostname, read.username) << id;
      EXPECT_STREQ(read.passwd, "secret") << id;
    }
  }
}

}  // namespace
