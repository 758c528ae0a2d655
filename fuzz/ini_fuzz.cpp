// The INI reader on any bytes: the file is read, its keys looked up and read as every kind.
#include "engine/zgl_ini.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace zgl;
  if (!ini_LoadFromFile(fuzz_support::WriteInput("settings.ini", Data, Size))) return 0;
  for (const char* section : {"Game", "Screen", ""})
    for (const char* key : {"Width", "FullScreen", "Name", ""}) {
      if (!ini_IsKey(section, key)) continue;
      ini_ReadKeyStr(section, key);
      ini_ReadKeyInt(section, key);
      ini_ReadKeyBool(section, key);
    }
  ini_WriteKeyStr("Game", "Name", "fuzz");
  ini_Free();
  return 0;
}
