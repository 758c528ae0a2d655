/*
 * Keeps the named rectangles (patterns) of an image atlas and the named points (tags) placed on
 * them. A pattern list looks patterns up by a case-insensitive name hash and remembers the last
 * hit in one global cache entry shared by all lists. Each list has a unique serial, and every
 * method that changes a list calls Changed, which empties the cache if the entry came from that
 * list. Both pattern and tag lists read and write a count followed by packed fixed-size records,
 * and pattern lists can also be filled from the SubTexture lines of an XML atlas. Tags are
 * positioned relative to their pattern's pivot for hit testing and drawing transforms.
 */
#include "DevuredLib/phxImage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "DevuredLib/phxImage_shared.h"
#include "engine/zgl_file.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_memory.h"
#include "engine/zgl_sprite_2d.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_utils.h"
#include "platform/rounding.h"

namespace phxImage {

namespace {

// The last pattern found by name, and the serial of the list it came from (0: empty).
TPHXPattern LastFoundPattern;
// The value 0 means the cache is empty; serials start at 1, so no list ever matches it.
uint64_t LastFoundList = 0;
// Each new pattern list takes the next value, and serials are never reused.
uint64_t NextListSerial = 1;

// Bytes per record, passed to CheckStreamCount with the stored pattern and tag counts.
constexpr int64_t kPatternRecordSize = 155;
constexpr int64_t kTagRecordSize = 51;

#pragma pack(push, 1)
// These structs are packed so that ReadValue and WriteValue move exactly the stored byte layout.
// The static_assert checks it: 6 × 4 + 2 = 26 bytes for a pattern and 3 × 4 + 4 + 2 = 18 bytes for
// a tag.
struct TPatternFields {
  int32_t X, Y, Width, Height, PivotX, PivotY;
  uint8_t Flip, Mirror;
};
struct TTagFields {
  int32_t Pattern, X, Y;
  float Rotation;
  uint16_t Flags;
};
#pragma pack(pop)
static_assert(sizeof(TPatternFields) == 26 && sizeof(TTagFields) == 18);

// The integer conversion of atlas attributes: the whole text or an error naming it.
int32_t AttributeToInt(const std::string& text) {
  size_t used = 0;
  long long value = 0;
  try {
    // stoll allows leading whitespace and a sign and stops at the first character that is not a
    // digit. The checks below reject what it lets through: "12px" uses 2 of 4 characters and " 5"
    // starts with a space, so both fail, while "+7" and "-3" pass.
    value = std::stoll(text, &used, 10);
  } catch (const std::exception&) {
    // Both conversion errors and out-of-range values land here. A used count of 0 makes any
    // non-empty text fail below.
    used = 0;
  }
  // text.empty() is tested first, so text[0] is never read on an empty string.
  if (text.empty() || used != text.size() || value < INT32_MIN || value > INT32_MAX ||
      std::isspace(static_cast<unsigned char>(text[0]))) {
    throw platform::Exception("'" + text + "' is not a valid integer value");
  }
  return static_cast<int32_t>(value);
}

std::vector<std::string> ReadLines(const std::string& FileName) {
  std::string text = ReadWholeFile(FileName);
  // A UTF-8 byte-order mark at the start is dropped.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Empty lines in the middle are kept, but a trailing newline does not produce a final empty
    // line. For example, "a\nb\n" gives two lines, "a" and "b".
    if (end < text.size() || !line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}
}  // namespace

// The name is lowercased before hashing, so lookups by hash ignore ASCII case. Two names with the
// same hash cannot be told apart.
uint32_t NameHash(const std::string& Name) { return zgl::u_Hash(LowerAscii(Name)); }

// A Hoare-style quicksort with the middle element as pivot. It recurses into the left part and
// loops on the right part, which keeps one branch iterative. Compare returns a negative, zero or
// positive value. The inner scans have no bounds checks and stop only at an element that does not
// compare past the pivot, so Compare must order consistently.
void QuickSortPatterns(TPHXPattern* SortList, int32_t L, int32_t R, const TPHXPatternCompare& Compare) {
  while (L < R) {
    int32_t I = L, J = R;
    // The pivot is copied, so the swaps below cannot change the value the scans compare against.
    TPHXPattern P = SortList[(L + R) / 2];
    do {
      while (Compare(P, SortList[I]) > 0) ++I;
      while (Compare(P, SortList[J]) < 0) --J;
      if (I <= J) {
        std::swap(SortList[I], SortList[J]);
        ++I;
        --J;
      }
    } while (I <= J);
    if (L < J) QuickSortPatterns(SortList, L, J, Compare);
    L = I;
  }
}

// ---- pattern list ---------------------------------------------------------------------------

TPHXPatternList::TPHXPatternList() : FSerial(NextListSerial++) {}

// Drops the cached copy if it came from this list, so the global entry does not keep the dead
// list's pattern.
TPHXPatternList::~TPHXPatternList() { Changed(); }

// This is const because it touches only the global cache, and it leaves entries cached from other
// lists alone.
void TPHXPatternList::Changed() const {
  if (LastFoundList == FSerial) {
    LastFoundList = 0;
    LastFoundPattern = TPHXPattern{};
  }
}

// Negative values become 0. New slots are set to default patterns, and shrinking only lowers the
// count.
void TPHXPatternList::SetCount(int32_t Value) {
  Changed();
  Value = std::max(Value, 0);
  // The base SetCapacity is called directly because Changed has already run.
  if (Value > FCapacity) TPHXGrowableArray::SetCapacity(Value);
  for (int32_t i = FCount; i < Value; ++i) FList[i] = TPHXPattern{};
  FCount = Value;
}

void TPHXPatternList::SetCapacity(int32_t Value) {
  Changed();
  TPHXGrowableArray::SetCapacity(Value);
}

void TPHXPatternList::Add(const TPHXPattern& Pattern) {
  Changed();
  AppendGrowingFromCapacity() = Pattern;
}

void TPHXPatternList::Add(const std::string& Name, int32_t X, int32_t Y, int32_t Width, int32_t Height) {
  // The pivot defaults to the rectangle's top-left corner (0, 0).
  Add(Name, X, Y, Width, Height, 0, 0);
}

void TPHXPatternList::Add(const std::string& Name, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                          int32_t PivotX, int32_t PivotY) {
  TPHXPattern pattern;
  pattern.Name = CutAnsi(Name, PHXPATTERN_NAME_LENGTH);
  // The hash is taken of Name before the cut on the line above.
  pattern.Hash = NameHash(Name);
  pattern.X = X;
  pattern.Y = Y;
  pattern.Width = Width;
  pattern.Height = Height;
  pattern.Pivot = {PivotX, PivotY};
  Add(pattern);
}

void TPHXPatternList::Delete(int32_t Index) {
  if (Index < 0 || Index >= FCount) return;
  Changed();
  RemoveAt(Index);
}

void TPHXPatternList::Clear() {
  Changed();
  FreeAll();
}

void TPHXPatternList::Assign(const TPHXPatternList& Patterns) {
  // The self check keeps FreeAll from emptying the source before it is copied.
  if (&Patterns == this) return;
  Changed();
  FreeAll();
  TPHXGrowableArray::SetCapacity(Patterns.FCount);
  for (int32_t i = 0; i < Patterns.FCount; ++i) FList[i] = Patterns.FList[i];
  FCount = Patterns.FCount;
}

void TPHXPatternList::SetItem(int32_t Index, const TPHXPattern& Pattern) {
  PHXAssert(Index >= 0 && Index < FCount, "List index out of bounds");
  Changed();
  FList[Index] = Pattern;
}

int32_t TPHXPatternList::IndexOf(const std::string& Name) const {
  uint32_t hash = NameHash(Name);
  for (int32_t i = 0; i < FCount; ++i) {
    // Compares hashes only and returns the first match.
    if (FList[i].Hash == hash) return i;
  }
  return -1;
}

bool TPHXPatternList::Lookup(const std::string& Name, TPHXPattern& Pattern, bool SetIndex) const {
  uint32_t hash = NameHash(Name);
  // A hit needs both this list's serial and the same hash, and then it returns the cached copy
  // without scanning.
  if (LastFoundList == FSerial && LastFoundPattern.Hash == hash) {
    Pattern = LastFoundPattern;
    return true;
  }
  for (int32_t i = 0; i < FCount; ++i) {
    if (FList[i].Hash != hash) continue;
    Pattern = FList[i];
    // Index is filled in only when asked for; ByName leaves it at the default.
    if (SetIndex) Pattern.Index = i;
    LastFoundPattern = Pattern;
    LastFoundList = FSerial;
    return true;
  }
  return false;
}

bool TPHXPatternList::Find(const std::string& Name, TPHXPattern& Pattern) const {
  return Lookup(Name, Pattern, true);
}

TPHXPattern TPHXPatternList::ByName(const std::string& Name) const {
  TPHXPattern pattern;
  // A missing name yields a default-constructed pattern.
  Lookup(Name, pattern, false);
  return pattern;
}

int32_t TPHXPatternList::PatternAt(int32_t X, int32_t Y) const {
  for (int32_t i = 0; i < FCount; ++i) {
    const TPHXPattern& p = FList[i];
    // Returns the first pattern in list order whose rectangle contains the point.
    if (phxMath::PointInRect(X, Y, Recti(p.X, p.Y, p.X + p.Width, p.Y + p.Height))) return i;
  }
  return -1;
}

TRectf TPHXPatternList::GetBoundingBox(int32_t Index) const {
  PHXAssert(Index >= 0 && Index < FCount);
  const TPHXPattern& p = FList[Index];
  // The box is measured from the pivot. For example, width 32, height 16 and pivot (16, 8) give
  // (-16, -8, 16, 8).
  return Rectf(float(-p.Pivot.X), float(-p.Pivot.Y), float(p.Width - p.Pivot.X), float(p.Height - p.Pivot.Y));
}

TPHXPattern TPHXPatternList::GetItem(int32_t Index) const {
  // An empty list gives a default pattern, and an index out of range gives the first pattern
  // instead of failing.
  if (FCount == 0) return TPHXPattern{};
  if (Index < 0 || Index >= FCount) return FList[0];
  return FList[Index];
}

void TPHXPatternList::Sort(const TPHXPatternCompare& Compare) {
  if (FCount == 0) return;
  // Sorting moves patterns to new indices, so the cached entry is dropped.
  Changed();
  QuickSortPatterns(FList.get(), 0, FCount - 1, Compare);
}

void TPHXPatternList::LoadFromStream(TStream& Stream) {
  int32_t count = Stream.ReadValue<int32_t>();
  CheckStreamCount(Stream, count, kPatternRecordSize, "pattern");
  Clear();
  TPHXGrowableArray::SetCapacity(count);
  for (int32_t i = 0; i < count; ++i) {
    TPHXPattern pattern;
    pattern.Name = ReadShortString(Stream, PHXPATTERN_NAME_LENGTH, "pattern");
    // Hash and Index are not stored in the stream. The hash is rebuilt from the name.
    pattern.Hash = NameHash(pattern.Name);
    TPatternFields f = Stream.ReadValue<TPatternFields>();
    // Stored places and sizes are limited with KeptCoordinate.
    pattern.X = KeptCoordinate(f.X);
    pattern.Y = KeptCoordinate(f.Y);
    pattern.Width = KeptCoordinate(f.Width);
    pattern.Height = KeptCoordinate(f.Height);
    pattern.Pivot = {KeptCoordinate(f.PivotX), KeptCoordinate(f.PivotY)};
    pattern.Flip = f.Flip != 0;
    pattern.Mirror = f.Mirror != 0;
    FList[FCount++] = pattern;
  }
}

void TPHXPatternList::SaveToStream(TStream& Stream) const {
  Stream.WriteValue<int32_t>(FCount);
  for (int32_t i = 0; i < FCount; ++i) {
    const TPHXPattern& p = FList[i];
    WriteShortString(Stream, p.Name, PHXPATTERN_NAME_LENGTH);
    // The flip and mirror booleans are written as 0 or 1 bytes.
    Stream.WriteValue(TPatternFields{p.X, p.Y, p.Width, p.Height, p.Pivot.X, p.Pivot.Y,
                                     uint8_t(p.Flip ? 1 : 0), uint8_t(p.Mirror ? 1 : 0)});
  }
}

void TPHXPatternList::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXPatternList::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// Returns the value of AName="…" in AText, or an empty string when it is missing. The first
// occurrence anywhere in the line is taken, whether or not it begins an attribute name.
std::string ReadText(const std::string& AName, const std::string& AText) {
  size_t found = AText.find(AName + "=\"");
  if (found == std::string::npos) return "";
  size_t start = found + AName.size() + 2;
  size_t close = AText.find('"', start);
  if (close == std::string::npos) {
    // No closing quote: the value ends before the line's last character.
    close = AText.empty() ? start : std::max(start, AText.size() - 1);
  }
  return AText.substr(start, close - start);
}

// Counts the lines containing "SubTexture" and then reads that many lines one after another,
// starting at the first match. Each pattern takes its name and its x, y, width and height
// attributes. A missing or non-integer attribute raises through AttributeToInt.
void TPHXPatternList::LoadFromXml(const std::string& AFileName) {
  // A damaged atlas reaches the player through the picture or the window that names it: the error
  // names the atlas, the file to mend.
  phxStreams::NamingFile(AFileName, [&] {
    std::vector<std::string> lines = ReadLines(AFileName);
    int32_t count = 0;
    int32_t first = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find("SubTexture") == std::string::npos) continue;
      if (first < 0) first = static_cast<int32_t>(i);
      ++count;
    }
    // The old patterns are cleared only after the file has been read and scanned, so a file that
    // cannot be read leaves the list unchanged.
    Clear();
    TPHXGrowableArray::SetCapacity(count);
    for (int32_t i = 0; i < count; ++i) {
      const std::string& line = lines[first + i];
      TPHXPattern pattern;
      pattern.Name = CutAnsi(ReadText("name", line), PHXPATTERN_NAME_LENGTH);
      pattern.Hash = NameHash(pattern.Name);
      pattern.X = KeptCoordinate(AttributeToInt(ReadText("x", line)));
      pattern.Y = KeptCoordinate(AttributeToInt(ReadText("y", line)));
      pattern.Width = KeptCoordinate(AttributeToInt(ReadText("width", line)));
      pattern.Height = KeptCoordinate(AttributeToInt(ReadText("height", line)));
      // The pivot goes to the centre, using integer division: a width of 33 gives 16.
      pattern.Pivot = {pattern.Width / 2, pattern.Height / 2};
      FList[FCount++] = pattern;
    }
  });
}

