// The safe file helpers that the appliance libraries write their files with.
#include "safe_file.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "temp_folder.h"

namespace {

using klib::FileLock;
using klib::ModeRule;
using klib_test::ModeOf;
using klib_test::ReadAll;
using klib_test::TempFolder;
using klib_test::WriteAll;

// Tests ReplaceFile, ReadFileNoFollow, UpdateFile and FileLock on real files, with a fresh
// TempFolder for each test or table row. Success is 0 and a refusal is a negative errno, such as
// -ELOOP for a symlink and -EINVAL for a folder or fifo. After a call the tests also look at what
// is left on disk: content, mode, and the number of entries, which shows a forgotten temporary
// file. A lock on a path lives in a file beside it with .lock added to the name.
int EntriesIn(const std::string& folder) {
  int count = 0;
  // The iterator does not descend, so a subfolder counts as one entry whatever it holds.
  for (auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++count;
  }
  return count;
}

struct ModeCase {
  const char* name;
  bool exists;
  // Used only when exists is true.
  mode_t old_mode;
  mode_t given;
  ModeRule rule;
  mode_t want;
};

// The rule makes a difference only for an existing file: with 0644 on disk and 0600 given,
// kKeepExisting leaves 0644 and kAlways sets 0600. A new file gets the given mode under both
// rules.
constexpr ModeCase kModeCases[] = {
    {"new file gets the given mode", false, 0, 0600, ModeRule::kKeepExisting, 0600},
    {"new file, always", false, 0, 0640, ModeRule::kAlways, 0640},
    {"existing mode kept", true, 0644, 0600, ModeRule::kKeepExisting, 0644},
    {"existing mode replaced", true, 0644, 0600, ModeRule::kAlways, 0600},
};

TEST(ReplaceFileTest, ContentAndMode) {
  for (const ModeCase& c : kModeCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    std::string path = folder.File("file");
    // WriteAll sets the mode with chmod after writing, so the umask cannot change the starting
    // mode.
    if (c.exists) WriteAll(path, "old", c.old_mode);
    // The explicit length 9 (3 + 1 + 5) keeps the null byte and what follows it; built from the
    // bare literal, the string would stop after "new".
    EXPECT_EQ(klib::ReplaceFile(path, std::string("new\0bytes", 9), c.given, c.rule), 0);
    EXPECT_EQ(ReadAll(path), std::string("new\0bytes", 9));
    EXPECT_EQ(ModeOf(path), c.want);
    EXPECT_EQ(EntriesIn(folder.path()), 1) << "temporary file left behind";
  }
}

TEST(ReplaceFileTest, RefusesWhatIsNotARegularFile) {
  TempFolder folder;
  std::string target = folder.File("target");
  std::string link = folder.File("link");
  std::string sub = folder.File("sub");
  WriteAll(target, "precious");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  // The link must be neither followed nor replaced, so both the link itself and the text of its
  // target are checked afterwards.
  EXPECT_EQ(klib::ReplaceFile(link, "new", 0600), -ELOOP);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadAll(target), "precious");
  EXPECT_EQ(klib::ReplaceFile(sub, "new", 0600), -EINVAL);
  // Here the parent folder is absent. A missing file alone is no error, as the new file rows above
  // show.
  EXPECT_EQ(klib::ReplaceFile(folder.File("missing/file"), "new", 0600), -ENOENT);
  // The three entries are target, link and sub; the refused calls must add none.
  EXPECT_EQ(EntriesIn(folder.path()), 3) << "temporary file left behind";
}

