/*
 * Keeps GUI languages as tag-to-text tables and reads and writes them in the "PHXLANG" stream
 * form. TPHXGuiLanguage stores its entries in a vector that is always FCapacity slots long, with
 * the first FCount in use; Add grows it in steps, and Translate falls back to the tag when an
 * entry is missing or blank. TPHXGuiTranslations owns whole languages and passes a lookup to the
 * first language whose locale matches. Both records start with the tag and an int32 version, then
 * hold count-prefixed data. ReadCount refuses a count that the remaining bytes cannot hold, before
 * anything is allocated.
 */
#include "DevuredLib/phxGuiLocalization.h"

#include <cstring>

#include "DevuredLib/phxClasses.h"

namespace phxGuiLocalization {

using namespace phxClasses;

namespace {

// The smallest records a count read from a file can stand for: a count that more records than
// the bytes left could hold is refused before anything is allocated for it.
constexpr int64_t MIN_STRING_BYTES = sizeof(TPHXStringHeader);
// An entry is a tag string then a text string.
constexpr int64_t MIN_ENTRY_BYTES = 2 * MIN_STRING_BYTES;
// A language record is the tag, an int32 version, name and locale strings, then an int32 entry
// count.
constexpr int64_t MIN_LANGUAGE_BYTES = sizeof(PHXLANG_TAG) + 4 + 2 * MIN_STRING_BYTES + 4;

void WriteTag(TStream& Stream) { Stream.WriteBuffer(PHXLANG_TAG, sizeof(PHXLANG_TAG)); }

// Compares all 16 bytes, including the terminating 0 unit, so a longer tag that only starts with
// "PHXLANG" does not match.
bool ReadTag(TStream& Stream) {
  char16_t tag[8];
  Stream.ReadBuffer(tag, sizeof(tag));
  return std::memcmp(tag, PHXLANG_TAG, sizeof(tag)) == 0;
}

// A negative count stands for no records; one the rest of the stream cannot hold is a
// truncated or corrupt stream.
int32_t ReadCount(TStream& Stream, int64_t MinRecordBytes) {
  const int32_t count = Stream.ReadValue<int32_t>();
  if (count <= 0) return 0;
  // Dividing instead of multiplying means a huge count cannot overflow; for example, with 100
  // bytes left and 8 bytes per record, at most 12 records pass and 13 throws.
  if (count > Stream.Remaining() / MinRecordBytes) throw EReadError("Stream read error");
  return count;
}

// Works for any owner with a SaveToStream method, and fmCreate truncates an existing file.
void SaveStreamToFile(const std::string& FileName, const auto& Owner) {
  TFileStream stream(FileName, fmCreate);
  Owner.SaveToStream(stream);
}

}  // namespace

// ---- TPHXGuiLanguage --------------------------------------------------------------------------

void TPHXGuiLanguage::Grow() {
  // The step size depends on the current capacity: 0→4→8→12→28→44→60→76, then a quarter, so 76→95.
  int32_t delta;
  if (FCapacity > 64)
    delta = FCapacity / 4;
  else if (FCapacity > 8)
    delta = 16;
  else
    delta = 4;
  SetCapacity(FCapacity + delta);
}

void TPHXGuiLanguage::Add(const std::string& Tag, const std::u16string& Text) {
  // The second Grow below means FCount is always below FCapacity after an Add, so this first call
  // only fires after SetCapacity or SetCount has filled every slot.
  if (FCount == FCapacity) Grow();
  FList[FCount].Tag = Tag;
  FList[FCount].Text = Text;
  ++FCount;
  if (FCount == FCapacity) Grow();
}

void TPHXGuiLanguage::Delete(int32_t Index) {
  PHXAssert(Index >= 0 && Index < FCount, "List index out of bounds");
  // Erasing shifts the later entries down, and the blank slot appended afterwards keeps FList
  // exactly FCapacity long.
  FList.erase(FList.begin() + Index);
  FList.emplace_back();
  --FCount;
}

// Unlike SetCount(0), this also drops the storage, so the next Add starts growing again from 4.
void TPHXGuiLanguage::Clear() {
  FList.clear();
  FCount = 0;
  FCapacity = 0;
}

void TPHXGuiLanguage::SetCapacity(int32_t Value) {
  if (Value < 0) Value = 0;
  // Shrinking below the count cuts off entries, and the count is clamped to match.
  FList.resize(static_cast<size_t>(Value));
  FCapacity = Value;
  if (FCount > FCapacity) FCount = FCapacity;
}

void TPHXGuiLanguage::SetCount(int32_t Value) {
  if (Value < 0) Value = 0;
  // Growing past capacity grows to exactly Value, not by a Grow step.
  if (Value > FCapacity) SetCapacity(Value);
  // Blanks the slots that a shrink gives up, so a later raise of the count exposes empty items and
  // not stale ones.
  for (int32_t i = Value; i < FCount; ++i) FList[i] = TPHXTranslationItem{};
  FCount = Value;
}

const TPHXTranslationItem& TPHXGuiLanguage::GetItem(int32_t Index) const {
  PHXAssert(Index >= 0 && Index < FCount, "List index out of bounds");
  return FList[Index];
}

int32_t TPHXGuiLanguage::IndexOf(const std::string& Tag) const {
  // Linear scan that returns the first match, so with duplicate tags the later ones are never
  // found.
  for (int32_t i = 0; i < FCount; ++i)
    if (SameTextAscii(FList[i].Tag, Tag)) return i;
  return -1;
}

std::u16string TPHXGuiLanguage::Translate(const std::string& Tag) const {
  const int32_t index = IndexOf(Tag);
  // An empty text counts as untranslated.
  if (index >= 0 && !FList[index].Text.empty()) return FList[index].Text;
  return Utf8ToUtf16(Tag);
}

void TPHXGuiLanguage::LoadFromStream(TStream& Stream) {
  if (!ReadTag(Stream)) throw platform::Exception("Not a valid Devured Gui File.");
  // The version is read only to advance the stream.
  Stream.ReadValue<int32_t>();  // every version reads alike
  ReadString(Stream, FName);
  ReadString(Stream, FLocale);
  // Keeps the capacity, so reloading a language of similar size does not reallocate.
  SetCount(0);
  // If reading fails part way, the name, the locale and the entries read so far stay in place.
  const int32_t count = ReadCount(Stream, MIN_ENTRY_BYTES);
  for (int32_t i = 0; i < count; ++i) {
    std::string tag;
    std::u16string text;
    ReadString(Stream, tag);
    ReadString(Stream, text);
    Add(tag, text);
  }
}

void TPHXGuiLanguage::SaveToStream(TStream& Stream) const {
  WriteTag(Stream);
  Stream.WriteValue<int32_t>(PHXLANG_VERSION);
  WriteWideString(Stream, FName);
  WriteWideString(Stream, FLocale);
  Stream.WriteValue<int32_t>(FCount);
  for (int32_t i = 0; i < FCount; ++i) {
    WriteString(Stream, FList[i].Tag);
    WriteString(Stream, FList[i].Text);
  }
}

void TPHXGuiLanguage::LoadFromFile(const std::string& FileName) {
  // ReadFromFile opens the file and hands its stream to LoadFromStream.
  ReadFromFile(FileName, fmOpenRead, [this](TStream& stream) { LoadFromStream(stream); });
}

void TPHXGuiLanguage::SaveToFile(const std::string& FileName) const { SaveStreamToFile(FileName, *this); }

// ---- TPHXGuiTranslations ----------------------------------------------------------------------

TPHXGuiLanguage* TPHXGuiTranslations::Add() {
  // The unique_ptr keeps each language at a fixed address, so returned pointers stay valid while
  // the vector grows, until Clear.
  FList.push_back(std::make_unique<TPHXGuiLanguage>());
  return FList.back().get();
}

TPHXGuiLanguage* TPHXGuiTranslations::Add(const std::string& Name, const std::string& Locale) {
  TPHXGuiLanguage* language = Add();
  language->SetName(Name);
  language->SetLocale(Locale);
  return language;
}

int32_t TPHXGuiTranslations::IndexOf(const std::string& Locale) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (SameTextAscii(FList[i]->GetLocale(), Locale)) return static_cast<int32_t>(i);
  return -1;
}

