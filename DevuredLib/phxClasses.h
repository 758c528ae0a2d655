#pragma once
// What the library's binary files are made of: the tagged string record "PHXSTR", the plain
// 16-bit-length string, two small persistent values (colour, integer rectangle), the "PHXLIST"
// framing, the growable arrays of plain records with their growth rules, the drawing vertex,
// a registry that creates objects by class name, and the dormant display-mode list.
//
// Text is UTF-8 inside the program. A one-byte tagged string (and every plain string) holds
// Windows-1252 text; a two-byte one holds UTF-16LE.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxMath.h"
#include "DevuredLib/phxStreams.h"
#include "DevuredLib/phxTypes.h"

namespace phxClasses {

using namespace phxTypes;
using namespace phxStreams;

// ---- text conversions -------------------------------------------------------------------------

// UTF-8 to Windows-1252; characters the code page lacks become '?'.
std::string Utf8ToAnsi(const std::string& Utf8);
// Windows-1252 to UTF-8 (the five unassigned bytes map to the control characters of their value).
std::string AnsiToUtf8(const std::string& Ansi);
// Malformed UTF-8 sequences become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& Utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::u16string& Utf16);

// ---- tagged and plain strings -----------------------------------------------------------------

#pragma pack(push, 1)
struct TPHXStringHeader {
  char Ident[6];
  uint8_t Size;     // bytes per character: 1 or 2
  uint16_t Length;  // characters, not bytes
};
#pragma pack(pop)
static_assert(sizeof(TPHXStringHeader) == 9);

// The largest character count a 16-bit length field holds; longer strings are refused with an
// exception naming them, rather than being stored cut.
inline constexpr size_t PHXSTRING_MAX_LENGTH = 65535;

// A tagged record of one-byte characters (UTF-8 converted to Windows-1252).
void WriteString(TStream& Stream, const std::string& Value);
// A tagged record of two-byte characters (UTF-16LE).
void WriteString(TStream& Stream, const std::u16string& Value);
// A tagged record of two-byte characters from UTF-8 text.
void WriteWideString(TStream& Stream, const std::string& Value);
// Reads a tagged record of either size, as UTF-8.
std::string ReadString(TStream& Stream);
void ReadString(TStream& Stream, std::string& Value);
void ReadString(TStream& Stream, std::u16string& Value);

// The plain string: 16-bit byte count, then Windows-1252 bytes.
void WriteAnsiString(TStream& Stream, const std::string& Value);
void WriteStr(TStream& Stream, const std::string& Value);
std::string ReadAnsiString(TStream& Stream);
void ReadStr(TStream& Stream, std::string& Value);

// 1-based position of SubStr in S at or after Offset; 0 when absent, when Offset is 0, or when
// SubStr is empty.
int32_t PosEx(const std::string& SubStr, const std::string& S, uint32_t Offset = 1);

// Fixed-size name fields of the binary records: a length byte and Capacity bytes of
// Windows-1252 text. Reading refuses a length byte above the field's capacity.
void WriteShortString(TStream& Stream, const std::string& Utf8, size_t Capacity);
std::string ReadShortString(TStream& Stream, size_t Capacity, const char* What);
// The first Count characters of UTF-8 text, measured in Windows-1252 characters.
std::string CutAnsi(const std::string& Utf8, size_t Count);

// A broken precondition: the message names it ("Assertion failure" when nothing more is known).
class EAssertionFailed : public platform::Exception {
 public:
  using platform::Exception::Exception;
};
inline void PHXAssert(bool Condition, const std::string& Message = "Assertion failure") {
  if (!Condition) throw EAssertionFailed(Message);
}

// The ASCII letters of S lower-cased (other bytes unchanged).
std::string LowerAscii(const std::string& S);
bool SameTextAscii(const std::string& A, const std::string& B);

// ---- byte packing ---------------------------------------------------------------------------

inline uint8_t GetRValue(uint32_t Color) { return Color & 0xFF; }
inline uint8_t GetGValue(uint32_t Color) { return (Color >> 8) & 0xFF; }
inline uint8_t GetBValue(uint32_t Color) { return (Color >> 16) & 0xFF; }
inline uint8_t GetAValue(uint32_t Color) { return (Color >> 24) & 0xFF; }
inline uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}

