#include "DevuredLib/phxImage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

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
uint64_t LastFoundList = 0;
uint64_t NextListSerial = 1;

constexpr int64_t kPatternRecordSize = 155;
constexpr int64_t kTagRecordSize = 51;

#pragma pack(push, 1)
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

std::string IntText(int32_t value) { return std::to_string(value); }

// The integer conversion of atlas attributes: the whole text or an error naming it.
int32_t AttributeToInt(const std::string& text) {
  size_t used = 0;
  long long value = 0;
  try {
    value = std::stoll(text, &used, 10);
  } catch (const std::exception&) {
    used = 0;
  }
  if (text.empty() || used != text.size() || value < INT32_MIN || value > INT32_MAX ||
      std::isspace(static_cast<unsigned char>(text[0]))) {
    throw platform::Exception("'" + text + "' is not a valid integer value");
  }
  return static_cast<int32_t>(value);
}

// A missing file raises the file-open error.
std::string ReadWholeFile(const std::string& FileName) {
  if (!zgl::file_ArchiveIsOpen()) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    std::string bytes(static_cast<size_t>(file.GetSize()), '\0');
    file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
  }
  zgl::zglTMemory memory;
  if (!zgl::mem_LoadFromFile(memory, FileName)) throw EFOpenError("Cannot open file \"" + FileName + "\".");
  std::string bytes;
  if (memory.Size > 0) bytes.assign(static_cast<const char*>(memory.Memory), memory.Size);
  zgl::mem_Free(memory);
  return bytes;
}

std::vector<std::string> ReadLines(const std::string& FileName) {
  std::string text = ReadWholeFile(FileName);
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (end < text.size() || !line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

uint32_t NameHash(const std::string& Name) { return zgl::u_Hash(LowerAscii(Name)); }

void QuickSortPatterns(TPHXPattern* SortList, int32_t L, int32_t R, const TPHXPatternCompare& Compare) {
  while (L < R) {
    int32_t I = L, J = R;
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

TPHXPatternList::~TPHXPatternList() { Changed(); }

void TPHXPatternList::Changed() const {
  if (LastFoundList == FSerial) {
    LastFoundList = 0;
    LastFoundPattern = TPHXPattern{};
  }
}

void TPHXPatternList::SetCount(int32_t Value) {
  Changed();
  Value = std::max(Value, 0);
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
  Add(Name, X, Y, Width, Height, 0, 0);
}

void TPHXPatternList::Add(const std::string& Name, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                          int32_t PivotX, int32_t PivotY) {
  TPHXPattern pattern;
  pattern.Name = CutAnsi(Name, PHXPATTERN_NAME_LENGTH);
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
    if (FList[i].Hash == hash) return i;
  }
  return -1;
}

bool TPHXPatternList::Lookup(const std::string& Name, TPHXPattern& Pattern, bool SetIndex) const {
  uint32_t hash = NameHash(Name);
  if (LastFoundList == FSerial && LastFoundPattern.Hash == hash) {
    Pattern = LastFoundPattern;
    return true;
  }
  for (int32_t i = 0; i < FCount; ++i) {
    if (FList[i].Hash != hash) continue;
    Pattern = FList[i];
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
  Lookup(Name, pattern, false);
  return pattern;
}

int32_t TPHXPatternList::PatternAt(int32_t X, int32_t Y) const {
  for (int32_t i = 0; i < FCount; ++i) {
    const TPHXPattern& p = FList[i];
    if (phxMath::PointInRect(X, Y, Recti(p.X, p.Y, p.X + p.Width, p.Y + p.Height))) return i;
  }
  return -1;
}

TRectf TPHXPatternList::GetBoundingBox(int32_t Index) const {
  PHXAssert(Index >= 0 && Index < FCount);
  const TPHXPattern& p = FList[Index];
  return Rectf(float(-p.Pivot.X), float(-p.Pivot.Y), float(p.Width - p.Pivot.X), float(p.Height - p.Pivot.Y));
}

TPHXPattern TPHXPatternList::GetItem(int32_t Index) const {
  if (FCount == 0) return TPHXPattern{};
  if (Index < 0 || Index >= FCount) return FList[0];
  return FList[Index];
}

void TPHXPatternList::Sort(const TPHXPatternCompare& Compare) {
  if (FCount == 0) return;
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
    pattern.Hash = NameHash(pattern.Name);
    TPatternFields f = Stream.ReadValue<TPatternFields>();
    pattern.X = f.X;
    pattern.Y = f.Y;
    pattern.Width = f.Width;
    pattern.Height = f.Height;
    pattern.Pivot = {f.PivotX, f.PivotY};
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
    Stream.WriteValue(TPatternFields{p.X, p.Y, p.Width, p.Height, p.Pivot.X, p.Pivot.Y,
                                     uint8_t(p.Flip ? 1 : 0), uint8_t(p.Mirror ? 1 : 0)});
  }
}

void TPHXPatternList::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TPHXPatternList::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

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

void TPHXPatternList::LoadFromXml(const std::string& AFileName) {
  std::vector<std::string> lines = ReadLines(AFileName);
  int32_t count = 0;
  int32_t first = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("SubTexture") == std::string::npos) continue;
    if (first < 0) first = static_cast<int32_t>(i);
    ++count;
  }
  Clear();
  TPHXGrowableArray::SetCapacity(count);
  for (int32_t i = 0; i < count; ++i) {
    const std::string& line = lines[first + i];
    TPHXPattern pattern;
    pattern.Name = CutAnsi(ReadText("name", line), PHXPATTERN_NAME_LENGTH);
    pattern.Hash = NameHash(pattern.Name);
    pattern.X = AttributeToInt(ReadText("x", line));
    pattern.Y = AttributeToInt(ReadText("y", line));
    pattern.Width = AttributeToInt(ReadText("width", line));
    pattern.Height = AttributeToInt(ReadText("height", line));
    pattern.Pivot = {pattern.Width / 2, pattern.Height / 2};
    FList[FCount++] = pattern;
  }
}

// ---- tags -----------------------------------------------------------------------------------

TPHXTag Tag(const std::string& Name, int32_t X, int32_t Y, int32_t Pattern, float Rotation) {
  if (Utf8ToAnsi(Name).size() > PHXTAG_NAME_LENGTH) {
    throw platform::Exception("Maximum tag name is 32 characters.");
  }
  return TPHXTag{Name, Pattern, X, Y, Rotation, 0};
}

void TPHXTagList::Add(const TPHXTag& Tag) { AppendGrowingFromCapacity() = Tag; }

void TPHXTagList::Add(const std::string& Name, int32_t X, int32_t Y) {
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
  return TPHXTag{"", 0, 0, 0, -1, 0};
}

bool TPHXTagList::Find(const std::string& Name, TPHXTag& Tag) const {
  int32_t index = IndexOf(Name);
  if (index < 0) return false;
  Tag = FList[index];
  return true;
}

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
    return {p.X + Position.X + Tag.X + p.Pivot.X, p.Y + Position.Y + Tag.Y + p.Pivot.Y};
  }
  return {Position.X + Tag.X, Position.Y + Tag.Y};
}