// ---- tags -----------------------------------------------------------------------------------

TPHXTag Tag(const std::string& Name, int32_t X, int32_t Y, int32_t Pattern, float Rotation) {
  // The length is checked after conversion to ANSI. A name that is too long raises here, whereas
  // TPHXTagList::Add cuts it instead.
  if (Utf8ToAnsi(Name).size() > PHXTAG_NAME_LENGTH) {
    throw platform::Exception("Maximum tag name is 32 characters.");
  }
  return TPHXTag{Name, Pattern, X, Y, Rotation, 0};
}

void TPHXTagList::Add(const TPHXTag& Tag) { AppendGrowingFromCapacity() = Tag; }

void TPHXTagList::Add(const std::string& Name, int32_t X, int32_t Y) {
  // The tag is not placed on any pattern.
  Add(Name, X, Y, PHXIMAGE_INVALID_PATTERN);
}

void TPHXTagList::Add(const std::string& Name, int32_t X, int32_t Y, int32_t Pattern) {
  Add(TPHXTag{CutAnsi(Name, PHXTAG_NAME_LENGTH), Pattern, X, Y, 0, 0});
}

void TPHXTagList::Delete(int32_t Index) {
  if (Index >= 0 && Index < FCount) RemoveAt(Index);
}

int32_t TPHXTagList::IndexOf(const std::string& Name) const {
  for (int32_t i = 0; i < FCount; ++i) {
    if (SameTextAscii(FList[i].Name, Name)) return i;
  }
  return -1;
}

