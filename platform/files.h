#pragma once
// POSIX files behind the engine's file layer. Every name given here goes through ResolveName first,
// so names written for a case-insensitive file system with "\" separators find their files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Turns every "\" into "/"; when that name does not exist, looks it up again component by
// component without regard to ASCII case: an exact match wins, else the first matching entry in
// byte order. Components that cannot be found are kept as given, so a new file can be created in a
// folder whose name was written in another case.
std::string ResolveName(const std::string& name);

enum class OpenMode {
  Create,     // create or empty, read and write
  Read,       // existing file, read only
  ReadWrite,  // existing file, read and write
};

enum class SeekFrom { Start, Current, End };

// A file descriptor, or -1. Folders are refused, as plain file handles cannot be opened on them.
int FileOpen(const std::string& name, OpenMode mode);
size_t FileRead(int fd, void* buffer, size_t bytes);
size_t FileWrite(int fd, const void* buffer, size_t bytes);
// The new position, or -1 on failure.
int64_t FileSeek(int fd, int64_t offset, SeekFrom from);
// The size in bytes, or -1 on failure.
int64_t FileSize(int fd);
void FileClose(int fd);

// True when the name exists; a symbolic link counts even when its target is missing.
bool PathExists(const std::string& name);
// True for a folder (or a link to one).
bool IsFolder(const std::string& name);
// Creates one folder level; on failure *error (when given) takes the system's error number.
bool MakeFolder(const std::string& name, int* error = nullptr);
// Renames a file, replacing an existing target in one step.
bool RenameFile(const std::string& from, const std::string& to);
// Gives the file the bytes as a whole, so that neither a failure, nor another writer of the same
// file, nor a power cut leaves it cut: they go to a file beside it under a name no other write uses,
// are flushed to the disk, and that file is renamed over the target, whose folder is flushed after.
// 0 when done; else the system's error number of the step that failed, and then the target is as
// it was and the temporary file is gone.
int ReplaceFileWhole(const std::string& name, const std::string& bytes);
// Whether a name is one ReplaceFileWhole gives its temporary files: a save cut short by a crash or a
// power cut leaves one behind.
bool IsReplaceTemporary(const std::string& name);
// The system's words for an error number, as "No space left on device".
std::string ErrorText(int error);
// Deletes a file, or a folder with everything inside it. Symbolic links are removed, never
// followed, so nothing outside the folder is touched. The result is that of the last deletion.
bool RemoveTree(const std::string& name);
// The names directly inside a folder: the folders ("." and ".." included) when `folders`, else
// everything else. Sorted by bytes; empty when the folder cannot be listed.
std::vector<std::string> ListFolder(const std::string& name, bool folders);

}  // namespace platform