// ---- persistent values ----------------------------------------------------------------------

class TPHXColor {
 public:
  TPHXColor() = default;
  explicit TPHXColor(const TColor4f& AColor) : FColor(AColor) {}
  TPHXColor(float ARed, float AGreen, float ABlue, float AAlpha) : FColor{ARed, AGreen, ABlue, AAlpha} {}
  virtual ~TPHXColor() = default;

  TColor4f GetColor4f() const { return FColor; }
  void SetColor4f(const TColor4f& Value) { FColor = Value; }
  TVector3f GetColor3f() const { return {FColor.Red, FColor.Green, FColor.Blue}; }
  // Sets red, green and blue; alpha becomes 1.
  void SetColor3f(const TVector3f& Value) { FColor = {Value.X, Value.Y, Value.Z, 1}; }
  // Red in the low byte.
  uint32_t GetColor() const;
  void SetColor(uint32_t Value);
  // Blue in the low byte, red in bits 16-23, alpha on top: the engine's order.
  uint32_t GetColorRGB() const;
  float GetRed() const { return FColor.Red; }
  float GetGreen() const { return FColor.Green; }
  float GetBlue() const { return FColor.Blue; }
  float GetAlpha() const { return FColor.Alpha; }
  void SetRed(float V) { FColor.Red = V; }
  void SetGreen(float V) { FColor.Green = V; }
  void SetBlue(float V) { FColor.Blue = V; }
  void SetAlpha(float V) { FColor.Alpha = V; }

  // Red, green, blue, alpha as four singles.
  void SaveToStream(TStream& Stream) const;
  void LoadFromStream(TStream& Stream);
  void SaveToFile(const std::string& FileName) const;
  void LoadFromFile(const std::string& FileName);

 private:
  TColor4f FColor = clrWhite;
};

class TPHXRecti {
 public:
  TPHXRecti() = default;
  explicit TPHXRecti(const TRecti& ARect) : FValue(ARect) {}
  TPHXRecti(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) : FValue{Left, Right, Top, Bottom} {}
  virtual ~TPHXRecti() = default;

  TRecti GetValue() const { return FValue; }
  void SetValue(const TRecti& V) { FValue = V; }
  int32_t GetLeft() const { return FValue.Left; }
  int32_t GetRight() const { return FValue.Right; }
  int32_t GetTop() const { return FValue.Top; }
  int32_t GetBottom() const { return FValue.Bottom; }
  void SetLeft(int32_t V) { FValue.Left = V; }
  void SetRight(int32_t V) { FValue.Right = V; }
  void SetTop(int32_t V) { FValue.Top = V; }
  void SetBottom(int32_t V) { FValue.Bottom = V; }
  int32_t GetWidth() const { return FValue.Right - FValue.Left; }
  int32_t GetHeight() const { return FValue.Bottom - FValue.Top; }
  bool PointInRect(int32_t X, int32_t Y) const;
  bool PointInRect(const TVector2i& Point) const { return PointInRect(Point.X, Point.Y); }
  // "Left,Top,Right,Bottom".
  std::string ToString() const;

  // Left, Top, Right, Bottom (not the record's memory order).
  void SaveToStream(TStream& Stream) const;
  void LoadFromStream(TStream& Stream);
  void SaveToFile(const std::string& FileName) const;
  void LoadFromFile(const std::string& FileName);

 private:
  TRecti FValue{0, 0, 0, 0};
};

// ---- the "PHXLIST" framing ------------------------------------------------------------------

#pragma pack(push, 1)
struct TPHXListHeader {
  char Ident[7];
  int32_t Version;
  int32_t Count;
};
#pragma pack(pop)
static_assert(sizeof(TPHXListHeader) == 15);

inline constexpr int32_t PHXLIST_VERSION = 1;