int32_t TPHXTagList::TagAtPosition(int32_t X, int32_t Y, int32_t Tolerance) const {
  for (int32_t i = 0; i < FCount; ++i) {
    TVector2i point = TagToImage(FList[i], Vector2i(0, 0));
    if (X >= point.X - Tolerance && X < point.X + Tolerance && Y >= point.Y - Tolerance &&
        Y < point.Y + Tolerance) {
      return i;
    }
  }
  return -1;
}

void TPHXTagList::TagTransform(int32_t Index, TMatrix4f& Matrix) const {
  PHXAssert(Index >= 0 && Index < FCount, "List index out of bounds");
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
    tag.Pattern = f.Pattern;
    tag.X = f.X;
    tag.Y = f.Y;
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
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TPHXTagList::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// ---- image ----------------------------------------------------------------------------------

TPHXImage::TPHXImage(phxDevice::TPHXDevice* ADevice)
    : FDevice(ADevice),
      FPatterns(std::make_unique<TPHXPatternList>()),
      FTags(std::make_unique<TPHXTagList>(this)) {}

TPHXImage::TPHXImage(zgl::zglTTexture* ATexture) : TPHXImage(static_cast<phxDevice::TPHXDevice*>(nullptr)) {
  FName = "Image";
  FTexture = ATexture;
}

TPHXImage::~TPHXImage() {
  if (FTexture) ImageEngine().DeleteTexture(FTexture);
}

void TPHXImage::SetName(const std::string& Value) {
  FName = LowerAscii(Value);
  FHashValue = NameHash(FName);
}

void TPHXImage::LoadHeaderFromStream(TStream& Stream) {
  char ident[6] = {};
  Stream.Read(ident, 6);
  if (std::memcmp(ident, "PHXIMG", 6) != 0) {
    throw platform::Exception("Not a valid Devured image. " + FFileName);
  }
  int32_t version = Stream.ReadValue<int32_t>();
  if (version != PHXIMAGE_VERSION) {
    throw platform::Exception("Image version missmatch [File: " + IntText(version) +
                              " Code: " + IntText(PHXIMAGE_VERSION) + "].");
  }
  FName = ReadString(Stream);
  FWidth = Stream.ReadValue<int32_t>();
  FHeight = Stream.ReadValue<int32_t>();
  FPatterns->LoadFromStream(Stream);
  FTags->LoadFromStream(Stream);
}

void TPHXImage::SaveToStream(TStream& Stream) const {
  Stream.WriteBuffer("PHXIMG", 6);
  Stream.WriteValue<int32_t>(PHXIMAGE_VERSION);
  WriteWideString(Stream, FName);
  Stream.WriteValue<int32_t>(FWidth);
  Stream.WriteValue<int32_t>(FHeight);
  FPatterns->SaveToStream(Stream);
  FTags->SaveToStream(Stream);
}

void TPHXImage::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

void TPHXImage::GenerateRectangularPatterns(int32_t PatternWidth, int32_t PatternHeight, bool CenterPivots) {
  if (FWidth == 0 || FHeight == 0) return;
  PatternWidth = std::max(PatternWidth, 1);
  PatternHeight = std::max(PatternHeight, 1);
  FPatterns->Clear();
  for (int64_t y = 0; y < FHeight; y += PatternHeight) {
    for (int64_t x = 0; x < FWidth; x += PatternWidth) {
      int32_t pivotX = CenterPivots ? PatternWidth / 2 : 0;
      int32_t pivotY = CenterPivots ? PatternHeight / 2 : 0;
      FPatterns->Add("Pattern " + IntText(FPatterns->GetCount()), int32_t(x), int32_t(y), PatternWidth,
                     PatternHeight, pivotX, pivotY);
    }
  }
  Initialize();
}

void TPHXImage::GenerateSinglePattern(bool CenterPivot) {
  FPatterns->Add(FName, 0, 0, FWidth, FHeight, CenterPivot ? FWidth / 2 : 0, CenterPivot ? FHeight / 2 : 0);
  Initialize();
}

void TPHXImage::ChangePivot(int32_t PatternIndex, const TVector2i& Pivot) {
  PHXAssert(PatternIndex >= 0 && PatternIndex < FPatterns->GetCount(), "List index out of bounds");
  TPHXPattern pattern = (*FPatterns)[PatternIndex];
  pattern.Pivot = Pivot;
  FPatterns->SetItem(PatternIndex, pattern);
}

// ---- image list -----------------------------------------------------------------------------

TPHXImageList::~TPHXImageList() { Clear(); }

TPHXImage* TPHXImageList::GetItem(int32_t Index) const {
  PHXAssert(Index >= 0 && Index < GetCount(), "List index out of bounds");
  return FItems[Index].get();
}

TPHXImage* TPHXImageList::Add() { return Add(std::make_unique<TPHXImage>(FDevice)); }

TPHXImage* TPHXImageList::Add(const std::string& Name) {
  TPHXImage* image = Add();
  image->SetName(Name);
  return image;
}

TPHXImage* TPHXImageList::Add(std::unique_ptr<TPHXImage> Image) {
  FItems.push_back(std::move(Image));
  return FItems.back().get();
}

int32_t TPHXImageList::IndexOf(const std::string& Name) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (SameTextAscii(FItems[i]->GetName(), Name)) return i;
  }
  return -1;
}

