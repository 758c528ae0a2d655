/*
 * Holds one INI document in the global iniRec and loads, queries, edits and saves it.
 * ini_LoadFromFile empties the record and reads the file's bytes into iniMem. ini_Process then
 * splits those bytes into lines, and addData turns each line into a section or a key, appended in
 * file order; the buffer is freed once parsing is done. Lookups compare u_Hash values of names and
 * scan from the front, so the first match wins, and writes append pairs that are missing.
 * Serialized rebuilds the text from the record, and ini_SaveToFile hands that text to the platform
 * layer to replace the file.
 */
#include "engine/zgl_ini.h"

#include "engine/zgl_file.h"
#include "engine/zgl_log.h"
#include "engine/zgl_memory.h"
#include "engine/zgl_utils.h"
#include "platform/files.h"

namespace zgl {

zglTINI iniRec;
zglTMemory iniMem;

namespace {

// An editor may start a UTF-8 file with a signature; it is not part of the first line.
constexpr char UTF8_SIGNATURE[] = "\xEF\xBB\xBF";

// Appends even when a section of that name exists. Sections is refreshed from the vector size so
// the count stays in step with it. The returned reference lives only until the next push into
// iniRec.Section, because the vector may reallocate.
zglTINISection& AppendSection(const std::string& name) {
  zglTINISection section;
  section.Name = name;
  section.Hash = u_Hash(name);
  iniRec.Section.push_back(section);
  iniRec.Sections = static_cast<int32_t>(iniRec.Section.size());
  return iniRec.Section.back();
}

// Appends without checking for duplicates, and Keys mirrors the vector size the same way Sections
// does.
void AppendKey(zglTINISection& section, const std::string& name, const std::string& value) {
  section.Key.push_back(zglTINIKey{u_Hash(name), name, value});
  section.Keys = static_cast<uint32_t>(section.Key.size());
}

// Scans from the front, so with duplicates the earliest section is found; -1 when no hash matches.
int32_t FindSection(uint32_t hash) {
  for (size_t i = 0; i < iniRec.Section.size(); ++i) {
    if (iniRec.Section[i].Hash == hash) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t FindKey(const zglTINISection& section, uint32_t hash) {
  for (size_t i = 0; i < section.Key.size(); ++i) {
    if (section.Key[i].Hash == hash) return static_cast<int32_t>(i);
  }
  return -1;
}

// Example: section A holding x=1, then an empty section B, gives "[ A ]\r\nx = 1\r\n\r\n[ B
// ]\r\n". Sections are separated by one blank line, with none after the last. A key with an empty
// name comes out as " = value".
std::string Serialized() {
  std::string text;
  for (size_t i = 0; i < iniRec.Section.size(); ++i) {
    const zglTINISection& section = iniRec.Section[i];
    text += "[ " + section.Name + " ]\r\n";
    for (const zglTINIKey& key : section.Key) text += key.Name + " = " + key.Value + "\r\n";
    if (i + 1 < iniRec.Section.size()) text += "\r\n";
  }
  return text;
}

}  // namespace

// ini_Free runs first, so a missing or unreadable file leaves an empty document rather than the
// previous one.
bool ini_LoadFromFile(const std::string& FileName, bool* CutLine) {
  ini_Free();
  if (!file_Exists(FileName)) return false;
  iniRec.FileName = FileName;
  if (!mem_LoadFromFile(iniMem, FileName)) return false;
  // Without CutLine, KeepCutLine is true and an unterminated last line is parsed like any other.
  const bool cut = ini_Process(CutLine == nullptr);
  if (CutLine) *CutLine = cut;
  mem_Free(iniMem);
  return true;
}

bool ini_SaveToFile(const std::string& FileName, std::string* Why) {
  // A result of 0 means the file was replaced; any other value is turned into the system's
  // message.
  const int error = platform::ReplaceFileWhole(filePath + FileName, Serialized());
  const std::string reason = error == 0 ? std::string() : platform::ErrorText(error);
  if (Why) *Why = reason;
  if (error == 0) return true;
  log_Add("Cannot save INI file: " + FileName + " (" + reason + ")");
  return false;
}

void ini_Free() {
  iniRec.Sections = 0;
  iniRec.Section.clear();
}

void ini_Add(const std::string& Section, const std::string& Key) {
  int32_t s = FindSection(u_Hash(Section));
  // When the section is missing, the reference comes from AppendSection and points at the new last
  // section.
  zglTINISection& section = s < 0 ? AppendSection(Section) : iniRec.Section[static_cast<size_t>(s)];
  // An existing key keeps its value; only a missing key is added, with an empty value.
  if (FindKey(section, u_Hash(Key)) < 0) AppendKey(section, Key, "");
}

bool ini_IsKey(const std::string& Section, const std::string& Key) {
  int32_t idS;
  int32_t idK;
  return ini_GetID(Section, Key, idS, idK);
}

std::string ini_ReadKeyStr(const std::string& Section, const std::string& Key) {
  int32_t idS;
  int32_t idK;
  if (!ini_GetID(Section, Key, idS, idK)) return {};
  return iniRec.Section[static_cast<size_t>(idS)].Key[static_cast<size_t>(idK)].Value;
}

int32_t ini_ReadKeyInt(const std::string& Section, const std::string& Key) {
  return u_StrToInt(ini_ReadKeyStr(Section, Key));
}

bool ini_ReadKeyBool(const std::string& Section, const std::string& Key) {
  return u_StrToBool(ini_ReadKeyStr(Section, Key));
}

bool ini_WriteKeyStr(const std::string& Section, const std::string& Key, const std::string& Value) {
  int32_t idS;
  int32_t idK;
  bool existed = ini_GetID(Section, Key, idS, idK);
  if (!existed) {
    ini_Add(Section, Key);
    // After ini_Add the pair exists. Both calls find the first section of that name, so idS and
    // idK point at the key that was just added or found.
    ini_GetID(Section, Key, idS, idK);
  }
  iniRec.Section[static_cast<size_t>(idS)].Key[static_cast<size_t>(idK)].Value = Value;
  return existed;
}

bool ini_WriteKeyInt(const std::string& Section, const std::string& Key, int32_t Value) {
  return ini_WriteKeyStr(Section, Key, u_IntToStr(Value));
}

bool ini_WriteKeyBool(const std::string& Section, const std::string& Key, bool Value) {
  return ini_WriteKeyStr(Section, Key, u_BoolToStr(Value));
}

bool ini_GetID(const std::string& S, const std::string& K, int32_t& idS, int32_t& idK) {
  idS = FindSection(u_Hash(S));
  idK = -1;
  if (idS < 0) return false;
  idK = FindKey(iniRec.Section[static_cast<size_t>(idS)], u_Hash(K));
  return idK >= 0;
}

// Example: bytes "a\r\nb" give addData("a"), then "b" is left without a line end, so cut is true.
// With KeepCutLine false, "b" is dropped. A last line "x\r" instead loses its CR and is kept as
// "x". A CR that is not followed by LF stays inside the line.
bool ini_Process(bool KeepCutLine) {
  const auto* bytes = static_cast<const char*>(iniMem.Memory);
  size_t size = iniMem.Size;
  size_t start = 0;
  // Skips the three-byte signature so that it does not become part of the first line's text.
  if (size >= 3 && std::string(bytes, 3) == UTF8_SIGNATURE) start = 3;
  std::string line;
  for (size_t i = start; i < size; ++i) {
    const bool lineEnd = bytes[i] == '\n' || (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n');
    if (!lineEnd) {
      line += bytes[i];
      continue;
    }
    if (bytes[i] == '\r') ++i;  // the LF of CR LF
    if (!line.empty()) addData(line);
    line.clear();
  }
  const bool cut = !line.empty();
  // A line that lost only the LF of its CR LF is whole.
  if (!KeepCutLine && cut && line.back() == '\r')
    line.pop_back();
  else if (!KeepCutLine)
    line.clear();
  if (!line.empty()) addData(line);
  return cut;
}

// Lines starting with ';' are ignored. A header needs '[' first and ']' last, and its name is
// trimmed. Key lines that come before any section are dropped. The split is at the first '=', so
// "a = b=c" gives name "a" and value "b=c". A line without '=' becomes a key with an empty name.
void addData(const std::string& str) {
  if (str.empty() || str.front() == ';') return;
  if (str.front() == '[' && str.back() == ']' && str.size() >= 2) {
    AppendSection(delSpaces(str.substr(1, str.size() - 2)));
    return;
  }
  if (iniRec.Section.empty()) return;
  size_t equals = str.find('=');
  if (equals == std::string::npos)
    AppendKey(iniRec.Section.back(), "", delSpaces(str));
  else
    AppendKey(iniRec.Section.back(), delSpaces(str.substr(0, equals)), delSpaces(str.substr(equals + 1)));
}

// Only ' ' is trimmed, so tabs remain. Example: "  x y " gives "x y", since first=2, last=4 and
// the length is 4-2+1=3.
std::string delSpaces(const std::string& str) {
  size_t first = str.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  size_t last = str.find_last_not_of(' ');
  return str.substr(first, last - first + 1);
}

}  // namespace zgl
