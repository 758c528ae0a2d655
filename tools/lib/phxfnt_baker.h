#pragma once
// Library fonts (".phxfnt") baked from a TrueType font through FreeType: the glyph table, the
// kerning pairs and a "PHXTEX" block holding the glyph picture as PNG.
#include <string>

#include "tools/lib/font_baker.h"

namespace tools {

// The ".phxfnt" bytes; all glyphs go on one page, grown until they fit. Throws
// std::runtime_error when FreeType cannot read the font.
std::string BakePhxFnt(const std::string& trueTypeFile, const std::string& fontName,
                       const BakeOptions& options);
// Writes the bytes to fileName; false on a write failure.
bool SavePhxFnt(const std::string& trueTypeFile, const std::string& fontName, const BakeOptions& options,
                const std::string& fileName);

}  // namespace tools
