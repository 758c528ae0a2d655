#include "engine/zgl_font.h"

#include <cstring>

#include "engine/zgl_file.h"
#include "engine/zgl_formats.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_memory.h"
#include "engine/zgl_resources.h"
#include "engine/zgl_utils.h"

namespace zgl {

zglTFontManager managerFont;

namespace {

constexpr uint32_t GLYPH_RECORD_SIZE = 54;

template <typename T>
T ReadValue(zglTMemory& memory) {
  T value{};
  mem_Read(memory, &value, sizeof(T));  // the files are little-endian, as are our machines
  return value;
}

// Metrics of a font are pixel distances on its pages, which are textures: a value beyond the
// largest texture side marks a damaged file, and keeping them within it keeps the text layout's
// sums of them far inside 32 bits.
bool MetricFits(int32_t value) {
  return value >= -static_cast<int32_t>(TEX_MAX_PICTURE_SIDE) &&
         value <= static_cast<int32_t>(TEX_MAX_PICTURE_SIDE);
}

zglPCharDesc ReadGlyph(zglTMemory& memory, uint32_t& code, uint32_t& page) {
  auto* glyph = new zglTCharDesc;
  code = ReadValue<uint32_t>(memory);
  page = ReadValue<uint32_t>(memory);
  glyph->Page = static_cast<uint16_t>(page);
  glyph->Width = ReadValue<uint8_t>(memory);
  glyph->Height = ReadValue<uint8_t>(memory);
  glyph->ShiftX = ReadValue<int32_t>(memory);
  glyph->ShiftY = ReadValue<int32_t>(memory);
  glyph->ShiftP = ReadValue<int32_t>(memory);
  for (zglTPoint2D& corner : glyph->TexCoords) {
    corner.X = ReadValue<float>(memory);
    corner.Y = ReadValue<float>(memory);
  }
  return glyph;
}

// The page picture of page n: the first file that exists among the registered picture
// extensions, tried from the last registered back to the first.
std::string FindPagePicture(const std::string& fileName, int n) {
  const std::string stem = font_PageStem(fileName, n) + ".";
  for (int32_t i = texFormats.Count - 1; i >= 0; --i) {
    std::string candidate = stem + u_StrDown(texFormats.Formats[i].Extension);
    if (file_Exists(candidate)) return candidate;
  }
  return {};
}

}  // namespace

std::string font_PageStem(const std::string& FileName, int Page) {
  return file_GetDirectory(FileName) + file_GetName(FileName) + "-page" + u_IntToStr(Page);
}

bool font_ShowsPlaceholder(uint32_t Code) {
  const bool control = Code < 0x20 || (Code >= 0x7F && Code < 0xA0);
  const bool lowSurrogate = Code >= 0xDC00 && Code < 0xE000;
  const bool formatMark = (Code >= 0x200B && Code <= 0x200F) || (Code >= 0x2028 && Code <= 0x202E) ||
                          (Code >= 0x2060 && Code <= 0x206F) || Code == 0xFEFF;
  return !control && !lowSurrogate && !formatMark;
}

zglPFont font_Add() {
  zglPFont last = &managerFont.First;
  while (last->next) last = last->next;
  auto* font = new zglTFont;
  font->prev = last;
  last->next = font;
  ++managerFont.Count;
  return font;
}

void font_Del(zglPFont& Font) {
  if (!Font) return;
  if (resUseThreaded) res_DelItem(Font);
  for (zglPTexture& page : Font->Pages) tex_Del(page);
  for (zglPCharDesc& glyph : Font->CharDesc) {
    delete glyph;
    glyph = nullptr;
  }
  if (Font->prev) Font->prev->next = Font->next;
  if (Font->next) Font->next->prev = Font->prev;
  delete Font;
  Font = nullptr;
  --managerFont.Count;
}

void font_Load(zglPFont& Font, zglTMemory& Memory) {
  char magic[13] = {};
  if (mem_Read(Memory, magic, 13) != 13 || std::memcmp(magic, ZGL_FONT_INFO, 13) != 0) {
    font_Del(Font);
    return;
  }
  if (!Font) Font = font_Add();
  Font->Count.Pages = ReadValue<uint16_t>(Memory);
  Font->Count.Chars = ReadValue<uint16_t>(Memory);
  Font->MaxHeight = ReadValue<int32_t>(Memory);
  Font->MaxShiftY = ReadValue<int32_t>(Memory);
  if (!MetricFits(Font->MaxHeight) || !MetricFits(Font->MaxShiftY)) {
    font_Del(Font);
    return;
  }
  mem_Read(Memory, Font->Padding, 4);
  Font->Pages.assign(Font->Count.Pages, nullptr);
  for (uint32_t i = 0; i < Font->Count.Chars; ++i) {
    if (Memory.Size - std::min(Memory.Size, Memory.Position) < GLYPH_RECORD_SIZE) break;
    uint32_t code = 0, page = 0;
    zglPCharDesc glyph = ReadGlyph(Memory, code, page);
    // A glyph the font cannot hold (code beyond the table, page beyond the pages, metrics beyond
    // a page) is left out.
    if (code >= Font->CharDesc.size() || page >= Font->Count.Pages || !MetricFits(glyph->ShiftX) ||
        !MetricFits(glyph->ShiftY) || !MetricFits(glyph->ShiftP)) {
      delete glyph;
      continue;
    }
    delete Font->CharDesc[code];  // a later record of the same code replaces an earlier one
    Font->CharDesc[code] = glyph;
  }
}

zglPFont font_LoadFromFile(const std::string& FileName) {
  if (!file_Exists(FileName)) {
    log_Add("Cannot read \"" + FileName + "\"");
    return nullptr;
  }
  zglPFont font = nullptr;
  if (resUseThreaded) {
    font = font_Add();
    res_AddToQueue(RES_FONT, font, FileName);
    return font;
  }
  zglTMemory memory{};
  mem_LoadFromFile(memory, FileName);
  font_Load(font, memory);
  mem_Free(memory);
  if (!font) {
    log_Add("Unable to load font: \"" + FileName + "\"");
    return nullptr;
  }
  for (int n = 0; n < font->Count.Pages; ++n) {
    std::string picture = FindPagePicture(FileName, n);
    if (!picture.empty()) {
      font->Pages[n] = tex_LoadFromFile(picture, TEX_NO_COLORKEY, TEX_DEFAULT_2D);
    } else {
      // The page's letters draw nothing then.
      log_Add("Cannot read \"" + font_PageStem(FileName, n) + ".png\"");
    }
  }
  return font;
}

void font_StartUp() {
  hooks.fontManager.Count = [] { return managerFont.Count; };
  hooks.fontManager.FreeAll = [] {
    while (managerFont.First.next) {
      zglPFont first = managerFont.First.next;
      font_Del(first);
    }
  };
  hooks.query[MANAGER_FONT] = [] { return reinterpret_cast<uintptr_t>(&managerFont); };
}

}  // namespace zgl
