#include "safe_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace klib {
namespace {

constexpr char kLockSuffix[] = ".lock";
constexpr mode_t kLockFileMode = 0600;
constexpr size_t kReadChunk = 64 * 1024;

int Fail() { return errno > 0 ? -errno : -EIO; }

// Splits "/a/b/name" into "/a/b" and "name"; a bare name lives in ".".
void SplitPath(const std::string& path, std::string* folder, std::string* name) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    *folder = ".";
    *name = path;
  } else {
    *folder = slash == 0 ? "/" : path.substr(0, slash);
    *name = path.substr(slash + 1);
  }
}

int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail();
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// The rename alone is not durable until the folder entry is on disk too.
int SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail();
  int result = fsync(fd) == 0 ? 0 : Fail();
  close(fd);
  return result;
}

// Checking the opened descriptor, not the path, leaves no moment in which the path
// could be swapped for something else: the descriptor, or a negative errno, -EINVAL
// when it is not a regular file.
int OpenRegular(const char* path, int flags, mode_t mode = 0) {
  int fd = open(path, flags, mode);
  if (fd < 0) return Fail();
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int result = Fail();
    close(fd);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return -EINVAL;
  }
  return fd;
}

}  // namespace

FileLock::~FileLock() { Release(); }

int FileLock::Acquire(const std::string& path, Mode mode) {
  Release();
  std::string lock_path = path + kLockSuffix;
  // O_NONBLOCK keeps a FIFO planted at the lock path from hanging the open.
  int fd = OpenRegular(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                       kLockFileMode);
  if (fd < 0) return fd;
  int operation = mode == Mode::kExclusive ? LOCK_EX : LOCK_SH;
  while (flock(fd, operation) != 0) {
    if (errno == EINTR) continue;
    int result = Fail();
    close(fd);
    return result;
  }
  fd_ = fd;
  return 0;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  // Closing the only descriptor of this open file drops its flock.
  close(fd_);
  fd_ = -1;
}

int ReadFileNoFollow(const std::string& path, std::string* content) {
  content->clear();
  int fd = OpenRegular(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fd;
  std::vector<char> chunk(kReadChunk);
  for (;;) {
    ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      int result = Fail();
      close(fd);
      content->clear();
      return result;
    }
    if (n == 0) break;
    content->append(chunk.data(), static_cast<size_t>(n));
  }
  close(fd);
  return 0;
}

int ReplaceFile(const std::string& path, std::string_view content, mode_t mode, ModeRule rule) {
  std::string folder;
  std::string name;
  SplitPath(path, &folder, &name);
  if (name.empty()) return -EINVAL;

  struct stat old;
  bool exists = lstat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return Fail();
  if (exists && S_ISLNK(old.st_mode)) return -ELOOP;
  if (exists && !S_ISREG(old.st_mode)) return -EINVAL;
  mode_t new_mode = (exists && rule == ModeRule::kKeepExisting) ? (old.st_mode & 07777) : mode;

  std::string temp = folder + "/." + name + ".XXXXXX";
  std::vector<char> temp_path(temp.begin(), temp.end());
  temp_path.push_back('\0');
  // mkostemp creates the file 0600, so no other user sees the content before the
  // final mode is set.
  int fd = mkostemp(temp_path.data(), O_CLOEXEC);
  if (fd < 0) return Fail();

  int result = 0;
  // Keeping the owner is best effort: only a privileged writer can give a file away.
  if (exists && fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) result = Fail();
  if (result == 0 && fchmod(fd, new_mode) != 0) result = Fail();
  if (result == 0) result = WriteAll(fd, content);
  if (result == 0 && fsync(fd) != 0) result = Fail();
  if (close(fd) != 0 && result == 0) result = Fail();
  // rename replaces whatever name is at path, a symlink planted since the lstat
  // included, and never writes through it.
  if (result == 0 && rename(temp_path.data(), path.c_str()) != 0) result = Fail();
  if (result != 0) {
    unlink(temp_path.data());
    return result;
  }
  // The new file is in place; a folder that cannot be synced (some file systems
  // refuse it) only delays its durability.
  SyncFolder(folder);
  return 0;
}

int UpdateFile(const std::string& path, mode_t mode, ModeRule rule, const FileEdit& edit) {
  FileLock lock;
  int result = lock.Acquire(path, FileLock::Mode::kExclusive);
  if (result != 0) return result;
  std::string text;
  result = ReadFileNoFollow(path, &text);
  if (result != 0 && result != -ENOENT) return result;
  bool exists = result == 0;
  result = edit(&text, exists);
  if (result != 0) return result;
  return ReplaceFile(path, text, mode, rule);
}

}  // namespace klib