TEST(ReadFileNoFollowTest, Results) {
  TempFolder folder;
  std::string path = folder.File("file");
  std::string link = folder.File("link");
  WriteAll(path, "text");
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  std::string content = "stale";
  EXPECT_EQ(klib::ReadFileNoFollow(path, &content), 0);
  EXPECT_EQ(content, "text");
  EXPECT_EQ(klib::ReadFileNoFollow(link, &content), -ELOOP);
  // A failed read empties the output, so the text of the previous successful read cannot be
  // mistaken for this file's.
  EXPECT_EQ(content, "");
  EXPECT_EQ(klib::ReadFileNoFollow(folder.File("absent"), &content), -ENOENT);
  EXPECT_EQ(klib::ReadFileNoFollow(folder.path(), &content), -EINVAL);
}

TEST(UpdateFileTest, EditSeesTheFileAndAnAbortWritesNothing) {
  TempFolder folder;
  std::string path = folder.File("file");
  // Returning 0 from the edit asks for the changed text to be written.
  auto append = [](std::string* text, bool) {
    text->append("x");
    return 0;
  };
  // Starts as true so that the false expected below can only have come from the call.
  bool saw_exists = true;
  EXPECT_EQ(klib::UpdateFile(path, 0600, ModeRule::kKeepExisting,
                             [&](std::string* text, bool exists) {
                               saw_exists = exists;
                               return append(text, exists);
                             }),
            0);
  EXPECT_FALSE(saw_exists);
  // The second edit gets the "x" written by the first, which makes "xx"; an edit that started from
  // empty text would leave a single "x".
  EXPECT_EQ(klib::UpdateFile(path, 0600, ModeRule::kKeepExisting, append), 0);
  EXPECT_EQ(ReadAll(path), "xx");
  // A non-zero result from the edit drops the changed text and is handed back to the caller of
  // UpdateFile.
  EXPECT_EQ(klib::UpdateFile(path, 0600, ModeRule::kKeepExisting,
                             [](std::string* text, bool) {
                               text->assign("lost");
                               return -EINVAL;
                             }),
            -EINVAL);
  EXPECT_EQ(ReadAll(path), "xx");
}

// Locks exclude each other between threads of one process too, and readers share.
TEST(FileLockTest, ExclusiveWaitsSharedShares) {
  TempFolder folder;
  std::string path = folder.File("file");
  FileLock reader1;
  FileLock reader2;
  ASSERT_EQ(reader1.Acquire(path, FileLock::Mode::kShared), 0);
  ASSERT_EQ(reader2.Acquire(path, FileLock::Mode::kShared), 0);
  EXPECT_EQ(ModeOf(path + ".lock"), 0600u);
  std::atomic<bool> written{false};
  std::thread writer([&] {
    FileLock lock;
    EXPECT_EQ(lock.Acquire(path, FileLock::Mode::kExclusive), 0);
    written = true;
  });
  // Time for the writer to reach Acquire. A writer that starts late leaves the flag false as well,
  // so a slow machine cannot make this check fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(written);
  // One shared holder is left, which must still keep the writer out.
  reader1.Release();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(written);
  reader2.Release();
  // Returns only once the writer has got its lock, so the flag can be read without another sleep.
  writer.join();
  EXPECT_TRUE(written);
  EXPECT_FALSE(reader2.held());
}

TEST(FileLockTest, RefusesALockPathThatIsNotARegularFile) {
  TempFolder folder;
  std::string path = folder.File("file");
  std::string fifo = folder.File("fifo");
  ASSERT_EQ(mkfifo((fifo + ".lock").c_str(), 0600), 0);
  // The link points to a file that does not exist. Opening it with creation while following links
  // would make that file, which the check on "elsewhere" would show.
  ASSERT_EQ(symlink(folder.File("elsewhere").c_str(), (path + ".lock").c_str()), 0);
  FileLock lock;
  EXPECT_EQ(lock.Acquire(path, FileLock::Mode::kExclusive), -ELOOP);
  EXPECT_FALSE(std::filesystem::exists(folder.File("elsewhere")));
  EXPECT_EQ(lock.Acquire(fifo, FileLock::Mode::kExclusive), -EINVAL);
  EXPECT_FALSE(lock.held());
}

}  // namespace
