#pragma once
// The game's tag table: tags written between angle brackets in captions and texts become display
// text. It is read from a UTF-8 text file of lines "<tag> text", in which "|" stands for a line
// break, and it collects every tag asked for that it does not know yet.
#include <cstdint>
#include <string>
#include <vector>

namespace phxGuiEngine {
class TPHXContainer;
}

namespace phxHiddenObject {

struct TPHXTranslation {
  std::string Tag;          // UTF-8, as first added
  uint32_t Hash = 0;        // u_Hash of Tag as first added
  std::string Translation;  // UTF-8
};

class TPHXGuiTranslations {
 public:
  TPHXGuiTranslations() = default;
  virtual ~TPHXGuiTranslations() = default;

  // Replaces the translation of a tag already held (any letter case; the stored tag stays),
  // else appends a new entry.
  void Add(const std::string& ATag, const std::string& ATranslation);
  void AddNew(const std::string& ATag, const std::string& ATranslation);
  // The first entry whose tag equals ATag ignoring ASCII case; -1 when none.
  int32_t getTranslationIndex(const std::string& ATag) const;

  // The tag's translation; a tag not held yet is added with an empty translation. An empty
  // translation answers the tag itself.
  std::string TranslateTag(const std::string& ATag);
  // The same for a table that may be missing: without a table the tag itself.
  static std::string TranslateTag(TPHXGuiTranslations* Table, const std::string& ATag);
  // Replaces every "<tag>" of the text (any letter case) by the tag's translation.
  std::string TranslateText(const std::string& AText);

  // Sets the shown captions of the buttons, labels and check boxes under the container
  // (containers walked recursively) to their translated captions, or back to the plain ones.
  void TranslateEngine(phxGuiEngine::TPHXContainer* AContainer);
  void UnTranslateEngine(phxGuiEngine::TPHXContainer* AContainer);

  // A missing file writes a log line and leaves the table as it was.
  void LoadFromFile(const std::string& AFileName);
  // One line "<tag> translation" per entry, Windows-1252, CR LF.
  void SaveToFile(const std::string& AFileName) const;
  // Parses one line of the file and adds the tag it names, if any.
  void ProcessThisLine(const std::string& ALinha);

  int32_t GetCount() const { return static_cast<int32_t>(FTranslations.size()); }
  const TPHXTranslation& GetItem(int32_t Index) const { return FTranslations.at(Index); }

 private:
  std::vector<TPHXTranslation> FTranslations;
};

}  // namespace phxHiddenObject