TPHXTag TPHXTagList::Find(const std::string& Name) const {
  int32_t index = IndexOf(Name);
  if (index >= 0) return FList[index];
  // A missing name gives a tag with an empty name, pattern 0 and rotation -1. Pattern 0 is a valid
  // index, so callers should use the bool overload to test whether a tag exists.
  return TPHXTag{"", 0, 0, 0, -1, 0};
}

bool TPHXTagList::Find(const std::string& Name, TPHXTag& Tag) const {
  int32_t index = IndexOf(Name);
  if (index < 0) return false;
  Tag = FList[index];
  return true;
}

// Writes at most Count tag indices into Indicies, which must have room for Count values, and
// returns how many it wrote.
int32_t TPHXTagList::FindByPattern(int32_t PatternIndex, int32_t* Indicies, int32_t Count) const {
  int32_t written = 0;
  for (int32_t i = 0; i < FCount && written < Count; ++i) {
    if (FList[i].Pattern == PatternIndex) Indicies[written++] = i;
  }
  return written;
}

TVector2i TPHXTagList::TagToImage(const TPHXTag& Tag, const TVector2i& Position) const {
  if (FImage && Tag.Pattern >= 0 && Tag.Pattern < FImage->GetPatterns().GetCount()) {
    const TPHXPattern& p = FImage->GetPatterns()[Tag.Pattern];
    // The position is measured from the pattern's corner plus its pivot. For example, a pattern at
    // (64, 0) with pivot (8, 8) and a tag at (2, -3) gives (74, 5) when Position is (0, 0).
    return {p.X + Position.X + Tag.X + p.Pivot.X, p.Y + Position.Y + Tag.Y + p.Pivot.Y};
  }
  // With no image, or a pattern index out of range, the tag's own place is offset by Position.
  return {Position.X + Tag.X, Position.Y + Tag.Y};
}

