/*
 * Keeps a list of tag and translation pairs, read from and written to a text file of "<tag> text"
 * lines. Tags are matched without regard to case through u_StrDown. A tag that is asked for but
 * unknown is added with an empty translation, so a later save lists it. TranslateText replaces
 * each <tag> in a text. TranslateEngine sets the shown captions of buttons, labels and check boxes
 * under a container, and UnTranslateEngine sets them back to the plain captions.
 */
#include "scene/phxHiddenObject_translations.h"

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiControls.h"
#include "engine/zgl_log.h"
#include "engine/zgl_memory.h"
#include "engine/zgl_utils.h"

namespace phxHiddenObject {

using namespace zgl;
using phxStreams::WriteFileReplacing;

void TPHXGuiTranslations::Add(const std::string& ATag, const std::string& ATranslation) {
  // An existing tag, matched without regard to case, has its translation replaced, so Add never
  // adds a second entry for it.
  int32_t index = getTranslationIndex(ATag);
  if (index >= 0)
    FTranslations[index].Translation = ATranslation;
  else
    AddNew(ATag, ATranslation);
}

void TPHXGuiTranslations::AddNew(const std::string& ATag, const std::string& ATranslation) {
  // AddNew does not check for an existing tag. The stored hash is not used by the lookup below,
  // which compares lowered tags.
  FTranslations.push_back(TPHXTranslation{ATag, u_Hash(ATag), ATranslation});
}

int32_t TPHXGuiTranslations::getTranslationIndex(const std::string& ATag) const {
  const std::string wanted = u_StrDown(ATag);
  // A linear scan where the first match wins.
  for (size_t i = 0; i < FTranslations.size(); ++i)
    if (u_StrDown(FTranslations[i].Tag) == wanted) return static_cast<int32_t>(i);
  return -1;
}

std::string TPHXGuiTranslations::TranslateTag(const std::string& ATag) {
  std::string result;
  int32_t index = getTranslationIndex(ATag);
  // An unknown tag is recorded with an empty translation. An empty translation makes the call
  // return the tag itself, so an unknown "Play" returns "Play" and adds ("Play", "").
  if (index >= 0)
    result = FTranslations[index].Translation;
  else
    Add(ATag, "");
  return result.empty() ? ATag : result;
}

std::string TPHXGuiTranslations::TranslateTag(TPHXGuiTranslations* Table, const std::string& ATag) {
  // Without a table, the tag comes back unchanged.
  return Table ? Table->TranslateTag(ATag) : ATag;
}

namespace {

// The tags the text names between angle brackets, in order.
std::vector<std::string> TagsOf(const std::string& AText) {
  // A second '<' restarts the tag, so "<a<b>" gives "b". An empty "<>" and a tag left unclosed at
  // the end are dropped.
  std::vector<std::string> tags;
  std::string tag;
  bool open = false;
  for (char c : AText) {
    if (c == '<') {
      open = true;
      tag.clear();
    } else if (c == '>') {
      if (open && !tag.empty()) tags.push_back(tag);
      open = false;
      tag.clear();
    } else if (open) {
      tag += c;
    }
  }
  return tags;
}

// Replaces every occurrence of Pattern (ASCII case ignored) by Replacement.
std::string ReplaceAllIgnoringCase(const std::string& Text, const std::string& Pattern,
                                   const std::string& Replacement) {
  const std::string lowerText = u_StrDown(Text);
  const std::string lowerPattern = u_StrDown(Pattern);
  std::string result;
  size_t from = 0;
  // Positions found in the lowered text index the original text, so lowering must keep byte
  // lengths. The search goes on after each match in the original text, so an inserted replacement
  // is not searched again.
  for (size_t at = lowerText.find(lowerPattern); at != std::string::npos;
       at = lowerText.find(lowerPattern, from)) {
    result.append(Text, from, at - from);
    result += Replacement;
    from = at + Pattern.size();
  }
  result.append(Text, from, std::string::npos);
  return result;
}

}  // namespace

std::string TPHXGuiTranslations::TranslateText(const std::string& AText) {
  std::string result = AText;
  for (const std::string& tag : TagsOf(AText))
    result = ReplaceAllIgnoringCase(result, "<" + tag + ">", TranslateTag(tag));
  return result;
}

namespace {

// Calls Caption(plain caption) -> shown caption for every button, label and check box under the
// container, in child order, walking containers first.
template <class TCaptionOf>
void SetShownCaptions(phxGuiEngine::TPHXContainer* AContainer, const TCaptionOf& CaptionOf) {
  using namespace phxGuiControls;
  for (TPHXControl* control : AContainer->GetControls()->GetList()) {
    // Containers are walked in child order, and a container's own caption is not set.
    if (auto* container = dynamic_cast<TPHXContainer*>(control)) {
      SetShownCaptions(container, CaptionOf);
    } else if (auto* button = dynamic_cast<TPHXButton*>(control)) {
      // Button and label captions are UTF-16 and are converted to UTF-8 first; a check box caption
      // is already UTF-8.
      button->SetCaptionLocalized(CaptionOf(phxClasses::Utf16ToUtf8(button->GetCaption())));
    } else if (auto* label = dynamic_cast<TPHXLabel*>(control)) {
      label->SetCaptionLocalized(CaptionOf(phxClasses::Utf16ToUtf8(label->GetCaption())));
    } else if (auto* checkbox = dynamic_cast<TPHXCheckbox*>(control)) {
      checkbox->SetCaptionLocalized(CaptionOf(checkbox->GetCaption()));
    }
  }
}

}  // namespace

void TPHXGuiTranslations::TranslateEngine(phxGuiEngine::TPHXContainer* AContainer) {
  SetShownCaptions(AContainer, [this](const std::string& Caption) { return TranslateText(Caption); });
}

void TPHXGuiTranslations::UnTranslateEngine(phxGuiEngine::TPHXContainer* AContainer) {
  // Each shown caption becomes the plain caption again.
  SetShownCaptions(AContainer, [](const std::string& Caption) { return Caption; });
}

void TPHXGuiTranslations::ProcessThisLine(const std::string& ALinha) {
  std::string tag, translation;
  bool inTag = false, textStarted = false;
  auto appendText = [&translation](const std::string& Character) {
    translation += Character == "|" ? std::string("\n") : Character;
  };
  // Positions are 1-based, and utf8_GetID advances next past one UTF-8 character.
  int32_t position = 1;
  const int32_t length = static_cast<int32_t>(ALinha.size());
  while (position <= length) {
    int32_t next = position;
    utf8_GetID(ALinha, position, &next);
    // Ensures the loop moves at least one byte and never runs past the end.
    if (next <= position) next = position + 1;
    if (next > length + 1) next = length + 1;
    const std::string character = ALinha.substr(position - 1, next - position);
    const bool nextIsSpace = next <= length && ALinha[next - 1] == ' ';
    if (character == "<") {
      inTag = true;
    } else if (character == ">") {
      inTag = false;
    } else if (inTag) {
      tag += character;
    } else if (character != " " && !tag.empty() && translation.empty()) {
      textStarted = true;
      appendText(character);
    } else if (character == " " && nextIsSpace && !tag.empty() && translation.empty()) {
      textStarted = true;
    } else if (textStarted) {
      appendText(character);
    }
    position = next;
  }
  // A line with no tag adds nothing.
  if (!tag.empty()) Add(tag, translation);
}

// A missing or unreadable file is logged and the table is left as it is. Loading adds or
// overwrites entries and never clears the table.
void TPHXGuiTranslations::LoadFromFile(const std::string& AFileName) {
  zglTMemory memory{};
  if (!file_Exists(AFileName) || !mem_LoadFromFile(memory, AFileName)) {
    log_Add("Translation - File " + AFileName + " does not exists");
    return;
  }
  // The bytes are copied before the memory is freed.
  const std::string bytes(static_cast<const char*>(memory.Memory),
                          static_cast<const char*>(memory.Memory) + memory.Size);
  mem_Free(memory);

  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n') {
      ProcessThisLine(line);
      line.clear();
    } else if (c == '\r' && i + 1 < bytes.size()) {
      ++i;
      if (bytes[i] == '\n') {
        ProcessThisLine(line);
        line.clear();
      } else {
        line += c;
        line += bytes[i];
      }
    } else {
      line += c;
    }
  }
  // The last line is processed even without a final newline; an empty last line adds nothing,
  // since it has no tag.
  ProcessThisLine(line);
}

void TPHXGuiTranslations::SaveToFile(const std::string& AFileName) const {
  std::string text;
  for (const TPHXTranslation& entry : FTranslations)
    text += phxClasses::Utf8ToAnsi("<" + entry.Tag + "> " + entry.Translation) + "\r\n";
  WriteFileReplacing(AFileName, text);
}

}  // namespace phxHiddenObject
