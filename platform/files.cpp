/*
 * Maps names written with "\" and any letter case onto real POSIX paths, then opens, reads,
 * writes, lists, removes and replaces files through them. Public calls resolve their names with
 * ResolveName. ReplaceFileWhole chains CreateBeside, WriteEvery, fsync, rename and SyncFolderOf,
 * and removes the temporary file at the first failing step.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace platform {

namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// ASCII only: 'Q' (81) becomes 'q' (113); every byte outside A to Z is left as it is.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  // An empty folder means the current one, as Resolve passes "" when it looks up the first
  // component of a relative path.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// The entry of `folder` that matches `component` without regard to case; "" when none does.
std::string FindIgnoringCase(const std::string& folder, const std::string& component) {
  for (const std::string& entry : EntriesOf(folder)) {
    if (SameIgnoringCase(entry, component)) return entry;
  }
  return {};
}

// Example: with "data/maps/X.MAP" on disk, "Data/Maps/x.map" resolves "Data" to "data", "Maps" to
// "maps", then "x.map" to "X.MAP"; an entry that exists exactly is kept as is, because Exists is
// checked before any scan.
std::string Resolve(const std::string& path) {
  std::string resolved;
  size_t start = 0;
  if (!path.empty() && path[0] == '/') {
    resolved += '/';
    start = 1;
  }
  bool found = true;
  // The <= lets a trailing "/" yield a final empty component, which keeps the path's shape; start
  // = end + 1 then passes the size and ends the loop.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(start, end - start);
    bool special = component.empty() || component == "." || component == "..";
    if (found && !special && !Exists(resolved + component)) {
      std::string match = FindIgnoringCase(resolved, component);
      // Once a component is missing, later ones cannot exist under it, so they are copied
      // unchanged without scanning.
      if (match.empty())
        found = false;
      else
        component = match;
    }
    resolved += component;
    if (end < path.size()) resolved += '/';
    start = end + 1;
  }
  return resolved;
}

bool IsFolderNoFollow(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool RemoveResolved(const std::string& path) {
  // lstat does not follow links, so a link to a folder is unlinked itself and its target is left
  // alone.
  if (!IsFolderNoFollow(path)) return unlink(path.c_str()) == 0;
  std::string folder = path + '/';
  for (const std::string& entry : EntriesOf(folder)) {
    if (entry == "." || entry == "..") continue;
    // A failed child removal is not reported on its own; it makes the rmdir below fail, and that
    // is what the call returns.
    RemoveResolved(folder + entry);
  }
  return rmdir(path.c_str()) == 0;
}

// The error number of the write, 0 when every byte went.
int WriteEvery(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // A write that makes no progress would loop forever, so it is reported as a full device.
    if (n == 0) return ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// A name beside the target that no other write uses: this process's id and a count of its own,
// and O_EXCL refusing a name some other process took anyway (one of another machine sharing the
// folder). -1 with errno when no file can be made there.
int CreateBeside(const std::string& target, std::string& temporary) {
  static std::atomic<uint64_t> count{0};
  for (int attempt = 0;; ++attempt) {
    // Example: target "save.dat" in process 4312 gives "save.dat.~4312-0", then
    // "save.dat.~4312-1"; the count is atomic and shared by all threads of the process.
    temporary = target + ".~" + std::to_string(getpid()) + "-" + std::to_string(count++);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Only a name that already exists is retried, at most 101 tries; any other open failure
    // returns -1 at once with errno set.
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

// The rename is kept over a power cut only once the folder that holds it is on the disk. A file
// system that cannot flush a folder has nothing more to give: the file itself is there.
void SyncFolderOf(const std::string& target) {
  const size_t slash = target.rfind('/');
  // "save.dat" gives ".", "/save.dat" gives "/", and "a/b/c" gives "a/b".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::string ResolveName(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  // A name that exists as given is returned without scanning any folder.
  if (path.empty() || Exists(path)) return path;
  return Resolve(path);
}

int FileOpen(const std::string& name, OpenMode mode) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::Create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case OpenMode::Read:
      flags |= O_RDONLY;
      break;
    case OpenMode::ReadWrite:
      flags |= O_RDWR;
      break;
  }
  int fd = open(ResolveName(name).c_str(), flags, 0644);
  if (fd < 0) return -1;
  struct stat info;
  // Opening a folder read-only succeeds on POSIX, so fstat is checked to refuse it.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

size_t FileRead(int fd, void* buffer, size_t bytes) {
  size_t done = 0;
  while (done < bytes) {
    ssize_t n = read(fd, static_cast<char*>(buffer) + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t FileWrite(int fd, const void* buffer, size_t bytes) {
  size_t done = 0;
  while (done < bytes) {
    ssize_t n = write(fd, static_cast<const char*>(buffer) + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

int64_t FileSeek(int fd, int64_t offset, SeekFrom from) {
  int whence = from == SeekFrom::Start ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
  return lseek(fd, offset, whence);
}

int64_t FileSize(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0) return -1;
  return info.st_size;
}

void FileClose(int fd) {
  if (fd >= 0) close(fd);
}

bool PathExists(const std::string& name) { return Exists(ResolveName(name)); }

bool IsFolder(const std::string& name) {
  struct stat info;
  return stat(ResolveName(name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeFolder(const std::string& name, int* error) {
  if (mkdir(ResolveName(name).c_str(), 0755) == 0) return true;
  if (error) *error = errno;
  return false;
}

bool RenameFile(const std::string& from, const std::string& to) {
  return std::rename(ResolveName(from).c_str(), ResolveName(to).c_str()) == 0;
}

int ReplaceFileWhole(const std::string& name, const std::string& bytes) {
  const std::string target = ResolveName(name);
  std::string temporary;
  const int fd = CreateBeside(target, temporary);
  if (fd < 0) return errno;
  int error = WriteEvery(fd, bytes);
  // The bytes must reach the disk before the rename, else a power cut could leave the target
  // renamed to a file whose contents are not yet stored.
  if (error == 0 && fsync(fd) != 0) error = errno;
  // An interrupted close is not taken as a failure; errno is read only when close itself failed.
  if (close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return error;
  }
  SyncFolderOf(target);
  return 0;
}

bool IsReplaceTemporary(const std::string& name) {
  const size_t mark = name.rfind(".~");
  const size_t dash = name.rfind('-');
  const auto digits = [&name](size_t from, size_t to) {
    return from < to && name.find_first_not_of("0123456789", from) >= to;
  };
  // Example: "save.dat.~4312-7" matches: ".~" is not at the start, the digits "4312" lie between
  // it and the last "-", and the digits "7" follow; "save.~-7" fails because its first number is
  // empty.
  return mark != std::string::npos && mark > 0 && dash != std::string::npos && dash > mark &&
         digits(mark + 2, dash) && digits(dash + 1, name.size());
}

std::string ErrorText(int error) { return std::system_category().message(error); }

bool RemoveTree(const std::string& name) {
  std::string path = ResolveName(name);
  // "link/" would make lstat look through the link: drop trailing separators first.
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Exists uses lstat, so a link whose target is missing is still found and removed.
  if (!Exists(path)) return false;
  return RemoveResolved(path);
}

std::vector<std::string> ListFolder(const std::string& name, bool folders) {
  std::string folder = ResolveName(name);
  // The slash lets each entry be joined to the folder; an empty name stays "" and lists the
  // current folder.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::vector<std::string> result;
  for (const std::string& entry : EntriesOf(folder)) {
    // IsFolder follows links, so a link to a folder is listed with the folders.
    if (IsFolder(folder + entry) == folders) result.push_back(entry);
  }
  return result;
}

}  // namespace platform
