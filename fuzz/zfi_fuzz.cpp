// The engine font reader (".zfi") on any bytes: the description is read, then text is measured
// with it, which reaches every glyph record it kept.
#include <string>

#include "engine/zgl_font.h"
#include "engine/zgl_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace zgl;
  zglTMemory memory = fuzz_support::MemoryOf(Data, Size);
  zglPFont font = nullptr;
  font_Load(font, memory);
  if (!font) return 0;
  std::string text = "Quorin ";
  for (uint32_t code = 0; code < font->CharDesc.size(); ++code)
    if (font->CharDesc[code] && code > 31 && code < 127) text.push_back(static_cast<char>(code));
  text_GetWidth(font, text, 1);
  text_GetHeight(font, 64, text, 1, 1);
  font_Del(font);
  return 0;
}