class TPHXList {
 public:
  virtual ~TPHXList() = default;
  virtual void LoadList(TStream& Stream, int32_t Count) = 0;
  virtual void SaveList(TStream& Stream, int32_t Count) = 0;
  virtual int32_t GetCount() const = 0;

  void SaveToStream(TStream& Stream);
  void LoadFromStream(TStream& Stream);
  void SaveToFile(const std::string& FileName);
  void LoadFromFile(const std::string& FileName);
};

// ---- growable arrays ------------------------------------------------------------------------

// The growth step of every growable array: a quarter of the capacity above 64, 16 above 8,
// otherwise 4.
int32_t GrowthDelta(int32_t Capacity);

// Refuses a count read from a stream that the rest of the stream cannot hold.
void CheckStreamCount(TStream& Stream, int32_t Count, int64_t ItemSize, const char* What);

// A contiguous block of FCapacity items of which the first FCount are in use. The members
// differ in how they grow, so each says so.
template <class T>
class TPHXGrowableArray {
 public:
  virtual ~TPHXGrowableArray() = default;
  TPHXGrowableArray() = default;
  TPHXGrowableArray(const TPHXGrowableArray&) = delete;
  TPHXGrowableArray& operator=(const TPHXGrowableArray&) = delete;

  int32_t GetCount() const { return FCount; }
  int32_t GetCapacity() const { return FCapacity; }
  T* List() { return FList.get(); }
  const T* List() const { return FList.get(); }
  T& operator[](int32_t Index) { return FList[Index]; }
  const T& operator[](int32_t Index) const { return FList[Index]; }

  // Reallocates to exactly Value items when it differs; kept items survive, the count is cut
  // when the block becomes smaller than it.
  void SetCapacity(int32_t Value) {
    if (Value < 0) Value = 0;
    if (Value == FCapacity) return;
    std::unique_ptr<T[]> block;
    if (Value > 0) {
      block.reset(new T[static_cast<size_t>(Value)]);
      // The count may already have been raised past the old block by the caller.
      int32_t keep = std::min(std::min(FCount, FCapacity), Value);
      // Only a positive count is moved: g++'s optimiser, not knowing the counts are never
      // negative, otherwise warns of a move of more than any object could hold.
      if (keep > 0) std::move(FList.get(), FList.get() + keep, block.get());
    }
    FList = std::move(block);
    FCapacity = Value;
    if (FCount > FCapacity) FCount = FCapacity;
  }

 protected:
  // Count + 1, growing to Count + delta (the new count) when the block is full.
  T& AppendGrowingFromCount() {
    ++FCount;
    if (FCount > FCapacity) SetCapacity(FCount + GrowthDelta(FCapacity));
    return FList[FCount - 1];
  }
  // Count + 1, growing to Capacity + delta when the block is full.
  T& AppendGrowingFromCapacity() {
    if (FCount >= FCapacity) SetCapacity(FCapacity + GrowthDelta(FCapacity));
    ++FCount;
    return FList[FCount - 1];
  }
  // Removes item Index (in range), closing the gap.
  void RemoveAt(int32_t Index) {
    std::move(FList.get() + Index + 1, FList.get() + FCount, FList.get() + Index);
    FList[FCount - 1] = T{};
    --FCount;
  }
  // Count and capacity 0: the block is freed.
  void FreeAll() {
    FCount = 0;
    SetCapacity(0);
  }

  int32_t FCount = 0;
  int32_t FCapacity = 0;
  std::unique_ptr<T[]> FList;
};

// A growable array of plain records that streams as its count followed by the items raw.
template <class T>
class TPHXRecordArray : public TPHXGrowableArray<T> {
  static_assert(std::is_trivially_copyable_v<T>);
  using Base = TPHXGrowableArray<T>;

