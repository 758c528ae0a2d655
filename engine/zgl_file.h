#pragma once
// The file layer: open, read, write, seek, find, remove, and the splitting of file names. Names are
// UTF-8; "\" works as a separator and names are found without regard to case, as the data was
// written for a case-insensitive system. Failures are reported by results only, never logged.
#include <cstdint>
#include <string>

#include "engine/zgl_types.h"

namespace zgl {

constexpr uint8_t FOM_CREATE = 1;  // create or empty, read and write
constexpr uint8_t FOM_OPENR = 2;   // existing file, read only
constexpr uint8_t FOM_OPENRW = 3;  // existing file, read and write

constexpr int32_t FSM_SET = 1;
constexpr int32_t FSM_CUR = 2;
constexpr int32_t FSM_END = 3;

// Put before every name handed to the system; empty, so names are used as given.
extern std::string filePath;

// While an archive is open the file layer reads from it instead of the file system: only FOM_OPENR
// opens, folders cannot be made or removed, seeking answers 0 and only the log may be written.
// Nothing in the program opens one.
bool file_OpenArchive(const std::string& FileName, const std::string& Password = "");
void file_CloseArchive();
// True while an archive is open.
bool file_ArchiveIsOpen();

bool file_Open(zglTFile& FileHandle, const std::string& FileName, uint8_t Mode);
bool file_MakeDir(const std::string& Directory);
// Deletes a file, or a folder with everything inside it; symbolic links are deleted, never
// followed. False when the name does not exist.
bool file_Remove(const std::string& Name);
// True when the name exists (a folder, or a symbolic link even when its target is missing).
bool file_Exists(const std::string& Name);
uint32_t file_Seek(zglTFile FileHandle, int32_t Offset, int32_t Mode);
uint32_t file_GetPos(zglTFile FileHandle);
uint32_t file_Read(zglTFile FileHandle, void* Buffer, uint32_t Bytes);
uint32_t file_Write(zglTFile FileHandle, const void* Buffer, uint32_t Bytes);
uint32_t file_GetSize(zglTFile FileHandle);
void file_Close(zglTFile& FileHandle);
// The names (not paths) of the plain files, or of the folders ("." and ".." included), directly
// inside Directory, which ends with a separator. Always sorted by bytes.
void file_Find(const std::string& Directory, zglTStringList& List, bool FindDir);

// The name without folder and without its last extension.
std::string file_GetName(const std::string& FileName);
// The text after the last "." of the name part, without the dot.
std::string file_GetExtension(const std::string& FileName);
// Up to and including the last "/", else the last "\"; empty when there is neither.
std::string file_GetDirectory(const std::string& FileName);
// Path with "/" appended unless it is empty or already ends with "/" or "\".
std::string GetDir(const std::string& Path);

}  // namespace zgl
