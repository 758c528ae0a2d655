#pragma once
// Languages of a GUI project: tag-to-text tables looked up by locale, and their "PHXLANG" form
// (a set of languages, or one language alone as a file).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxStreams.h"

namespace phxGuiLocalization {

using namespace phxStreams;

struct TPHXTranslationItem {
  std::string Tag;      // one-byte characters on disk
  std::u16string Text;  // two-byte characters on disk
};

// The tag of both records: "PHXLANG" and a 0, as UTF-16LE code units.
inline constexpr char16_t PHXLANG_TAG[8] = {u'P', u'H', u'X', u'L', u'A', u'N', u'G', 0};
inline constexpr int32_t PHXLANG_VERSION = 1;

class TPHXGuiLanguage {
 public:
  TPHXGuiLanguage() = default;
  virtual ~TPHXGuiLanguage() = default;

  void Add(const std::string& Tag, const std::u16string& Text);
  // Raises "List index out of bounds" outside 0..Count-1.
  void Delete(int32_t Index);
  void Clear();
  // Case-insensitive; -1 when absent.
  int32_t IndexOf(const std::string& Tag) const;
  // The entry's text when the tag is held with a non-empty text; otherwise the tag itself.
  std::u16string Translate(const std::string& Tag) const;

  // Raises "Not a valid Devured Gui File." on a wrong tag; the entries read replace the held ones.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& GetLocale() const { return FLocale; }
  void SetLocale(const std::string& Value) { FLocale = Value; }
  int32_t GetCount() const { return FCount; }
  void SetCount(int32_t Value);
  int32_t GetCapacity() const { return FCapacity; }
  void SetCapacity(int32_t Value);
  const TPHXTranslationItem& GetItem(int32_t Index) const;

 private:
  void Grow();

  std::string FName;
  std::string FLocale;
  int32_t FCount = 0;
  int32_t FCapacity = 0;
  std::vector<TPHXTranslationItem> FList;  // always FCapacity entries long
};

class TPHXGuiTranslations {
 public:
  TPHXGuiTranslations() = default;
  virtual ~TPHXGuiTranslations() = default;

  TPHXGuiLanguage* Add();
  TPHXGuiLanguage* Add(const std::string& Name, const std::string& Locale);
  // Case-insensitive on the locale; -1 when absent.
  int32_t IndexOf(const std::string& Locale) const;
  int32_t IndexOf(const TPHXGuiLanguage* Language) const;
  // Tag itself when no language has that locale.
  std::u16string Translate(const std::string& Locale, const std::string& Tag) const;

  // Raises "Not a valid Devured Translation." on a wrong tag; the languages read are appended.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

  int32_t GetCount() const { return static_cast<int32_t>(FList.size()); }
  TPHXGuiLanguage* GetItem(int32_t Index) const;
  void Clear() { FList.clear(); }

 private:
  std::vector<std::unique_ptr<TPHXGuiLanguage>> FList;
};

}  // namespace phxGuiLocalization