TPHXImage* TPHXImageList::Find(const std::string& Name) const {
  uint32_t hash = NameHash(Name);
  for (const auto& image : FItems) {
    if (image->GetHashValue() == hash) return image.get();
  }
  return nullptr;
}

bool TPHXImageList::Find(const std::string& Name, TPHXImage*& Image) const {
  uint32_t hash = zgl::u_Hash(Name);
  for (const auto& image : FItems) {
    if (image->GetHashValue() == hash) {
      Image = image.get();
      return true;
    }
  }
  Image = nullptr;
  return false;
}

int32_t TPHXImageList::FindPattern(const std::string& Image, const std::string& Pattern) const {
  TPHXImage* image = nullptr;
  if (!Find(Image, image)) return -1;
  return image->GetPatterns().IndexOf(Pattern);
}

void TPHXImageList::Delete(int32_t Index) {
  PHXAssert(Index >= 0 && Index < GetCount(), "List index out of bounds");
  FItems.erase(FItems.begin() + Index);
}

void TPHXImageList::Remove(TPHXImage* Image) {
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (FItems[i].get() == Image) {
      Delete(i);
      return;
    }
  }
}

void TPHXImageList::Clear() {
  // Freeing one image must not stop the others from being freed.
  for (auto& image : FItems) {
    try {
      image.reset();
    } catch (...) {
    }
  }
  FItems.clear();
}

bool TPHXImageList::TemTexture(const zgl::zglTTexture* ATexture) const {
  for (const auto& image : FItems) {
    if (image->GetTexture() == ATexture) return true;
  }
  return false;
}

namespace {
// Reads an image's "PHXIMG" part without a texture block, for lists of images in one stream.
class TListedImage : public TPHXImage {
 public:
  using TPHXImage::TPHXImage;
  void LoadListed(TStream& Stream) { LoadHeaderFromStream(Stream); }
};
}  // namespace

void TPHXImageList::LoadList(TStream& Stream, int32_t Count) {
  CheckStreamCount(Stream, Count, 6 + 4 + 9 + 16, "image");
  Clear();
  for (int32_t i = 0; i < Count; ++i) {
    auto image = std::make_unique<TListedImage>(FDevice);
    image->LoadListed(Stream);
    Add(std::move(image));
  }
}

void TPHXImageList::SaveList(TStream& Stream, int32_t Count) {
  for (int32_t i = 0; i < Count && i < GetCount(); ++i) FItems[i]->SaveToStream(Stream);
}

// ---- animation frames -----------------------------------------------------------------------

namespace {
constexpr int64_t kFrameRecordSize = 137;
}

void TPHXAnimationFrameList::Assign(const TPHXAnimationFrameList& List) {
  if (&List == this) return;
  FreeAll();
  SetCapacity(List.FCount);
  for (int32_t i = 0; i < List.FCount; ++i) FList[i] = List.FList[i];
  FCount = List.FCount;
}

void TPHXAnimationFrameList::Add(const TPHXAnimationFrame& Frame) { AppendGrowingFromCapacity() = Frame; }

void TPHXAnimationFrameList::Add(const std::string& Name, float Time, int32_t Pattern) {
  Add(TPHXAnimationFrame{CutAnsi(Name, PHXFRAME_NAME_LENGTH), Time, Pattern});
}

void TPHXAnimationFrameList::Add(const std::string& Name, float Time, const std::string& Pattern) {
  if (!FOwner || !FOwner->GetImage()) return;
  TPHXImage* image = FOwner->GetImage();
  int32_t index = image->GetPatterns().IndexOf(Pattern);
  PHXAssert(index >= 0, "Pattern \"" + Pattern + "\" not found in the image \"" + image->GetName() + "\".");
  Add(Name, Time, index);
}

void TPHXAnimationFrameList::Delete(int32_t Index) {
  if (Index >= 0 && Index < FCount) RemoveAt(Index);
}

TPHXAnimationFrame TPHXAnimationFrameList::GetItem(int32_t Index) const {
  PHXAssert(Index >= 0 && Index < FCount, "List index out of bounds");
  return FList[Index];
}

void TPHXAnimationFrameList::LoadFromStream(TStream& Stream) {
  int32_t count = Stream.ReadValue<int32_t>();
  CheckStreamCount(Stream, count, kFrameRecordSize, "frame");
  FreeAll();
  SetCapacity(count);
  for (int32_t i = 0; i < count; ++i) {
    TPHXAnimationFrame frame;
    frame.Name = ReadShortString(Stream, PHXFRAME_NAME_LENGTH, "frame");
    frame.Time = Stream.ReadValue<float>();
    frame.Pattern = Stream.ReadValue<int32_t>();
    FList[FCount++] = frame;
  }
}

void TPHXAnimationFrameList::SaveToStream(TStream& Stream) const {
  Stream.WriteValue<int32_t>(FCount);
  for (int32_t i = 0; i < FCount; ++i) {
    WriteShortString(Stream, FList[i].Name, PHXFRAME_NAME_LENGTH);
    Stream.WriteValue<float>(FList[i].Time);
    Stream.WriteValue<int32_t>(FList[i].Pattern);
  }
}

