#include "engine/zgl_file.h"

#include "platform/files.h"

namespace zgl {

std::string filePath;

namespace {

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
  FileHandle = FILE_ERROR;
  platform::OpenMode mode;
  switch (Mode) {
    case FOM_CREATE: mode = platform::OpenMode::Create; break;
    case FOM_OPENR: mode = platform::OpenMode::Read; break;
    case FOM_OPENRW: mode = platform::OpenMode::ReadWrite; break;
    default: return false;
  }
  int fd = platform::FileOpen(filePath + FileName, mode);
  if (fd >= 0) FileHandle = static_cast<zglTFile>(fd);
  return IsOpen(FileHandle);
}

bool file_MakeDir(const std::string& Directory) { return platform::MakeFolder(filePath + Directory); }

bool file_Remove(const std::string& Name) { return platform::RemoveTree(filePath + Name); }

bool file_Exists(const std::string& Name) { return platform::PathExists(filePath + Name); }

uint32_t file_Seek(zglTFile FileHandle, int32_t Offset, int32_t Mode) {
  if (!IsOpen(FileHandle)) return 0;
  platform::SeekFrom from;
  switch (Mode) {
    case FSM_SET: from = platform::SeekFrom::Start; break;
    case FSM_CUR: from = platform::SeekFrom::Current; break;
    case FSM_END: from = platform::SeekFrom::End; break;
    default: return 0;
  }
  int64_t position = platform::FileSeek(Descriptor(FileHandle), Offset, from);
  return position < 0 ? 0 : static_cast<uint32_t>(position);
}

uint32_t file_GetPos(zglTFile FileHandle) { return file_Seek(FileHandle, 0, FSM_CUR); }

uint32_t file_Read(zglTFile FileHandle, void* Buffer, uint32_t Bytes) {
  if (!IsOpen(FileHandle) || Bytes == 0) return 0;
  return static_cast<uint32_t>(platform::FileRead(Descriptor(FileHandle), Buffer, Bytes));
}

uint32_t file_Write(zglTFile FileHandle, const void* Buffer, uint32_t Bytes) {
  if (!IsOpen(FileHandle) || Bytes == 0) return 0;
  return static_cast<uint32_t>(platform::FileWrite(Descriptor(FileHandle), Buffer, Bytes));
}

uint32_t file_GetSize(zglTFile FileHandle) {
  if (!IsOpen(FileHandle)) return 0;
  int64_t size = platform::FileSize(Descriptor(FileHandle));
  return size < 0 ? 0 : static_cast<uint32_t>(size);
}

void file_Close(zglTFile& FileHandle) {
  if (IsOpen(FileHandle)) platform::FileClose(Descriptor(FileHandle));
  FileHandle = FILE_ERROR;
}

void file_Find(const std::string& Directory, zglTStringList& List, bool FindDir) {
  List.Items = platform::ListFolder(filePath + Directory, FindDir);
  List.Count = static_cast<int32_t>(List.Items.size());
}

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
  return slash == std::string::npos ? std::string() : FileName.substr(0, slash + 1);
}

std::string GetDir(const std::string& Path) {
  if (Path.empty() || Path.back() == '/' || Path.back() == '\\') return Path;
  return Path + '/';
}

}  // namespace zgl
