#pragma once
// A minimal reader and writer of INI text files, one document in memory at a time. Sections and
// keys are found by their name hash alone, so lookups are case-sensitive and keep the order in
// which names were read or added; duplicates are kept and the first one wins.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/zgl_types.h"

namespace zgl {

struct zglTINIKey {
  uint32_t Hash = 0;
  std::string Name;
  std::string Value;
};

struct zglTINISection {
  uint32_t Hash = 0;
  std::string Name;
  uint32_t Keys = 0;
  std::vector<zglTINIKey> Key;
};

struct zglTINI {
  std::string FileName;
  int32_t Sections = 0;
  std::vector<zglTINISection> Section;
};

// The document, and the file's bytes while they are parsed.
extern zglTINI iniRec;
extern zglTMemory iniMem;

// Empties the document, then reads the file; false when it does not exist or cannot be read. With
// CutLine given, a last line without its line end (a file cut short, where the writer ends every
// line) is left out, and *CutLine says whether there was one.
bool ini_LoadFromFile(const std::string& FileName, bool* CutLine = nullptr);
// Writes the document through a temporary file of its own, flushed to the disk and renamed over
// the target, so neither a failed save, nor another writer, nor a power cut leaves a cut file
// behind. False when it cannot be written, with a log line giving the reason in the system's
// words, and *Why (when given) the same words; *Why is emptied by a save that succeeds.
bool ini_SaveToFile(const std::string& FileName, std::string* Why = nullptr);
void ini_Free();
// Adds the section and the key when they cannot be found (appended; the value is empty).
void ini_Add(const std::string& Section, const std::string& Key);
bool ini_IsKey(const std::string& Section, const std::string& Key);
std::string ini_ReadKeyStr(const std::string& Section, const std::string& Key);
int32_t ini_ReadKeyInt(const std::string& Section, const std::string& Key);
bool ini_ReadKeyBool(const std::string& Section, const std::string& Key);
// Sets the value; false when the pair had to be added first, true when it existed.
bool ini_WriteKeyStr(const std::string& Section, const std::string& Key, const std::string& Value);
bool ini_WriteKeyInt(const std::string& Section, const std::string& Key, int32_t Value);
bool ini_WriteKeyBool(const std::string& Section, const std::string& Key, bool Value);
// The first section of that name and, inside it, the first key of that name (-1 when missing).
bool ini_GetID(const std::string& S, const std::string& K, int32_t& idS, int32_t& idK);

// Splits iniMem into lines at LF or CR LF and parses each non-empty one; a last line without its
// line end only when KeepCutLine, or when it lost only the LF of its CR LF. True when there was
// such a line.
bool ini_Process(bool KeepCutLine = true);
// Parses one line: a comment, a section, or a key of the last section.
void addData(const std::string& str);
// The text without leading and trailing spaces (only the space character).
std::string delSpaces(const std::string& str);

}  // namespace zgl
