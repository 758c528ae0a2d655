/*
 * Looks tags up in the game's translation table and fills the result's "%s" with one argument;
 * TranslateFormat runs Translate, then FormatText.
 */
#include "game/GameText.h"

#include "game/Game.h"
#include "scene/phxHiddenObject_translations.h"

namespace GameText {

std::string FormatText(const std::string& AFormat, const std::string& AArgument) {
  std::string out;
  out.reserve(AFormat.size() + AArgument.size());
  for (size_t i = 0; i < AFormat.size(); ++i) {
    // A '%' that ends the text has no character after it and is copied as it stands. For example,
    // "50%" stays "50%", and "%d" is copied as both characters.
    if (AFormat[i] == '%' && i + 1 < AFormat.size()) {
      if (AFormat[i + 1] == 's') {
        out += AArgument;
        ++i;
        continue;
      }
      if (AFormat[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += AFormat[i];
  }
  return out;
}

std::string Translate(const std::string& ATag) {
  return phxHiddenObject::TPHXGuiTranslations::TranslateTag(
      Game_Main::Game ? Game_Main::Game->GetTranslations() : nullptr, ATag);
}

std::string TranslateFormat(const std::string& ATag, const std::string& AArgument) {
  return FormatText(Translate(ATag), AArgument);
}

}  // namespace GameText
