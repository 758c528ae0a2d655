#pragma once
// Conversions between text and numbers, UTF-8 helpers, the name hash, sorting of string lists,
// error and warning boxes. All text is UTF-8; numbers always use "." whatever the locale.
#include <cstdint>
#include <string>

#include "engine/zgl_types.h"

namespace zgl {

std::string u_IntToStr(int32_t Value);
// The whole text as a decimal integer (an optional sign; "$" or "0x" for hexadecimal); else 0.
int32_t u_StrToInt(const std::string& Value);
// The whole text as a number with "." as decimal point; else 0.
float u_StrToFloat(const std::string& Value);
std::string u_BoolToStr(bool Value);
// True for "1" and for "true" in any case.
bool u_StrToBool(const std::string& Value);
// ASCII letters only; every other byte, UTF-8 sequences included, stays as it is.
std::string u_StrUp(const std::string& Str);
std::string u_StrDown(const std::string& Str);
// The smallest power of two not below Value; 0 for 0.
int32_t u_GetPOT(int32_t Value);
void u_Sleep(uint32_t Milliseconds);

// Appends the UTF-8 form of the code point ID (up to U+10FFFF).
void utf8_Append(std::string& Str, uint32_t ID);
std::string utf8_Copy(const std::string& Str);
int32_t utf8_Length(const std::string& Str);
// Removes the last character, all its bytes.
void utf8_Backspace(std::string& Str);
// From the 1-based byte position Pos, steps over Chars characters; NewPos is the position after.
void utf8_GetShift(const std::string& Text, int32_t Pos, int32_t& NewPos, int32_t Chars = 1);
// The code point of the character starting at the 1-based byte Pos; when Shift is given it gets the
// position of the next character. A byte that starts no character gives 0 and a step of one; a
// sequence cut short by the end of the text gives 0 and steps past the end.
uint32_t utf8_GetID(const std::string& Text, int32_t Pos, int32_t* Shift);
// A new zero-terminated copy; the caller releases it with delete[].
char* utf8_GetPAnsiChar(const std::string& Str);
// A new zero-terminated UTF-16 copy; the caller releases it with delete[].
char16_t* utf8_GetPWideChar(const std::string& Str);
std::string utf16_GetUTF8String(const char16_t* Str);
std::u16string utf8_ToUTF16(const std::string& Str);
std::string utf16_ToUTF8(const std::u16string& Str);

// SuperFastHash of the bytes with the byte length as seed. Every lookup by name in the system
// depends on its exact values.
uint32_t u_Hash(const std::string& Str);

// Sorts Items[iLo..iHi] by bytes.
void u_SortList(zglTStringList& List, int32_t iLo, int32_t iHi);

// Box titled "ERROR!" (or "WARNING!"), then the log line "ERROR: " (or "WARNING: ") + text.
void u_Error(const std::string& ErrStr);
void u_Warning(const std::string& ErrStr);

}  // namespace zgl
