// The scene's translation file on any bytes: the lines are read into the table, then tags and a
// text full of tags are translated.
#include "fuzz/fuzz_support.h"
#include "scene/phxHiddenObject_translations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace phxHiddenObject;
  TPHXGuiTranslations table;
  if (!fuzz_support::Reads([&] { table.LoadFromFile(fuzz_support::WriteInput("en.lng", Data, Size)); }))
    return 0;
  for (int32_t i = 0; i < table.GetCount() && i < 32; ++i)
    table.TranslateText("<" + table.GetItem(i).Tag + "> and <x>");
  table.TranslateTag("Play");
  table.TranslateText("<Play><<>><");
  return 0;
}
