// "PHXFNT" on any bytes: the font and its texture block are read, then text made of its own
// glyphs (and some it lacks) is measured, wrapped and drawn on the software device, which
// reaches each glyph's place on the texture and its kernings.
#include <string>

#include "DevuredLib/phxFont.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/library_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const fuzz_support::InputFrame inputFrame;
  using namespace phxFont;
  TPHXFont font;
  if (!fuzz_support::ReadsStream(Data, Size, [&](phxStreams::TStream& s) { font.LoadFromStream(s); }))
    return 0;
  std::u16string text = u"Ag \r\nW\u0416";
  for (int32_t i = 0; i < font.GetCharacters().GetCount() && i < 48; ++i)
    text.push_back(static_cast<char16_t>(font.GetCharacters()[i].ID));
  font.TextWidth(text);
  font.TextHeight(text, 120);
  font.TextExtent(text);
  font.SelectionRect({0, 200, 0, 100}, text, 2, 3);
  font.TextOut(10, 20, text);
  font.TextOut(10, 40, text, phxTypes::TColor4f{1, 1, 1, 1}, phxTypes::TColor4f{1, 0, 0, 1}, 30, 1.5f);
  return 0;
}