int32_t TPHXTagList::TagAtPosition(int32_t X, int32_t Y, int32_t Tolerance) const {
  for (int32_t i = 0; i < FCount; ++i) {
    TVector2i point = TagToImage(FList[i], Vector2i(0, 0));
    // The test uses a half-open square 2 × Tolerance wide around the tag, so a Tolerance of 0
    // matches nothing. The first matching tag in list order is returned.
    if (X >= point.X - Tolerance && X < point.X + Tolerance && Y >= point.Y - Tolerance &&
        Y < point.Y + Tolerance) {
      return i;
    }
  }
  return -1;
}

void TPHXTagList::TagTransform(int32_t Index, TMatrix4f& Matrix) const {
  PHXAssert(Index >= 0 && Index < FCount, "List index out of bounds");
  // A rotation about Z, then the tag's own X and Y placed in elements 12 and 13. The pattern
  // offset used by TagToImage is not applied.
  Matrix = phxMath::Matrix_RotationZ(FList[Index].Rotation);
  Matrix[12] = float(FList[Index].X);
  Matrix[13] = float(FList[Index].Y);
}

void TPHXTagList::LoadFromStream(TStream& Stream) {
  int32_t count = Stream.ReadValue<int32_t>();
  CheckStreamCount(Stream, count, kTagRecordSize, "tag");
  FreeAll();
  TPHXGrowableArray::SetCapacity(count);
  for (int32_t i = 0; i < count; ++i) {
    TPHXTag tag;
    tag.Name = ReadShortString(Stream, PHXTAG_NAME_LENGTH, "tag");
    TTagFields f = Stream.ReadValue<TTagFields>();
    // The pattern index is taken as stored, and only the coordinates are limited.
    tag.Pattern = f.Pattern;
    tag.X = KeptCoordinate(f.X);
    tag.Y = KeptCoordinate(f.Y);
    tag.Rotation = f.Rotation;
    tag.Flags = f.Flags;
    FList[FCount++] = tag;
  }
}

void TPHXTagList::SaveToStream(TStream& Stream) const {
  Stream.WriteValue<int32_t>(FCount);
  for (int32_t i = 0; i < FCount; ++i) {
    const TPHXTag& t = FList[i];
    WriteShortString(Stream, t.Name, PHXTAG_NAME_LENGTH);
    Stream.WriteValue(TTagFields{t.Pattern, t.X, t.Y, t.Rotation, t.Flags});
  }
}

void TPHXTagList::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXTagList::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

}  // namespace phxImage
