// Safe file access for the appliance's settings and state files.
//
// Every file the appliance components rewrite goes through these helpers, so that
// readers and writers of one file in any process or thread agree:
//   - a lock file "<path>.lock" beside the file serialises them (flock: writers
//     exclusive, readers shared). It is created mode 0600 on first use and never
//     removed; it is opened with O_NOFOLLOW, and anything but a regular file
//     planted there (a symlink, a FIFO) is refused;
//   - a file is read only when the path itself is a regular file: a symlink at the
//     path is never followed;
//   - a file is replaced atomically: a temporary file in the same folder is
//     written, fsync'ed and renamed over the path, and the folder is fsync'ed, so
//     that a reader, or a writer killed at any moment, sees the old or the new
//     file, never a torn one. A writer killed before the rename may leave its
//     temporary file (".<name>.XXXXXX") beside the target; the target is intact.
//   - a symlink planted at the path is never written through and never removed:
//     the replacement is refused (-ELOOP) and nothing changes anywhere. The same
//     holds for a path that is a folder or any other non-regular file (-EINVAL).
//
// Results are 0 on success and a negative errno value on failure.
// Only the last component of a path is guarded; the folders above it are the
// appliance's own.
#ifndef ZENT_APPLIANCE_KLIB_SAFE_FILE_H_
#define ZENT_APPLIANCE_KLIB_SAFE_FILE_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace klib {

// Holds a flock on "<path>.lock" while it lives (or until Release).
// Independent FileLock objects exclude each other also within one process.
class FileLock {
 public:
  enum class Mode { kShared, kExclusive };

  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Blocks until the lock on "<path>.lock" is held, creating the lock file (0600)
  // when missing. 0: held. Negative errno: not held (lock file not creatable, a
  // symlink or other non-regular file at "<path>.lock"); nothing was changed
  // except, possibly, a newly created empty lock file.
  int Acquire(const std::string& path, Mode mode);
  // Drops the lock, if held. Also done by the destructor.
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Reads the whole file at path into *content without following a symlink at the
// path. 0: *content holds the file. -ENOENT: no file; -ELOOP: a symlink at the
// path; -EINVAL: not a regular file; other negative errno: not readable. On
// failure *content is left empty. Takes no lock: hold a FileLock for a read that
// must not interleave with a read-modify-write.
int ReadFileNoFollow(const std::string& path, std::string* content);

// How ReplaceFile picks the mode of the new file.
enum class ModeRule {
  kKeepExisting,  // an existing file's mode is kept; a new file gets the given mode
  kAlways,        // the new file always gets the given mode
};

// Atomically replaces the file at path with content (see above). The owner and
// group of an existing file are kept where the caller may set them. 0: the path
// holds a regular file with exactly content and the chosen mode, and it is on
// disk. Negative errno: the file at path is unchanged (-ELOOP a symlink at the
// path, -EINVAL not a regular file, other errno from the file system) and no
// temporary file is left behind. Takes no lock: hold an exclusive FileLock.
int ReplaceFile(const std::string& path, std::string_view content, mode_t mode,
                ModeRule rule = ModeRule::kKeepExisting);

// A read-modify-write under the exclusive lock of path: reads the file (an absent
// file reads as empty, with *exists false), calls edit with the content, and when
// edit returns 0 replaces the file with what edit left in the text. An edit that
// returns non-zero aborts: nothing is written and its result is returned. 0: the
// file was replaced. Negative errno: the lock, the read or the write failed and
// the file is unchanged.
using FileEdit = std::function<int(std::string* text, bool exists)>;
int UpdateFile(const std::string& path, mode_t mode, ModeRule rule, const FileEdit& edit);

}  // namespace klib

#endif  // ZENT_APPLIANCE_KLIB_SAFE_FILE_H_