void TPHXAnimationFrameList::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TPHXAnimationFrameList::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// ---- animation ------------------------------------------------------------------------------

TPHXAnimation::TPHXAnimation() : FFrames(std::make_unique<TPHXAnimationFrameList>(this)) {}

void TPHXAnimation::SetFramerate(int32_t Framerate) {
  float time = Framerate == 0 ? 3.4e38f : 1.0f / float(Framerate);
  for (int32_t i = 0; i < FFrames->GetCount(); ++i) FFrames->SetTime(i, time);
}

float TPHXAnimation::GetDuration() const {
  float total = 0;
  for (int32_t i = 0; i < FFrames->GetCount(); ++i) total += (*FFrames)[i].Time;
  return total;
}

void TPHXAnimation::SetImage(TPHXImage* Value) {
  FImage = Value;
  if (Value) FImageName = Value->GetName();
}

void TPHXAnimation::Reset(TPHXAnimationState& State) const {
  State.Active = true;
  State.Time = 0;
  State.Index = 0;
  State.Pattern = FFrames->GetCount() > 0 ? (*FFrames)[0].Pattern : -1;
}

void TPHXAnimation::Update(TPHXAnimationState& State, float FrameTime) const {
  const int32_t count = FFrames->GetCount();
  if (!State.Active || count == 0) return;
  // A state from another animation (or one whose frames were removed) may point past the frames.
  if (State.Index < 0 || State.Index >= count) State.Index = count - 1;
  State.Time += FrameTime;
  if (State.Time <= (*FFrames)[State.Index].Time) return;
  ++State.Index;
  State.Time = 0;
  if (State.Index >= count) {
    if (FLooped) {
      Reset(State);
    } else {
      State.Index = count - 1;
      State.Active = false;
    }
  }
  State.Pattern = (*FFrames)[State.Index].Pattern;
}

void TPHXAnimation::LoadFromStream(TStream& Stream) {
  char ident[6] = {};
  Stream.Read(ident, 6);
  if (std::memcmp(ident, "PHXANI", 6) != 0) throw platform::Exception("Not a valid Devured animation.");
  int32_t version = Stream.ReadValue<int32_t>();
  if (version != PHXANIMATION_VERSION) {
    throw platform::Exception("Animation version missmatch [File: " + IntText(version) +
                              " Code: " + IntText(PHXANIMATION_VERSION) + "].");
  }
  FName = ReadString(Stream);
  FImageName = ReadString(Stream);
  FLooped = Stream.ReadValue<uint8_t>() != 0;
  FFrameRate = Stream.ReadValue<int32_t>();
  FFrames->LoadFromStream(Stream);
}

void TPHXAnimation::SaveToStream(TStream& Stream) const {
  Stream.WriteBuffer("PHXANI", 6);
  Stream.WriteValue<int32_t>(PHXANIMATION_VERSION);
  WriteWideString(Stream, FName);
  WriteWideString(Stream, FImageName);
  Stream.WriteValue<uint8_t>(FLooped ? 1 : 0);
  Stream.WriteValue<int32_t>(FFrameRate);
  FFrames->SaveToStream(Stream);
}

void TPHXAnimation::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TPHXAnimation::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// ---- animation set --------------------------------------------------------------------------

void TPHXAnimationSet::Clear() {
  FList.clear();
  FAnimation = nullptr;
}

TPHXAnimation* TPHXAnimationSet::Added(std::unique_ptr<TPHXAnimation> Animation) {
  FList.push_back(std::move(Animation));
  TPHXAnimation* added = FList.back().get();
  if (FList.size() == 1) Activate(added);
  return added;
}

TPHXAnimation* TPHXAnimationSet::Add(const std::string& Name) {
  auto animation = std::make_unique<TPHXAnimation>();
  animation->SetName(Name);
  return Added(std::move(animation));
}

TPHXAnimation* TPHXAnimationSet::Add(std::unique_ptr<TPHXAnimation> Animation) {
  return Added(std::move(Animation));
}

TPHXAnimation* TPHXAnimationSet::LoadAnimation(const std::string& FileName) {
  auto animation = std::make_unique<TPHXAnimation>();
  animation->LoadFromFile(FileName);
  return Added(std::move(animation));
}

int32_t TPHXAnimationSet::IndexOf(const std::string& Name) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (SameTextAscii(FList[i]->GetName(), Name)) return i;
  }
  return -1;
}

TPHXAnimation* TPHXAnimationSet::Find(const std::string& Name) const {
  int32_t index = IndexOf(Name);
  return index >= 0 ? FList[index].get() : nullptr;
}

bool TPHXAnimationSet::Find(const std::string& Name, TPHXAnimation*& Animation) const {
  Animation = Find(Name);
  return Animation != nullptr;
}

void TPHXAnimationSet::Activate(TPHXAnimation* Animation) {
  if (Animation != FAnimation) {
    FAnimation = Animation;
    if (FAnimation) FAnimation->Reset(FState);
  }
  FState.Active = true;
}

void TPHXAnimationSet::Activate(const std::string& Name) {
  TPHXAnimation* animation = Find(Name);
  if (animation) Activate(animation);
}

void TPHXAnimationSet::Reset() {
  if (FAnimation) FAnimation->Reset(FState);
}

void TPHXAnimationSet::Update(float FrameTime) {
  if (FAnimation) FAnimation->Update(FState, FrameTime);
}

// ---- engine seam ----------------------------------------------------------------------------