int32_t TPHXGuiTranslations::IndexOf(const TPHXGuiLanguage* Language) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i].get() == Language) return static_cast<int32_t>(i);
  return -1;
}

TPHXGuiLanguage* TPHXGuiTranslations::GetItem(int32_t Index) const {
  PHXAssert(Index >= 0 && Index < GetCount(), "List index out of bounds");
  return FList[Index].get();
}

std::u16string TPHXGuiTranslations::Translate(const std::string& Locale, const std::string& Tag) const {
  const int32_t index = IndexOf(Locale);
  // Missing locale and missing tag give the same result: the tag as UTF-16.
  if (index < 0) return Utf8ToUtf16(Tag);
  return FList[index]->Translate(Tag);
}

void TPHXGuiTranslations::LoadFromStream(TStream& Stream) {
  if (!ReadTag(Stream)) throw platform::Exception("Not a valid Devured Translation.");
  Stream.ReadValue<int32_t>();  // every version reads alike
  // Nothing is cleared first, so a second load appends its languages after the held ones.
  const int32_t count = ReadCount(Stream, MIN_LANGUAGE_BYTES);
  for (int32_t i = 0; i < count; ++i) {
    // Only whole languages join the set: those read before a failure stay, a broken one does not.
    auto language = std::make_unique<TPHXGuiLanguage>();
    language->LoadFromStream(Stream);
    FList.push_back(std::move(language));
  }
}

void TPHXGuiTranslations::SaveToStream(TStream& Stream) const {
  WriteTag(Stream);
  Stream.WriteValue<int32_t>(PHXLANG_VERSION);
  Stream.WriteValue<int32_t>(GetCount());
  // Each language writes its own full record, with tag and version, matching what LoadFromStream
  // reads back one by one.
  for (const auto& language : FList) language->SaveToStream(Stream);
}

void TPHXGuiTranslations::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead, [this](TStream& stream) { LoadFromStream(stream); });
}

void TPHXGuiTranslations::SaveToFile(const std::string& FileName) const { SaveStreamToFile(FileName, *this); }

}  // namespace phxGuiLocalization
