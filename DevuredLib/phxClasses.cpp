/*
 * Converts text between the program's UTF-8 strings, Windows-1252 bytes and UTF-16. It writes and
 * reads strings in streams as tagged "PHXSTR" records, as 16-bit length-prefixed plain strings or
 * as fixed short-string fields. It also provides stream and file persistence for colour and
 * rectangle values, and the "PHXLIST" header framing around a list's own SaveList/LoadList. It
 * holds the growth rule for the growable arrays and selection within the display-mode list.
 * Readers check every length against what the stream still holds before allocating, and raise
 * EReadError or platform::Exception on bad data.
 */
#include "DevuredLib/phxClasses.h"

#include "engine/zgl_utils.h"

#include <algorithm>
#include <cstdio>

namespace phxClasses {

namespace {

// Code points of the Windows-1252 bytes 0x80..0x9F; the five unassigned bytes keep their value.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes 0x00..0x7F and 0xA0..0xFF equal their code points; for example, 0xE9 gives U+00E9.
char32_t AnsiToCodePoint(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
  return byte;
}

// Any code point that cannot be encoded becomes '?'. This includes U+4E2D, U+FFFD from bad UTF-8,
// and C1 controls that are absent from the table, such as U+0080.
char CodePointToAnsi(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Decodes the UTF-8 sequence at s[i], advancing i; malformed input gives U+FFFD and one byte.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  uint8_t lead = static_cast<uint8_t>(s[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  // The lead byte's top bits give the continuation count: 110xxxxx gives 1, 1110xxxx gives 2 and
  // 11110xxx gives 3. A stray continuation byte or 0xF8 and above gives -1.
  int extra = (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  // The sequence needs indexes i..i+extra, so a sequence cut off at the end of the string is
  // malformed.
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint8_t next = static_cast<uint8_t>(s[i + k]);
    if ((next & 0xC0) != 0x80) {
      // Only the lead is consumed, so the offending byte is examined again as the start of the
      // next sequence.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
  i += extra + 1;
  // Overlong forms, values above U+10FFFF and surrogate halves consume the whole sequence but
  // decode to U+FFFD. For example, C0 80 decodes to 0, which is below 0x80, and advances i by 2.
  if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// The start of a string too long for its field, for the error message.
std::string Preview(const std::string& Utf8) {
  std::string head;
  size_t i = 0;
  // The limit counts code points, not bytes, so a multibyte character is never split. "..." is
  // added only when text is left over.
  for (int n = 0; n < 32 && i < Utf8.size(); ++n) zgl::utf8_Append(head, NextCodePoint(Utf8, i));
  return i < Utf8.size() ? head + "..." : head;
}

[[noreturn]] void RaiseTooLong(const std::string& Utf8, size_t Length) {
  throw platform::Exception("String too long to be written (" + std::to_string(Length) +
                            " characters, at most 65535): \"" + Preview(Utf8) + "\"");
}

// Raises the length error when the rest of the stream cannot hold Bytes.
void CheckStringFits(TStream& Stream, int64_t Bytes) {
  if (Stream.GetPosition() + Bytes > Stream.GetSize()) {
    throw EReadError("Stream read error: String length larger than stream length");
  }
}

void WriteTagged(TStream& Stream, uint8_t Size, uint16_t Length, const void* Characters) {
  // Size 1 means one Windows-1252 byte per character and 2 means UTF-16LE units. Length counts
  // characters, so the payload is Length x Size bytes.
  TPHXStringHeader header{{'P', 'H', 'X', 'S', 'T', 'R'}, Size, Length};
  Stream.WriteBuffer(&header, sizeof header);
  Stream.WriteBuffer(Characters, int64_t(Length) * Size);
}

// Reads a tagged record, returning its size byte and its characters' bytes.
std::string ReadTaggedBytes(TStream& Stream, uint8_t& Size) {
  TPHXStringHeader header{};
  Stream.Read(&header, sizeof header);
  if (std::memcmp(header.Ident, "PHXSTR", 6) != 0) throw EReadError("Not a valid string.");
  int64_t bytes = int64_t(header.Length) * header.Size;
  // The length is checked before the size byte is validated, so a record that is both too long and
  // of unknown type reports the length error.
  CheckStringFits(Stream, bytes);
  if (header.Size != 1 && header.Size != 2) throw platform::Exception("Unknown string type");
  // This allocation is bounded by what the stream still holds.
  std::string raw(static_cast<size_t>(bytes), '\0');
  Stream.ReadBuffer(raw.data(), bytes);
  Size = header.Size;
  return raw;
}

std::u16string Utf16FromLE(const std::string& raw) {
  std::u16string out(raw.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    // Low byte first. An odd trailing byte is dropped by the size / 2 above.
    out[i] = static_cast<char16_t>(uint8_t(raw[2 * i]) | (uint8_t(raw[2 * i + 1]) << 8));
  }
  return out;
}

}  // namespace

// ---- text conversions -------------------------------------------------------------------------

std::string Utf8ToAnsi(const std::string& Utf8) {
  std::string out;
  out.reserve(Utf8.size());
  // Each code point becomes exactly one byte, so the result's size is the character count that the
  // writers check.
  for (size_t i = 0; i < Utf8.size();) out += CodePointToAnsi(NextCodePoint(Utf8, i));
  return out;
}

std::string AnsiToUtf8(const std::string& Ansi) {
  std::string out;
  out.reserve(Ansi.size());
  for (char c : Ansi) zgl::utf8_Append(out, AnsiToCodePoint(static_cast<uint8_t>(c)));
  return out;
}

std::u16string Utf8ToUtf16(const std::string& Utf8) {
  std::u16string out;
  out.reserve(Utf8.size());
  for (size_t i = 0; i < Utf8.size();) {
    char32_t cp = NextCodePoint(Utf8, i);
    // For example, U+1F600 minus 0x10000 is 0xF600. That gives high D800|0x3D = D83D and low
    // DC00|0x200 = DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 | (cp >> 10));
      out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(const std::u16string& Utf16) {
  std::string out;
  out.reserve(Utf16.size());
  for (size_t i = 0; i < Utf16.size(); ++i) {
    char32_t cp = Utf16[i];
    // A high surrogate joins a following low one. A lone half of either kind becomes U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < Utf16.size() && Utf16[i + 1] >= 0xDC00 &&
        Utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (Utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    zgl::utf8_Append(out, cp);
  }
  return out;
}

// ---- tagged and plain strings -----------------------------------------------------------------

void WriteString(TStream& Stream, const std::string& Value) {
  std::string ansi = Utf8ToAnsi(Value);
  // The count must fit the record's 16-bit Length. The message previews the caller's UTF-8 text,
  // not the converted bytes.
  if (ansi.size() > PHXSTRING_MAX_LENGTH) RaiseTooLong(Value, ansi.size());
  WriteTagged(Stream, 1, static_cast<uint16_t>(ansi.size()), ansi.data());
}

void WriteString(TStream& Stream, const std::u16string& Value) {
  // Counted in UTF-16 units, so a character outside the BMP counts two.
  if (Value.size() > PHXSTRING_MAX_LENGTH) RaiseTooLong(Utf16ToUtf8(Value), Value.size());
  std::string bytes(Value.size() * 2, '\0');
  for (size_t i = 0; i < Value.size(); ++i) {
    // Low byte first, the order Utf16FromLE reads back.
    bytes[2 * i] = static_cast<char>(Value[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(Value[i] >> 8);
  }
  WriteTagged(Stream, 2, static_cast<uint16_t>(Value.size()), bytes.data());
}

// Always writes a Size 2 record, so characters outside Windows-1252 survive. The std::string
// overload of WriteString turns them into '?'.
void WriteWideString(TStream& Stream, const std::string& Value) { WriteString(Stream, Utf8ToUtf16(Value)); }

std::string ReadString(TStream& Stream) {
  uint8_t size = 0;
  std::string raw = ReadTaggedBytes(Stream, size);
  // Both record kinds come back as UTF-8.
  return size == 1 ? AnsiToUtf8(raw) : Utf16ToUtf8(Utf16FromLE(raw));
}

void ReadString(TStream& Stream, std::string& Value) { Value = ReadString(Stream); }

void ReadString(TStream& Stream, std::u16string& Value) {
  uint8_t size = 0;
  std::string raw = ReadTaggedBytes(Stream, size);
  // A one-byte record is widened through UTF-8, so Windows-1252 punctuation maps to its proper
  // UTF-16 unit.
  Value = size == 1 ? Utf8ToUtf16(AnsiToUtf8(raw)) : Utf16FromLE(raw);
}

void WriteAnsiString(TStream& Stream, const std::string& Value) {
  std::string ansi = Utf8ToAnsi(Value);
  if (ansi.size() > PHXSTRING_MAX_LENGTH) RaiseTooLong(Value, ansi.size());
  // No tag here: the reader must already know that a 16-bit count and raw bytes follow.
  Stream.WriteValue<uint16_t>(static_cast<uint16_t>(ansi.size()));
  Stream.WriteBuffer(ansi.data(), static_cast<int64_t>(ansi.size()));
}

void WriteStr(TStream& Stream, const std::string& Value) { WriteAnsiString(Stream, Value); }

std::string ReadAnsiString(TStream& Stream) {
  uint16_t length = Stream.ReadValue<uint16_t>();
  CheckStringFits(Stream, length);
  std::string raw(length, '\0');
  Stream.ReadBuffer(raw.data(), length);
  return AnsiToUtf8(raw);
}

void ReadStr(TStream& Stream, std::string& Value) { Value = ReadAnsiString(Stream); }

int32_t PosEx(const std::string& SubStr, const std::string& S, uint32_t Offset) {
  // Offset and the result are 1-based, with 0 meaning not found. For example, PosEx("b", "abc", 1)
  // searches from index 0, finds it at 1 and returns 2.
  if (Offset == 0 || SubStr.empty() || Offset > S.size()) return 0;
  size_t found = S.find(SubStr, Offset - 1);
  return found == std::string::npos ? 0 : static_cast<int32_t>(found + 1);
}

std::string CutAnsi(const std::string& Utf8, size_t Count) {
  size_t i = 0;
  // Count is in code points and the result is a byte prefix. For example, "ação" with Count 2
  // gives "aç", which is 3 bytes.
  for (size_t n = 0; n < Count && i < Utf8.size(); ++n) NextCodePoint(Utf8, i);
  return Utf8.substr(0, i);
}

void WriteShortString(TStream& Stream, const std::string& Utf8, size_t Capacity) {
  // The field is Capacity + 1 bytes: a length byte, then the text, zero-padded. The text is cut to
  // Capacity bytes after conversion.
  std::string ansi = Utf8ToAnsi(Utf8).substr(0, Capacity);
  std::string field(Capacity + 1, '\0');
  field[0] = static_cast<char>(ansi.size());
  std::memcpy(field.data() + 1, ansi.data(), ansi.size());
  Stream.WriteBuffer(field.data(), static_cast<int64_t>(field.size()));
}

std::string ReadShortString(TStream& Stream, size_t Capacity, const char* What) {
  std::string field(Capacity + 1, '\0');
  // The whole field is always read, so the stream position stays the same whatever the name's
  // length.
  Stream.ReadBuffer(field.data(), static_cast<int64_t>(field.size()));
  size_t length = static_cast<uint8_t>(field[0]);
  if (length > Capacity) {
    throw EReadError(std::string("Invalid ") + What + " name length " + std::to_string(length) +
                     " (at most " + std::to_string(Capacity) + ")");
  }
  return AnsiToUtf8(field.substr(1, length));
}

std::string LowerAscii(const std::string& S) {
  std::string out = S;
  for (char& c : out) {
    // Only A-Z are lowered. Bytes of multibyte UTF-8 are left alone, so case is ignored for ASCII
    // letters only.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

bool SameTextAscii(const std::string& A, const std::string& B) {
  return A.size() == B.size() && LowerAscii(A) == LowerAscii(B);
}

// ---- persistent values ----------------------------------------------------------------------

namespace {
uint8_t TruncToByte(float v) {
  double t = static_cast<double>(v) * 255.0;
  // NaN, or a product outside the int32 range, gives 0. Within 0..1 the value is truncated; for
  // example, 0.5 gives 127.5, which becomes 127.
  if (!(t > -2147483648.0 && t < 2147483648.0)) return 0;
  return static_cast<uint8_t>(static_cast<int32_t>(t) & 0xFF);
}
}  // namespace

uint32_t TPHXColor::GetColor() const {
  // Red, green, blue, alpha in that order. GetColorRGB below passes blue and red swapped.
  return rgba(TruncToByte(FColor.Red), TruncToByte(FColor.Green), TruncToByte(FColor.Blue),
              TruncToByte(FColor.Alpha));
}

void TPHXColor::SetColor(uint32_t Value) {
  // Each channel becomes 0..1, so 127 reads back as about 0.498, not 0.5.
  FColor = {GetRValue(Value) / 255.0f, GetGValue(Value) / 255.0f, GetBValue(Value) / 255.0f,
            GetAValue(Value) / 255.0f};
}

uint32_t TPHXColor::GetColorRGB() const {
  return rgba(TruncToByte(FColor.Blue), TruncToByte(FColor.Green), TruncToByte(FColor.Red),
              TruncToByte(FColor.Alpha));
}

// The TColor4f value is written and read as raw bytes, in the same order both ways.
void TPHXColor::SaveToStream(TStream& Stream) const { Stream.WriteValue(FColor); }
void TPHXColor::LoadFromStream(TStream& Stream) { FColor = Stream.ReadValue<TColor4f>(); }

void TPHXColor::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

void TPHXColor::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

bool TPHXRecti::PointInRect(int32_t X, int32_t Y) const {
  // Half-open: Left and Top are inside, Right and Bottom are outside. For example, 0,0,10,10
  // contains (9,9) but not (10,0).
  return FValue.Left <= X && X < FValue.Right && FValue.Top <= Y && Y < FValue.Bottom;
}

std::string TPHXRecti::ToString() const {
  return std::to_string(FValue.Left) + "," + std::to_string(FValue.Top) + "," + std::to_string(FValue.Right) +
         "," + std::to_string(FValue.Bottom);
}

void TPHXRecti::SaveToStream(TStream& Stream) const {
  // Left, Top, Right, Bottom as 32-bit values; LoadFromStream reads the same order.
  Stream.WriteValue<int32_t>(FValue.Left);
  Stream.WriteValue<int32_t>(FValue.Top);
  Stream.WriteValue<int32_t>(FValue.Right);
  Stream.WriteValue<int32_t>(FValue.Bottom);
}

void TPHXRecti::LoadFromStream(TStream& Stream) {
  FValue.Left = Stream.ReadValue<int32_t>();
  FValue.Top = Stream.ReadValue<int32_t>();
  FValue.Right = Stream.ReadValue<int32_t>();
  FValue.Bottom = Stream.ReadValue<int32_t>();
}

void TPHXRecti::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

void TPHXRecti::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

// ---- the "PHXLIST" framing ------------------------------------------------------------------

void TPHXList::SaveToStream(TStream& Stream) {
  // SaveList is given the count written in the header, the same count LoadList later receives.
  TPHXListHeader header{{'P', 'H', 'X', 'L', 'I', 'S', 'T'}, PHXLIST_VERSION, GetCount()};
  Stream.WriteBuffer(&header, sizeof header);
  SaveList(Stream, header.Count);
}

void TPHXList::LoadFromStream(TStream& Stream) {
  TPHXListHeader header{};
  Stream.ReadBuffer(&header, sizeof header);
  if (std::memcmp(header.Ident, "PHXLIST", 7) != 0) {
    throw platform::Exception("Not a valid Devured List.");
  }
  // Only an exact version match is accepted.
  if (header.Version != PHXLIST_VERSION) {
    throw platform::Exception("List version missmatch [File: " + std::to_string(header.Version) +
                              " Code: " + std::to_string(PHXLIST_VERSION) + "].");
  }
  LoadList(Stream, header.Count);
}

void TPHXList::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

void TPHXList::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

// ---- growable arrays ------------------------------------------------------------------------

int32_t GrowthDelta(int32_t Capacity) {
  // Capacity 0..8 grows by 4, 9..64 by 16, and above 64 by a quarter. For example, at capacity
  // 100, SetCount(101) asks for 101 + 25 = 126.
  if (Capacity > 64) return Capacity / 4;
  if (Capacity > 8) return 16;
  return 4;
}

void CheckStreamCount(TStream& Stream, int32_t Count, int64_t ItemSize, const char* What) {
  // The 64-bit product keeps a large count from overflowing before it is compared with what
  // remains.
  if (Count < 0 || int64_t(Count) * ItemSize > Stream.Remaining()) {
    throw EReadError(std::string("Invalid ") + What + " count " + std::to_string(Count) +
                     ": larger than the stream holds");
  }
}

void TPHXSingleList::SetCount(int32_t Value) {
  // A negative value counts as 0. Capacity only grows, with spare room from GrowthDelta.
  FCount = std::max(Value, 0);
  if (FCount > FCapacity) SetCapacity(FCount + GrowthDelta(FCapacity));
}

void TPHXVectorList3f::Delete(int32_t Index) {
  if (Index >= 0 && Index < FCount) RemoveAt(Index);
}

void TPHXVectorList3f::SetCount(int32_t Value) {
  FCount = std::max(Value, 0);
  if (FCount > FCapacity) SetCapacity(FCount + GrowthDelta(FCapacity));
}

void TPHXColorList4f::Delete(int32_t Index) {
  if (Index >= 0 && Index < FCount) RemoveAt(Index);
}

void TPHXColorList4f::SetCount(int32_t Value) {
  FCount = std::max(Value, 0);
  if (FCount > FCapacity) SetCapacity(FCount + GrowthDelta(FCapacity));
}

void TPHXVertexList::SetCount(int32_t Value) {
  Value = std::max(Value, 0);
  // Vertex and index lists grow to exactly the needed count, with no spare room.
  if (Value > FCapacity) SetCapacity(Value);
  FCount = Value;
}

int32_t TPHXVertexList::Alloc(int32_t NumVerticies) {
  // Returns the first new slot. For example, with 6 vertices, Alloc(3) returns 6 and leaves 9; a
  // negative request adds nothing.
  int32_t first = FCount;
  SetCount(FCount + std::max(NumVerticies, 0));
  return first;
}

void TPHXVertexList::Transform(const TMatrix4f& Matrix) {
  for (int32_t i = 0; i < FCount; ++i) {
    // Only positions change; the other vertex fields are kept.
    FList[i].Position = phxMath::Matrix_Transform(Matrix, FList[i].Position);
  }
}

void TPHXIndexList::SetCount(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value > FCapacity) SetCapacity(Value);
  FCount = Value;
}

int32_t TPHXIndexList::Alloc(int32_t NumIndicies) {
  int32_t first = FCount;
  SetCount(FCount + std::max(NumIndicies, 0));
  return first;
}

// ---- display modes --------------------------------------------------------------------------

TPHXDisplay::TPHXDisplay() {
  // The selection in force until SetSelectedIndex picks a listed mode.
  FSelected.Width = 800;
  FSelected.Height = 600;
  FSelected.Bitdepth = 24;
}

void TPHXDisplay::Add(const TPHXDisplayMode& Mode) {
  TPHXDisplayMode copy = Mode;
  // Cut to 83 code points, not bytes.
  copy.Description = CutAnsi(copy.Description, 83);
  FList.push_back(copy);
}

void TPHXDisplay::Sort() {
  // Only width is compared and std::sort is not stable, so modes of equal width may end up in any
  // order.
  std::sort(FList.begin(), FList.end(),
            [](const TPHXDisplayMode& a, const TPHXDisplayMode& b) { return a.Width < b.Width; });
}

int32_t TPHXDisplay::IndexOf(const std::string& Description) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (SameTextAscii(FList[i].Description, Description)) return i;
  }
  return -1;
}

int32_t TPHXDisplay::IndexOf(int32_t Width, int32_t Height) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (FList[i].Width == Width && FList[i].Height == Height) return i;
  }
  return -1;
}

void TPHXDisplay::SetSelectedIndex(int32_t Value) {
  // The index is stored even when out of range, but FSelected changes only for a valid one.
  FSelectedIndex = Value;
  if (Value >= 0 && Value < GetCount()) FSelected = FList[Value];
}

bool TPHXDisplay::SelectSameRatio(int32_t Step) {
  // The reduced ratio: for example, 1920x1080 has divisor 120, giving 16:9, the same as 1280x720.
  int32_t divisor = phxMath::GreatestCommonDivisior(FSelected.Width, FSelected.Height);
  if (divisor == 0) return false;
  int32_t ratioW = FSelected.Width / divisor, ratioH = FSelected.Height / divisor;
  // The search walks from the list position of the current size, one Step at a time. It returns
  // false when that size is not listed or no mode further along has the same ratio.
  int32_t current = IndexOf(FSelected.Width, FSelected.Height);
  if (current < 0) return false;
  for (int32_t i = current + Step; i >= 0 && i < GetCount(); i += Step) {
    int32_t d = phxMath::GreatestCommonDivisior(FList[i].Width, FList[i].Height);
    if (d != 0 && FList[i].Width / d == ratioW && FList[i].Height / d == ratioH) {
      SetSelectedIndex(i);
      return true;
    }
  }
  return false;
}

bool TPHXDisplay::SelectHigher() { return SelectSameRatio(1); }
bool TPHXDisplay::SelectLower() { return SelectSameRatio(-1); }

}  // namespace phxClasses