 public:
  void SaveToStream(TStream& Stream) const {
    Stream.WriteValue<int32_t>(Base::FCount);
    Stream.WriteBuffer(Base::FList.get(), static_cast<int64_t>(sizeof(T)) * Base::FCount);
  }
  // The count is checked against the rest of the stream before anything is allocated.
  void LoadFromStream(TStream& Stream) {
    int32_t count = Stream.ReadValue<int32_t>();
    CheckStreamCount(Stream, count, sizeof(T), "list");
    Base::FCount = 0;
    Base::SetCapacity(count);
    Stream.ReadBuffer(Base::FList.get(), static_cast<int64_t>(sizeof(T)) * count);
    Base::FCount = count;
  }
  void SaveToFile(const std::string& FileName) const {
    TFileStream file(FileName, fmCreate);
    SaveToStream(file);
  }
  void LoadFromFile(const std::string& FileName) {
    ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
  }
};

// Singles; grows to Count + delta.
class TPHXSingleList : public TPHXRecordArray<float> {
 public:
  TPHXSingleList() = default;
  explicit TPHXSingleList(int32_t Capacity) { SetCapacity(Capacity); }
  void Add(float Value) { AppendGrowingFromCount() = Value; }
  void Clear() { FCount = 0; }
  void SetCount(int32_t Value);
};

// Points; grows to Count + delta. The particle emission points derive from it.
class TPHXVectorList3f : public TPHXRecordArray<TVector3f> {
 public:
  TPHXVectorList3f() = default;
  explicit TPHXVectorList3f(int32_t Capacity) { SetCapacity(Capacity); }
  void Add(const TVector3f& Vector) { AppendGrowingFromCount() = Vector; }
  void Add(float X, float Y, float Z) { Add(TVector3f{X, Y, Z}); }
  // Index must lie in 0..Count-1; others are ignored.
  void Delete(int32_t Index);
  void Clear() { FCount = 0; }
  void SetCount(int32_t Value);
};

// Colours; grows to Count + delta.
class TPHXColorList4f : public TPHXRecordArray<TColor4f> {
 public:
  TPHXColorList4f() = default;
  explicit TPHXColorList4f(int32_t Capacity) { SetCapacity(Capacity); }
  void Add(const TColor4f& Color) { AppendGrowingFromCount() = Color; }
  // Opaque: the entry gets alpha 1.
  void Add(float Red, float Green, float Blue) { Add(TColor4f{Red, Green, Blue, 1}); }
  void Add(float Red, float Green, float Blue, float Alpha) { Add(TColor4f{Red, Green, Blue, Alpha}); }
  void Delete(int32_t Index);
  // The last colour, clrNone when empty.
  TColor4f GetLast() const { return FCount > 0 ? FList[FCount - 1] : clrNone; }
  void Clear() { FCount = 0; }
  void SetCount(int32_t Value);
};

#pragma pack(push, 1)
struct TPHXVertex {
  TVector2f TexCoord;
  TColor4f Color;
  TVector3f Normal;
  TVector3f Position;
};
#pragma pack(pop)
static_assert(sizeof(TPHXVertex) == 48);

// The vertices of a drawing batch; grows to Capacity + delta on Add and to exactly the count
// asked by SetCount and Alloc. Clear keeps the block, so a batch refilled every frame stops
// allocating.
class TPHXVertexList : public TPHXRecordArray<TPHXVertex> {
 public:
  TPHXVertexList() = default;
  explicit TPHXVertexList(int32_t ACapacity) { SetCapacity(ACapacity); }
  void Add(const TPHXVertex& Vertex) { AppendGrowingFromCapacity() = Vertex; }
  void Clear() { FCount = 0; }
  void SetCount(int32_t Value);
  // Reserves NumVerticies items at the end and returns the index of the first.
  int32_t Alloc(int32_t NumVerticies);
  // Each position through Matrix_Transform.
  void Transform(const TMatrix4f& Matrix);
};

// 32-bit indices; grows like the vertex list.
class TPHXIndexList : public TPHXRecordArray<uint32_t> {
 public:
  TPHXIndexList() = default;
  explicit TPHXIndexList(int32_t ACapacity) { SetCapacity(ACapacity); }
  void Add(uint32_t Value) { AppendGrowingFromCapacity() = Value; }
  void Clear() { FCount = 0; }
  void SetCount(int32_t Value);
  int32_t Alloc(int32_t NumIndicies);
};

