// "PHXLANG" on any bytes: the first byte picks a set of languages or one language alone; the rest
// is read, then every language looks up its own tags and a few it lacks.
#include "DevuredLib/phxGuiLocalization.h"
#include "fuzz/fuzz_support.h"

namespace {

void UseLanguage(const phxGuiLocalization::TPHXGuiLanguage& Language) {
  for (int32_t i = 0; i < Language.GetCount() && i < 64; ++i) Language.Translate(Language.GetItem(i).Tag);
  Language.Translate("Play");
  Language.IndexOf("");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace phxGuiLocalization;
  if (Size == 0) return 0;
  fuzz_support::ReadsStream(Data + 1, Size - 1, [&](phxStreams::TStream& stream) {
    if (Data[0] % 2 == 0) {
      TPHXGuiTranslations translations;
      translations.LoadFromStream(stream);
      for (int32_t i = 0; i < translations.GetCount(); ++i) {
        UseLanguage(*translations.GetItem(i));
        translations.Translate(translations.GetItem(i)->GetLocale(), "Play");
      }
    } else {
      TPHXGuiLanguage language;
      language.LoadFromStream(stream);
      UseLanguage(language);
    }
  });
  return 0;
}