namespace {

// The engine's textures, sprite call and 2D effect state.
class TZglImageEngine : public TPHXImageEngine {
 public:
  zgl::zglTTexture* LoadTextureFromFile(const std::string& FileName) override {
    return zgl::tex_LoadFromFile(FileName, zgl::TEX_NO_COLORKEY, zgl::TEX_DEFAULT_2D);
  }
  zgl::zglTTexture* LoadTextureFromMemory(const std::string& Bytes) override {
    zgl::zglTMemory memory;
    zgl::zgl_GetMem(memory.Memory, static_cast<uint32_t>(Bytes.size()));
    if (!Bytes.empty()) std::memcpy(memory.Memory, Bytes.data(), Bytes.size());
    memory.Size = static_cast<uint32_t>(Bytes.size());
    zgl::zglTTexture* texture =
        zgl::tex_LoadFromMemory(memory, "PNG", zgl::TEX_NO_COLORKEY, zgl::TEX_DEFAULT_2D);
    zgl::zgl_FreeMem(memory.Memory);
    return texture;
  }
  void DeleteTexture(zgl::zglTTexture*& Texture) override { zgl::tex_Del(Texture); }
  int32_t TextureID(const zgl::zglTTexture* T) override { return T ? int32_t(T->ID) : 0; }
  int32_t TextureWidth(const zgl::zglTTexture* T) override { return T ? T->Width : 0; }
  int32_t TextureHeight(const zgl::zglTTexture* T) override { return T ? T->Height : 0; }
  void SpriteDraw(zgl::zglTTexture* Texture, float X, float Y, float W, float H, float Angle,
                  const zgl::zglTRect& CutRect, uint8_t Alpha, uint32_t FX) override {
    zgl::csprite2d_Draw(Texture, X, Y, W, H, Angle, CutRect, Alpha, FX);
  }
  void SetScale(float ScaleX, float ScaleY) override { zgl::fx2d_SetScale(ScaleX, ScaleY); }
  void SetColor(uint32_t Color) override { zgl::fx2d_SetColor(Color); }
  void SetVCA(uint32_t C1, uint32_t C2, uint32_t C3, uint32_t C4, uint8_t A1, uint8_t A2, uint8_t A3,
              uint8_t A4) override {
    zgl::fx2d_SetVCA(C1, C2, C3, C4, A1, A2, A3, A4);
  }
  void SetBlendMode(uint8_t Mode, bool SeparateAlpha) override { zgl::fx_SetBlendMode(Mode, SeparateAlpha); }
  void SetColorMode(uint8_t Mode) override { zgl::fx_SetColorMode(Mode); }
};

TZglImageEngine EngineImages;
TPHXImageEngine* CurrentImageEngine = &EngineImages;

std::string FilePart(const std::string& FileName) {
  size_t slash = FileName.find_last_of("/\\");
  return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

// While the engine's file layer reads from an archive, image files are taken out of it: the
// archive holds them by their file names alone. Otherwise the file system serves.
std::string LoadName(const std::string& FileName) {
  return zgl::file_ArchiveIsOpen() ? FilePart(FileName) : FileName;
}

std::string WithExtension(const std::string& FileName, const std::string& Extension) {
  size_t dot = FileName.rfind('.');
  size_t slash = FileName.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return FileName + Extension;
  return FileName.substr(0, dot) + Extension;
}

uint8_t AlphaByte(float alpha) { return static_cast<uint8_t>(platform::RoundToInt(alpha * 255) & 0xFF); }

zgl::zglTRect SourceRect(const TPHXPattern& p) {
  return zgl::zglTRect{float(p.X), float(p.Y), float(p.Width), float(p.Height)};
}

}  // namespace

void SetImageEngine(TPHXImageEngine* Engine) { CurrentImageEngine = Engine ? Engine : &EngineImages; }
TPHXImageEngine& ImageEngine() { return *CurrentImageEngine; }

zgl::zglTRect getzglTRect(float X, float Y, float X2, float Y2) {
  return zgl::zglTRect{X, Y, X2 - X, Y2 - Y};
}

// ---- loading --------------------------------------------------------------------------------

namespace {
void LogTexture(const std::string& FileName, TPHXImageEngine& engine, zgl::zglTTexture* texture) {
  char line[512];
  std::snprintf(line, sizeof line, "Texture %40s ID : %d Width : %d Height : %d", FilePart(FileName).c_str(),
                engine.TextureID(texture), engine.TextureWidth(texture), engine.TextureHeight(texture));
  zgl::log_Add(line);
}
}  // namespace

void TPHXImage::SetTexture(zgl::zglTTexture* Value) {
  FTexture = Value;
  UpdateSize();
}

void TPHXImage::UpdateSize() {
  FWidth = ImageEngine().TextureWidth(FTexture);
  FHeight = ImageEngine().TextureHeight(FTexture);
}

void TPHXImage::LoadImage(const std::string& AFileName) {
  FFileName = AFileName;
  std::string loadName = LoadName(AFileName);
  std::string baseName = zgl::file_GetName(AFileName);
  if (SameTextAscii(zgl::file_GetExtension(loadName), "phximg")) {
    LoadFromFile(loadName);
    SetName(baseName);
    return;
  }
  if (zgl::file_Exists(WithExtension(loadName, ".xml"))) {
    LoadSparrowFromFile(AFileName);
  } else {
    if (FTexture) ImageEngine().DeleteTexture(FTexture);
    FTexture = ImageEngine().LoadTextureFromFile(loadName);
    UpdateSize();
    FPatterns->Add(baseName, 0, 0, FWidth, FHeight);
  }
  LogTexture(FFileName, ImageEngine(), FTexture);
  SetName(baseName);
  UpdateSize();
  Initialize();
}

void TPHXImage::LoadImage(const std::string& FileName, TStream& Stream) {
  if (SameTextAscii(zgl::file_GetExtension(FileName), "phximg")) {
    LoadFromStream(Stream);
  } else {
    if (FTexture) ImageEngine().DeleteTexture(FTexture);
    FTexture = ImageEngine().LoadTextureFromFile(FileName);
    FName = FilePart(FileName);
    UpdateSize();
  }
  LogTexture(FileName, ImageEngine(), FTexture);
}

void TPHXImage::LoadSparrowFromFile(const std::string& FileName) {
  std::string loadName = LoadName(FileName);
  if (FTexture) ImageEngine().DeleteTexture(FTexture);
  FTexture = ImageEngine().LoadTextureFromFile(loadName);
  LogTexture(FileName, ImageEngine(), FTexture);
  SetName(zgl::file_GetName(FileName));
  UpdateSize();
  std::string atlas = WithExtension(loadName, ".xml");
  if (zgl::file_Exists(atlas)) FPatterns->LoadFromXml(atlas);
}

void TPHXImage::LoadFromFile(const std::string& FileName) {
  FFileName = FileName;
  FExternalTexture = zgl::file_Exists(WithExtension(FileName, ".png"));
  {
    TBytesStream file(ReadWholeFile(FileName));
    LoadFromStream(file);
  }
  LogTexture(FileName, ImageEngine(), FTexture);
}

void TPHXImage::LoadFromStream(TStream& Stream) {
  LoadHeaderFromStream(Stream);
  if (FExternalTexture) {
    if (FTexture) ImageEngine().DeleteTexture(FTexture);
    FTexture = ImageEngine().LoadTextureFromFile(WithExtension(FFileName, ".png"));
  } else {
    LoadTextureFromStream(Stream);
  }
  Initialize();
}

void TPHXImage::LoadTextureFromStream(TStream& Stream) {
  char ident[6] = {};
  Stream.Read(ident, 6);
  if (std::memcmp(ident, "PHXTEX", 6) != 0)
    throw platform::Exception("Not a valid Devured texture." + FFileName);
  Stream.ReadValue<int32_t>();  // the version is not checked
  FName = ReadAnsiString(Stream);
  FWidth = Stream.ReadValue<int32_t>();
  FHeight = Stream.ReadValue<int32_t>();
  Stream.ReadValue<uint8_t>();  // format
  Stream.ReadValue<int32_t>();  // size
  TPHXTextureSettings settings;
  settings.LoadFromStream(Stream);
  ReadAnsiString(Stream);  // compressor
  std::string png(static_cast<size_t>(Stream.Remaining()), '\0');
  Stream.ReadBuffer(png.data(), static_cast<int64_t>(png.size()));
  if (FTexture) ImageEngine().DeleteTexture(FTexture);
  SetTexture(ImageEngine().LoadTextureFromMemory(png));
}

zgl::zglTRect TPHXImage::ImageRect() const { return getzglTRect(0, 0, float(FWidth), float(FHeight)); }

zgl::zglTRect TPHXImage::PatternRect(int32_t APatternIndex) {
  if (FPatterns->GetCount() == 1 && (*FPatterns)[0].Width == 0) {
    TPHXPattern fixed = (*FPatterns)[0];
    fixed.Width = ImageEngine().TextureWidth(FTexture);
    fixed.Height = ImageEngine().TextureHeight(FTexture);
    FPatterns->SetItem(0, fixed);
  }
  TPHXPattern p = FPatterns->GetItem(APatternIndex);
  return getzglTRect(float(p.X), float(p.Y), float(p.X + p.Width), float(p.Y + p.Height));
}

void TPHXImage::PatternRect(const std::string& APatternName, zgl::zglTRect& Rect) {
  int32_t index = FPatterns->IndexOf(APatternName);
  if (index >= 0) Rect = PatternRect(index);
}

// ---- drawing --------------------------------------------------------------------------------

void TPHXImage::Draw(float X, float Y, int32_t PatternIndex, float AScale, float Angle, int32_t Alpha,
                     uint32_t Color, bool DoCenter, TDrawEffect DrawEffect, uint32_t FX, float AScaleX,
                     float AScaleY) {
  if (!FTexture || Alpha <= 0 || AScale == 0) return;
  TPHXImageEngine& engine = ImageEngine();
  zgl::zglTRect source;
  if (FPatterns->GetCount() == 0) {
    source = zgl::zglTRect{0, 0, float(engine.TextureWidth(FTexture)), float(engine.TextureHeight(FTexture))};
  } else {
    FPattern = FPatterns->GetItem(PatternIndex);
    source = SourceRect(FPattern);
  }
  if (AScale != 1 || AScaleX != 1 || AScaleY != 1) {
    if (AScaleX == -1) {
      AScaleX = 1;
      FX |= FX2D_FLIPX;
    }
    if (AScaleY == -1) {
      AScaleY = 1;
      FX |= FX2D_FLIPY;
    }
    engine.SetScale(AScale * AScaleX, AScale * AScaleY);
    FX |= FX2D_SCALE;
  }
  if (Color != 0xFFFFFF) engine.SetColor(Color);
  if (!DoCenter) {
    X -= source.W * AScale * AScaleX / 2;
    Y -= source.H * AScale * AScaleY / 2;
  }
  if (DrawEffect == dfADD) engine.SetBlendMode(FX_BLEND_ADD, true);
  if (DrawEffect == dfWhite) engine.SetColorMode(FX_COLOR_SET);
  engine.SpriteDraw(FTexture, X, Y, source.W, source.H, Angle, source, uint8_t(Alpha & 0xFF), FX | FX_COLOR);
  engine.SetColor(0xFFFFFF);
  engine.SetScale(1, 1);
  engine.SetBlendMode(FX_BLEND_NORMAL, true);
  if (DrawEffect == dfWhite) engine.SetColorMode(FX_COLOR_MIX);
}

void TPHXImage::Draw(float X, float Y, const std::string& PatternName, float AScale, float Angle,
                     int32_t Alpha, uint32_t Color, bool DoCenter, TDrawEffect DrawEffect) {
  TPHXImageEngine& engine = ImageEngine();
  uint32_t fx = FX_BLEND;
  if (PatternName != FPattern.Name) FPatterns->Find(LowerAscii(PatternName), FPattern);
  zgl::zglTRect source = SourceRect(FPattern);
  if (AScale != 1) {
    engine.SetScale(AScale, AScale);
    fx |= FX2D_SCALE;
  }
  if (DoCenter) {
    X -= source.W * AScale / 2;
    Y -= source.H * AScale / 2;
  }
  if (Color != 0xFFFFFF) engine.SetColor(Color);
  if (DrawEffect == dfADD) engine.SetBlendMode(FX_BLEND_ADD, true);
  if (DrawEffect == dfWhite) engine.SetColorMode(FX_COLOR_SET);
  engine.SpriteDraw(FTexture, X, Y, source.W, source.H, Angle, source, uint8_t(Alpha & 0xFF), fx | FX_COLOR);
  if (Color != 0xFFFFFF) engine.SetColor(0xFFFFFF);
  if (DrawEffect == dfADD) engine.SetBlendMode(FX_BLEND_NORMAL, true);
  if (DrawEffect == dfWhite) engine.SetColorMode(FX_COLOR_MIX);
  engine.SetScale(1, 1);
}

void TPHXImage::DrawEx(const TVector3f& Position, const TVector2f& Scale, float Rotation,
                       const TColor4f& Color, int32_t PatternIndex) {
  DrawCompleto(this, PatternIndex, Position.X, Position.Y, Color, Rotation, Scale.X, false, dfNormal);
}

void TPHXImage::StrechDraw(const TRectf& Rect, const TColor4f& Color, bool KeepAspect, int32_t PatternIndex,
                           float Angle, bool DoCenter) {
  TPHXImageEngine& engine = ImageEngine();
  float x = Rect.Left, y = Rect.Top;
  zgl::zglTRect source;
  if (FPatterns->GetCount() == 0) {
    source = zgl::zglTRect{0, 0, float(engine.TextureWidth(FTexture)), float(engine.TextureHeight(FTexture))};
  } else {
    FPattern = FPatterns->GetItem(PatternIndex);
    source = SourceRect(FPattern);
  }
  float scaleX = (Rect.Right - Rect.Left) / source.W;
  float scaleY = (Rect.Bottom - Rect.Top) / source.H;
  if (KeepAspect) scaleX = scaleY = std::max(scaleX, scaleY);
  engine.SetScale(scaleX, scaleY);
  engine.SetColor(ColorToRGB(Color));
  if (DoCenter) {
    x -= float(platform::RoundHalfEven(source.W / 2));
    y -= float(platform::RoundHalfEven(source.H / 2));
  }
  engine.SpriteDraw(FTexture, x, y, source.W, source.H, Angle, source, AlphaByte(Color.Alpha),
                    FX_BLEND | FX_COLOR | FX2D_SCALE);
  // Put the state back, so the next draw is not tinted or scaled.
  engine.SetScale(1, 1);
  engine.SetColor(0xFFFFFF);
}

void TPHXImage::DrawArea(int32_t X, int32_t Y, const TRecti& Area, int32_t PatternIndex, uint32_t Color,
                         uint8_t Alpha) {
  if (Alpha == 0) return;
  TPHXImageEngine& engine = ImageEngine();
  FPattern = FPatterns->GetItem(PatternIndex);
  float height = float(std::min(Area.Bottom - Area.Top, FPattern.Height));
  zgl::zglTRect source{float(FPattern.X + Area.Left), float(FPattern.Y + Area.Top),
                       float(Area.Right - Area.Left), height};
  engine.SetColor(Color);
  engine.SpriteDraw(FTexture, float(X), float(Y), source.W, source.H, 0, source, Alpha, FX_BLEND | FX_COLOR);
  engine.SetColor(0xFFFFFF);
}

void TPHXImage::DrawArea(int32_t X, int32_t Y, const TRecti& Area, int32_t PatternIndex,
                         const TColor4f& Color1, const TColor4f& Color2, const TColor4f& Color3,
                         const TColor4f& Color4, uint32_t FX) {
  TPHXImageEngine& engine = ImageEngine();
  FPattern = FPatterns->GetItem(PatternIndex);
  zgl::zglTRect source{float(FPattern.X + Area.Left), float(FPattern.Y + Area.Top),
                       float(Area.Right - Area.Left), float(Area.Bottom - Area.Top)};
  engine.SetBlendMode(FX_BLEND_ADD, true);
  engine.SetVCA(ColorToRGB(Color1), ColorToRGB(Color2), ColorToRGB(Color3), ColorToRGB(Color4),
                AlphaByte(Color1.Alpha), AlphaByte(Color2.Alpha), AlphaByte(Color3.Alpha),
                AlphaByte(Color4.Alpha));
  engine.SpriteDraw(FTexture, float(X), float(Y), source.W, source.H, 0, source, 255,
                    FX | FX2D_VCA | FX_COLOR);
  engine.SetBlendMode(FX_BLEND_NORMAL, true);
}

void TPHXImage::TileDraw(float, float, int32_t, int32_t, int32_t PatternIndex) {
  PHXAssert(PatternIndex >= 0 && PatternIndex < FPatterns->GetCount(), "Invalid pattern index.");
}

void TPHXImage::DrawEx(const TVector3f&, const TVector2f&, float, const TColor4f&) {}
void TPHXImage::DrawRotate(float, float, float) {}
void TPHXImage::DrawRotate(float, float, float, int32_t) {}
void TPHXImage::DrawRotate(float, float, float, int32_t, const TColor4f&) {}
void TPHXImage::DrawTransform(const TMatrix4f&) {}
void TPHXImage::DrawTransform(const TMatrix4f&, const TColor4f&) {}
void TPHXImage::DrawTransform(const TMatrix4f&, int32_t) {}
void TPHXImage::DrawTransform(const TMatrix4f&, int32_t, const TColor4f&) {}
void TPHXImage::DrawTransform(const TMatrix4f&, int32_t, const TVector2f&) {}
void TPHXImage::DrawTransform(const TMatrix4f&, int32_t, const TColor4f&, const TVector2f&) {}
void TPHXImage::StrechDraw(float, float, float, float) {}
void TPHXImage::StrechDraw(float, float, float, float, int32_t) {}
void TPHXImage::StrechDraw(const TRectf&, const TColor4f&, bool) {}
void TPHXImage::TileDraw(float, float, int32_t, int32_t) {}
void TPHXImage::DrawAlpha(float, float, float) {}
void TPHXImage::DrawAlpha(float, float, int32_t, float) {}
void TPHXImage::DrawBuffer(const TPHXVertexList&) {}
void TPHXImage::DrawBuffer(const TPHXVertexList&, const TColor4f&) {}
void TPHXImage::DrawBuffer(const TPHXVertexList&, int32_t) {}
void TPHXImage::DrawBuffer(const TPHXVertexList&, int32_t, const TColor4f&) {}
void TPHXImage::DrawBuffer(const TPHXVertexList&, const TMatrix4f&) {}
void TPHXImage::DrawBuffer(const TPHXVertexList&, int32_t, const TMatrix4f&) {}

void TPHXImage::DrawWaveHorz(const TRecti&, TWaveFunction WaveFunct, float, int32_t) {
  PHXAssert(WaveFunct != nullptr);
}
void TPHXImage::DrawWaveHorz(const TRecti&, TWaveFunction, float, int32_t, int32_t) {}
void TPHXImage::DrawWaveVert(const TRecti&, TWaveFunction WaveFunct, float, int32_t) {
  PHXAssert(WaveFunct != nullptr);
}

void DrawCompleto(TPHXImage* AImage, int32_t APatternIndex, float X, float Y, const TColor4f& Color,
                  float Angle, float Scale, bool DoCenter, TDrawEffect DrawEffect) {
  AImage->Draw(X, Y, APatternIndex, Scale, Angle, platform::RoundToInt(Color.Alpha * 255), ColorToRGB(Color),
               DoCenter, DrawEffect, FX_BLEND, 1, 1);
}

void DrawCompleto(TPHXImage* AImage, const std::string& APattern, float X, float Y, const TColor4f& Color,
                  float Angle, float Scale, bool DoCenter, TDrawEffect DrawEffect) {
  DrawCompleto(AImage, AImage->GetPatterns().IndexOf(APattern), X, Y, Color, Angle, Scale, DoCenter,
               DrawEffect);
}

void TextureStretch(TPHXImage* AImage, int32_t APatternIndex, int32_t Left, int32_t Top, int32_t Width,
                    int32_t Height, float, float Alpha) {
  zgl::zglTRect source = AImage->PatternRect(APatternIndex);
  ImageEngine().SpriteDraw(AImage->GetTexture(), float(Left), float(Top), float(Width), float(Height), 0,
                           source, uint8_t(platform::RoundToInt(Alpha) & 0xFF), FX_BLEND);
}

void TextureStretchCut(TPHXImage* AImage, int32_t APatternIndex, int32_t Left, int32_t Top, int32_t,
                       int32_t Height, int32_t CutWidth, float, float Alpha) {
  zgl::zglTRect source = AImage->PatternRect(APatternIndex);
  source.W = float(CutWidth);
  ImageEngine().SpriteDraw(AImage->GetTexture(), float(Left), float(Top), float(CutWidth), float(Height), 0,
                           source, uint8_t(platform::RoundToInt(Alpha) & 0xFF), FX_BLEND);
}

// ---- image list loading and animation drawing -----------------------------------------------

TPHXImage* TPHXImageList::LoadImage(const std::string& FileName) {
  TPHXImage* image = Add();
  image->LoadImage(FileName);
  return image;
}

TPHXImage* TPHXImageList::LoadImage(const std::string& FileName, const std::string& Name) {
  TPHXImage* image = LoadImage(FileName);
  image->SetName(Name);
  return image;
}

TPHXImage* TPHXImageList::LoadImage(const std::string& FileName, TStream& Stream) {
  TPHXImage* image = Add();
  image->LoadImage(FileName, Stream);
  return image;
}

void TPHXImageList::AdjustImageSizeAfterThreadLoading() {
  for (auto& image : FItems) {
    image->UpdateSize();
    TPHXPatternList& patterns = image->GetPatterns();
    if (patterns.GetCount() == 1) {
      TPHXPattern p = patterns[0];
      p.Width = image->GetWidth();
      p.Height = image->GetHeight();
      patterns.SetItem(0, p);
    }
  }
}

void TPHXAnimation::Draw(const TPHXAnimationState& State, TPHXImage* Image, float X, float Y) const {
  PHXAssert(Image != nullptr);
  if (State.Index < 0 || State.Index >= FFrames->GetCount()) return;
  Image->Draw(X, Y, (*FFrames)[State.Index].Pattern, 1, 0, 255, 0xFFFFFF, false, dfNormal, FX_BLEND, 1, 1);
}

void TPHXAnimation::Draw(const TPHXAnimationState& State, TPHXImage* Image,
                         const TMatrix4f& Transform) const {
  PHXAssert(Image != nullptr);
  if (State.Index < 0 || State.Index >= FFrames->GetCount()) return;
  Image->DrawTransform(Transform, (*FFrames)[State.Index].Pattern);
}

void TPHXAnimation::Draw(float, float, const std::string&, float, float, int32_t, uint32_t) const {}

void TPHXAnimationSet::Draw(TPHXImage* Image, float X, float Y) {
  if (FAnimation) FAnimation->Draw(FState, Image, X, Y);
}

void TPHXAnimationSet::Draw(TPHXImage* Image, const TMatrix4f& Transform) {
  if (FAnimation) FAnimation->Draw(FState, Image, Transform);
}

}  // namespace phxImage