// ---- class factory --------------------------------------------------------------------------

// A registry of classes created by name (compared ignoring ASCII case). It owns nothing it
// creates. A class reference is the class's name and how to make one.
template <class TBase>
class TPHXFactory {
 public:
  struct TClassReference {
    std::string ClassName;
    std::function<std::unique_ptr<TBase>()> Create;
  };

  int32_t GetCount() const { return static_cast<int32_t>(FList.size()); }
  int32_t GetCapacity() const { return FCapacity; }
  const TClassReference& operator[](int32_t Index) const { return FList[Index]; }

  // Capacity becomes Count + 4 whenever it is exceeded.
  void Add(const TClassReference& Class) {
    if (GetCount() + 1 > FCapacity) {
      FCapacity = GetCount() + 4;
      FList.reserve(static_cast<size_t>(FCapacity));
    }
    FList.push_back(Class);
  }
  template <class TDerived>
  void Add(const std::string& ClassName) {
    Add(TClassReference{ClassName, [] { return std::unique_ptr<TBase>(new TDerived()); }});
  }
  void Delete(int32_t Index) {
    if (Index >= 0 && Index < GetCount()) FList.erase(FList.begin() + Index);
  }
  void Clear() { FList.clear(); }
  int32_t IndexOf(const std::string& Name) const {
    for (int32_t i = 0; i < GetCount(); ++i) {
      if (SameTextAscii(FList[i].ClassName, Name)) return i;
    }
    return -1;
  }
  // A new instance of the first class of that name, or nothing.
  std::unique_ptr<TBase> CreateItem(const std::string& Name) const {
    int32_t index = IndexOf(Name);
    if (index < 0) return nullptr;
    return FList[index].Create();
  }
  bool CreateItem(const std::string& Name, std::unique_ptr<TBase>& Item) const {
    Item = CreateItem(Name);
    return IndexOf(Name) >= 0;
  }

 private:
  std::vector<TClassReference> FList;
  int32_t FCapacity = 0;
};

// ---- display modes (nothing creates the list) -----------------------------------------------

struct TPHXDisplayMode {
  std::string Description;  // at most 83 characters
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Bitdepth = 0;
};

class TPHXDisplay {
 public:
  // Selects 800 x 600 at 24 bits.
  TPHXDisplay();
  virtual ~TPHXDisplay() = default;

  int32_t GetCount() const { return static_cast<int32_t>(FList.size()); }
  const TPHXDisplayMode& GetMode(int32_t Index) const { return FList[Index]; }
  const TPHXDisplayMode& GetSelected() const { return FSelected; }
  int32_t GetSelectedIndex() const { return FSelectedIndex; }
  bool GetFullscreen() const { return FFullscreen; }
  const TPHXDisplayMode& GetDesktopMode() const { return FDesktopMode; }
  void SetDesktopMode(const TPHXDisplayMode& Mode) { FDesktopMode = Mode; }

  void Add(const TPHXDisplayMode& Mode);
  // By width ascending; the order of equal widths is not defined.
  void Sort();
  int32_t IndexOf(const std::string& Description) const;
  int32_t IndexOf(int32_t Width, int32_t Height) const;
  void SetSelectedIndex(int32_t Value);
  void SetWidth(int32_t Value) { FSelected.Width = Value; }
  void SetHeight(int32_t Value) { FSelected.Height = Value; }
  void SetBitDepth(int32_t Value) { FSelected.Bitdepth = Value; }
  void SetFullscreen(bool Value) { FFullscreen = Value; }
  // The next (previous) mode of the selected mode's aspect ratio.
  bool SelectHigher();
  bool SelectLower();

 private:
  bool SelectSameRatio(int32_t Step);

  std::vector<TPHXDisplayMode> FList;
  TPHXDisplayMode FSelected;
  int32_t FSelectedIndex = -1;
  bool FFullscreen = false;
  TPHXDisplayMode FDesktopMode;
};

}  // namespace phxClasses
