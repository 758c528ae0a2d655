/*
 * Routes file access either to the platform's files, named by filePath plus the given name, or,
 * while a zip archive is open, to the archive's entries through libzip. Once file_OpenArchive
 * succeeds, every later call works on the archive: opens are read-only, writes go only to the log
 * handle, and seeks, folder creation and removal fail or return 0. Archive handles are counters
 * starting at ARCHIVE_HANDLE_FIRST, mapped to their libzip entry and name; other handles are
 * platform descriptors. file_CloseArchive closes every archive handle still open.
 */
#include "engine/zgl_file.h"

#include <zip.h>

#include <algorithm>
#include <map>

#include "engine/zgl_log.h"
#include "engine/zgl_utils.h"
#include "platform/files.h"

namespace zgl {

// Joined in front of names with no separator added, so a non-empty value needs its own trailing
// one; GetDir supplies it.
std::string filePath;

namespace {

// The archive branch. Its files get handles from a range no file descriptor reaches.
constexpr zglTFile ARCHIVE_HANDLE_FIRST = 0x70000000;

// The name is kept so file_GetSize can look the entry up again.
struct ArchiveFile {
  zip_file_t* file;
  std::string name;
};

zip_t* zipCurrent = nullptr;
std::map<zglTFile, ArchiveFile> archiveFiles;
zglTFile nextArchiveHandle = ARCHIVE_HANDLE_FIRST;

// Decided by membership in the map, not by number range, so a handle counts as an archive handle
// only while it is open.
bool IsArchiveHandle(zglTFile handle) { return archiveFiles.count(handle) != 0; }

// libzip names use '/', so "gfx\a.png" becomes "gfx/a.png".
std::string ArchiveName(const std::string& name) {
  std::string result = name;
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

bool ArchiveStat(const std::string& name, zip_stat_t& info) {
  zip_stat_init(&info);
  // ZIP_FL_NOCASE makes the lookup ignore letter case.
  return zip_stat(zipCurrent, ArchiveName(name).c_str(), ZIP_FL_NOCASE, &info) == 0;
}

bool ArchiveOpen(zglTFile& handle, const std::string& name, uint8_t mode) {
  if (mode != FOM_OPENR) return false;
  zip_file_t* file = zip_fopen(zipCurrent, ArchiveName(name).c_str(), ZIP_FL_NOCASE);
  if (!file) return false;
  handle = nextArchiveHandle++;
  // The counter wraps back to the first archive handle rather than hand out FILE_ERROR.
  if (nextArchiveHandle == FILE_ERROR) nextArchiveHandle = ARCHIVE_HANDLE_FIRST;
  archiveFiles[handle] = ArchiveFile{file, name};
  return true;
}

// The entries directly inside the folder: plain files, or folders (stored with a trailing "/").
std::vector<std::string> ArchiveList(const std::string& directory, bool folders) {
  const std::string prefix = ArchiveName(directory);
  std::vector<std::string> names;
  const zip_int64_t count = zip_get_num_entries(zipCurrent, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* entry = zip_get_name(zipCurrent, static_cast<zip_uint64_t>(i), 0);
    if (!entry) continue;
    std::string name = entry;
    // The prefix is used as given, so "gfx/" lists "gfx/a.png" as "a.png" and "gfx/sub/" as folder
    // "sub", while "gfx/sub/b.png" is skipped; an empty prefix lists the top level.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string rest = name.substr(prefix.size());
    size_t slash = rest.find('/');
    if (folders && slash != std::string::npos && slash + 1 == rest.size())
      names.push_back(rest.substr(0, slash));
    if (!folders && slash == std::string::npos) names.push_back(rest);
  }
  return names;
}

bool IsOpen(zglTFile handle) { return handle != FILE_ERROR; }

int Descriptor(zglTFile handle) { return static_cast<int>(handle); }

// The name part: after the last "/", or when there is none, after the last "\".
std::string NamePart(const std::string& fileName) {
  size_t slash = fileName.rfind('/');
  if (slash == std::string::npos) slash = fileName.rfind('\\');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

}  // namespace

bool file_Open(zglTFile& FileHandle, const std::string& FileName, uint8_t Mode) {
  // Set first so that every failing path leaves FILE_ERROR.
  FileHandle = FILE_ERROR;
  // While an archive is open, names are never looked up on disk, and any mode other than FOM_OPENR
  // fails.
  if (zipCurrent) return ArchiveOpen(FileHandle, FileName, Mode);
  platform::OpenMode mode;
  switch (Mode) {
    case FOM_CREATE:
      mode = platform::OpenMode::Create;
      break;
    case FOM_OPENR:
      mode = platform::OpenMode::Read;
      break;
    case FOM_OPENRW:
      mode = platform::OpenMode::ReadWrite;
      break;
    default:
      return false;
  }
  int fd = platform::FileOpen(filePath + FileName, mode);
  // A negative descriptor leaves FileHandle at FILE_ERROR, which IsOpen reports as failure.
  if (fd >= 0) FileHandle = static_cast<zglTFile>(fd);
  return IsOpen(FileHandle);
}

bool file_OpenArchive(const std::string& FileName, const std::string& Password) {
  // Any earlier archive and all its open entries are closed first, so those handles become
  // invalid.
  file_CloseArchive();
  int error = 0;
  zipCurrent = zip_open(platform::ResolveName(filePath + FileName).c_str(), ZIP_RDONLY, &error);
  if (!zipCurrent) return false;
  // The password becomes the default for encrypted entries.
  if (!Password.empty()) zip_set_default_password(zipCurrent, Password.c_str());
  return true;
}

void file_CloseArchive() {
  for (auto& [handle, open] : archiveFiles) zip_fclose(open.file);
  archiveFiles.clear();
  if (zipCurrent) zip_discard(zipCurrent);
  zipCurrent = nullptr;
}

bool file_ArchiveIsOpen() { return zipCurrent != nullptr; }

bool file_MakeDir(const std::string& Directory) {
  if (zipCurrent) return false;
  return platform::MakeFolder(filePath + Directory);
}

bool file_Remove(const std::string& Name) {
  if (zipCurrent) return false;
  return platform::RemoveTree(filePath + Name);
}

bool file_Exists(const std::string& Name) {
  zip_stat_t info;
  if (zipCurrent) return ArchiveStat(Name, info);
  return platform::PathExists(filePath + Name);
}

uint32_t file_Seek(zglTFile FileHandle, int32_t Offset, int32_t Mode) {
  // Archive entries cannot seek, and while an archive is open neither can disk handles; both give
  // 0, as file_GetPos does.
  if (!IsOpen(FileHandle) || zipCurrent) return 0;
  platform::SeekFrom from;
  switch (Mode) {
    case FSM_SET:
      from = platform::SeekFrom::Start;
      break;
    case FSM_CUR:
      from = platform::SeekFrom::Current;
      break;
    case FSM_END:
      from = platform::SeekFrom::End;
      break;
    default:
      return 0;
  }
  int64_t position = platform::FileSeek(Descriptor(FileHandle), Offset, from);
  return position < 0 ? 0 : static_cast<uint32_t>(position);
}

uint32_t file_GetPos(zglTFile FileHandle) { return file_Seek(FileHandle, 0, FSM_CUR); }

uint32_t file_Read(zglTFile FileHandle, void* Buffer, uint32_t Bytes) {
  if (!IsOpen(FileHandle) || Bytes == 0) return 0;
  if (IsArchiveHandle(FileHandle)) {
    // operator[] cannot add an entry here, since IsArchiveHandle just confirmed it exists.
    zip_int64_t count = zip_fread(archiveFiles[FileHandle].file, Buffer, Bytes);
    return count < 0 ? 0 : static_cast<uint32_t>(count);
  }
  return static_cast<uint32_t>(platform::FileRead(Descriptor(FileHandle), Buffer, Bytes));
}

uint32_t file_Write(zglTFile FileHandle, const void* Buffer, uint32_t Bytes) {
  if (!IsOpen(FileHandle) || Bytes == 0) return 0;
  // While an archive is open, only the log handle can still be written.
  if (zipCurrent && FileHandle != log) return 0;
  return static_cast<uint32_t>(platform::FileWrite(Descriptor(FileHandle), Buffer, Bytes));
}

uint32_t file_GetSize(zglTFile FileHandle) {
  if (!IsOpen(FileHandle)) return 0;
  if (IsArchiveHandle(FileHandle)) {
    zip_stat_t info;
    // The size is the stat's uncompressed size.
    if (!zipCurrent || !ArchiveStat(archiveFiles[FileHandle].name, info)) return 0;
    return static_cast<uint32_t>(info.size);
  }
  int64_t size = platform::FileSize(Descriptor(FileHandle));
  return size < 0 ? 0 : static_cast<uint32_t>(size);
}

void file_Close(zglTFile& FileHandle) {
  if (IsArchiveHandle(FileHandle)) {
    zip_fclose(archiveFiles[FileHandle].file);
    archiveFiles.erase(FileHandle);
  } else if (IsOpen(FileHandle)) {
    platform::FileClose(Descriptor(FileHandle));
  }
  // Reset in every case, so closing twice does nothing more.
  FileHandle = FILE_ERROR;
}

void file_Find(const std::string& Directory, zglTStringList& List, bool FindDir) {
  if (zipCurrent) {
    List.Items = ArchiveList(Directory, FindDir);
    List.Count = static_cast<int32_t>(List.Items.size());
    // Archive listings are sorted; disk listings keep the platform's order.
    u_SortList(List, 0, List.Count - 1);
    return;
  }
  List.Items = platform::ListFolder(filePath + Directory, FindDir);
  List.Count = static_cast<int32_t>(List.Items.size());
}

// "gfx/hero.sprite.png" gives "hero.sprite": the last dot splits only the name part, so a dot in a
// folder name is ignored.
std::string file_GetName(const std::string& FileName) {
  std::string name = NamePart(FileName);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string file_GetExtension(const std::string& FileName) {
  std::string name = NamePart(FileName);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string file_GetDirectory(const std::string& FileName) {
  size_t slash = FileName.rfind('/');
  if (slash == std::string::npos) slash = FileName.rfind('\\');
  // The trailing separator is kept: "gfx/a.png" gives "gfx/", and a bare name gives "".
  return slash == std::string::npos ? std::string() : FileName.substr(0, slash + 1);
}

std::string GetDir(const std::string& Path) {
  // An empty path stays empty instead of becoming "/".
  if (Path.empty() || Path.back() == '/' || Path.back() == '\\') return Path;
  return Path + '/';
}

}  // namespace zgl
