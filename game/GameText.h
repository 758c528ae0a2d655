#pragma once
// Texts of the translation table used as formats. A translation is data, so it never reaches a
// printf-like formatter: only "%s" (the one argument) and "%%" are conversions, and every other
// character, "%" included, is shown as it stands.
#include <string>

namespace GameText {

std::string FormatText(const std::string& AFormat, const std::string& AArgument);
// The game's translation of ATag (the tag itself when the table has no text for it).
std::string Translate(const std::string& ATag);
// The translation of ATag formatted with AArgument.
std::string TranslateFormat(const std::string& ATag, const std::string& AArgument);

}  // namespace GameText
