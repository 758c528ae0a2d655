/*
 * Reads and writes skins: a "PHXSKIN" stream holds a header and a list of elements, and the
 * texture comes either from a ".png" beside the skin's file or from a "PHXTEX" block that follows
 * the elements. Loading ends with Initialize, which turns each element's pixel bounds and margins
 * into texture coordinates for the texture it now has. The vertex-list Render reads PrimitiveCount
 * and PrimitiveCoords, so Initialize must run after the texture is set and before that Render. The
 * other Render draws the element's whole rectangle through the engine link. The factory maps the
 * theme enum values to the two name tables by index.
 */
#include "DevuredLib/phxSkin.h"

#include <cstring>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxMath.h"
#include "engine/zgl_file.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_main.h"
#include "engine/zgl_sprite_2d.h"
#include "platform/exception.h"
#include "platform/files.h"
#include "platform/rounding.h"

namespace phxSkin {

namespace {

// Errors raised here during a file load reach NamingFile as platform::Exception, so the file's
// name is put ahead of the message.
[[noreturn]] void Fail(const std::string& Message) { throw platform::Exception(Message); }

// Indexed directly by TPHXThemedControl values, so the order must match that enum: tcButton (2)
// gives "TPHXButton".
const char* const kControlNames[] = {"TPHXWindow",   "TPHXPanel",       "TPHXButton",
                                     "TPHXCheckBox", "TPHXRadioButton", "TPHXEdit",
                                     "TPHXSlider",   "TPHXScrollbar",   "TPHXListBox"};

// Indexed directly by TPHXThemeElement values, so the order must match that enum: teButtonPressed
// (8) gives "TPHXButton.Pressed".
const char* const kElementNames[] = {"TPHXWindow.Normal",
                                     "TPHXWindow.Hover",
                                     "TPHXWindow.Disabled",
                                     "TPHXPanel.Normal",
                                     "TPHXPanel.Disabled",
                                     "TPHXButton.Normal",
                                     "TPHXButton.Hover",
                                     "TPHXButton.Disabled",
                                     "TPHXButton.Pressed",
                                     "TPHXCheckBox.Normal",
                                     "TPHXCheckBox.Hover",
                                     "TPHXCheckBox.Checked",
                                     "TPHXCheckBox.Disabled",
                                     "TPHXRadioButton.Normal",
                                     "TPHXRadioButton.Hover",
                                     "TPHXRadioButton.Checked",
                                     "TPHXRadioButton.Disabled",
                                     "TPHXEdit.Normal",
                                     "TPHXEdit.Hover",
                                     "TPHXEdit.Disabled",
                                     "TPHXEdit.Cursor",
                                     "TPHXEdit.Selection",
                                     "TPHXSpinner.Spoke",
                                     "TPHXSlider.Track.Normal",
                                     "TPHXSlider.Track.Disabled",
                                     "TPHXSlider.Thumb.Normal",
                                     "TPHXSlider.Thumb.Disabled",
                                     "TPHXScrollbar.Track.Normal",
                                     "TPHXScrollbar.Track.Disabled",
                                     "TPHXScrollbar.Thumb.Normal",
                                     "TPHXScrollbar.Thumb.Disabled",
                                     "TPHXScrollbar.Thumb.Hover",
                                     "TPHXScrollbar.ButtonInc.Normal",
                                     "TPHXScrollbar.ButtonInc.Hover",
                                     "TPHXScrollbar.ButtonInc.Disabled",
                                     "TPHXScrollbar.ButtonInc.Pressed",
                                     "TPHXScrollbar.ButtonDec.Normal",
                                     "TPHXScrollbar.ButtonDec.Hover",
                                     "TPHXScrollbar.ButtonDec.Disabled",
                                     "TPHXScrollbar.ButtonDec.Pressed",
                                     "TPHXListBox.Normal",
                                     "TPHXListBox.Disabled",
                                     "TPHXListBox.Item.Normal",
                                     "TPHXListBox.Item.Selected"};

constexpr int32_t kControlCount = sizeof(kControlNames) / sizeof(kControlNames[0]);
constexpr int32_t kElementCount = sizeof(kElementNames) / sizeof(kElementNames[0]);
// Pins both tables to the enum sizes; a name added or removed fails compilation until these
// numbers and the enums are changed with it.
static_assert(kControlCount == 9 && kElementCount == 44);

// Skin rectangles are pixel places on the skin's texture, kept within the far bound so that the
// sums drawing makes of bounds and margins (widths, slice edges) stay defined.
TRecti ReadRect(TStream& S) {
  // Read as a raw TRecti, so the file's layout is the struct's own member order.
  TRecti r = S.ReadValue<TRecti>();
  for (int32_t* v : {&r.Left, &r.Right, &r.Top, &r.Bottom}) *v = phxMath::KeptCoordinate(*v);
  return r;
}
TColor4f ReadColor(TStream& S) { return S.ReadValue<TColor4f>(); }

// The name with its extension replaced (or added when it has none).
std::string ChangeFileExt(const std::string& Name, const std::string& Extension) {
  // Both separators count, so a dot in a folder name is not taken for the extension: "dir.v1/skin"
  // gives "dir.v1/skin.png", and "a/b.skn" gives "a/b.png".
  const size_t slash = Name.find_last_of("/\\");
  const size_t dot = Name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return Name + Extension;
  }
  return Name.substr(0, dot) + Extension;
}

}  // namespace

// ---- TPHXSkinElement --------------------------------------------------------------------------

TRectf TPHXSkinElement::GetTextureCoords() const {
  // Without a texture the divisors stay 1 and pixel values come back unchanged. With a 256-wide
  // texture, Left 64 gives 0.25.
  float w = 1, h = 1;
  if (FOwner && FOwner->GetTexture()) {
    w = FOwner->GetTexture()->Width;
    h = FOwner->GetTexture()->Height;
  }
  return {FBounds.Left / w, FBounds.Right / w, FBounds.Top / h, FBounds.Bottom / h};
}

// Only the fixed margins inset the rectangle; a Rect of 0..100 across with Left 4 and Right 6
// gives 4..94.
TRectf TPHXSkinElement::GetClientRect(const TRectf& Rect) const {
  return {Rect.Left + FFixedMargins.Left, Rect.Right - FFixedMargins.Right, Rect.Top + FFixedMargins.Top,
          Rect.Bottom - FFixedMargins.Bottom};
}

// The fields are read in the order SaveToStream writes them: name, colour, bounds, fixed, outer
// and content margins, then content colour.
void TPHXSkinElement::LoadFromStream(TStream& Stream) {
  ReadString(Stream, FName);
  FColor = ReadColor(Stream);
  FBounds = ReadRect(Stream);
  FFixedMargins = ReadRect(Stream);
  FOuterMargins = ReadRect(Stream);
  FContentMargins = ReadRect(Stream);
  FContentColor = ReadColor(Stream);
}

void TPHXSkinElement::SaveToStream(TStream& Stream) const {
  WriteWideString(Stream, FName);
  Stream.WriteValue(FColor);
  // The four rectangles are written in the order LoadFromStream reads them, and are not clamped on
  // the way out.
  for (const TRecti& r : {FBounds, FFixedMargins, FOuterMargins, FContentMargins}) {
    Stream.WriteValue(r);
  }
  Stream.WriteValue(FContentColor);
}

void TPHXSkinElement::LoadFromFile(const std::string& FileName) {
  // Going through ReadFromFile puts the file's name ahead of any read error raised while loading.
  ReadFromFile(FileName, fmOpenRead | fmShareDenyNone, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXSkinElement::SaveToFile(const std::string& FileName) const {
  // fmCreate empties an existing file before writing.
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

void TPHXSkinElement::Initialize(zgl::zglPTexture Texture) {
  const TRecti& b = FBounds;
  // An empty width or height leaves PrimitiveCount 0, so the vertex-list Render draws nothing for
  // this element.
  if (b.Right == b.Left || b.Bottom == b.Top) {
    PrimitiveCount = 0;
    return;
  }
  float invW = 0, invH = 0;
  // Without a texture, or with a zero-sized one, both factors stay 0 and every coordinate comes
  // out 0.
  if (Texture && Texture->Width != 0 && Texture->Height != 0) {
    invW = 1.0f / Texture->Width;
    invH = 1.0f / Texture->Height;
  }
  const TRecti& f = FFixedMargins;
  const TRecti& o = FOuterMargins;
  // The element is sliced as soon as any side's fixed plus outer margin is nonzero; only when all
  // four sums are 0 is it one quad.
  const bool sliced =
      f.Left + o.Left != 0 || f.Right + o.Right != 0 || f.Top + o.Top != 0 || f.Bottom + o.Bottom != 0;
  TVector2f* c = PrimitiveCoords;
  if (sliced) {
    PrimitiveCount = 9;
    // Four U lines cut the width into three columns. With a 256-wide texture, bounds 64..128,
    // fixed Left 8 and Right 8, and outer Left 2 and Right 0, the U values are 62/256, 72/256,
    // 120/256 and 128/256.
    c[0] = {(b.Left - o.Left) * invW, (b.Top - o.Top) * invH};
    c[1] = {(b.Left + f.Left) * invW, (b.Top + f.Top) * invH};
    c[2] = {(b.Right - f.Right) * invW, (b.Bottom - f.Bottom) * invH};
    c[3] = {(b.Right + o.Right) * invW, (b.Bottom + o.Bottom) * invH};
  } else {
    PrimitiveCount = 1;
    c[0] = {b.Left * invW, b.Top * invH};
    c[1] = {b.Right * invW, b.Bottom * invH};
    // Zeroed so the unused pairs do not keep coordinates from an earlier sliced Initialize.
    c[2] = {0, 0};
    c[3] = {0, 0};
  }
}

void TPHXSkinElement::Render(TPHXVertexList*, const TVector3f& Position, const TVector2f& Size, float Alpha,
                             uint32_t AColor) const {
  // A zero size returns before the engine colour is touched.
  if (Size.X == 0 || Size.Y == 0) return;
  const int32_t x = platform::RoundToInt(Position.X);
  const int32_t y = platform::RoundToInt(Position.Y);
  // Both edges are rounded rather than the size, so neighbouring controls meet exactly: X 10.4
  // with width 10.4 gives x 10 and x2 21, a width of 11.
  const int32_t x2 = platform::RoundToInt(Position.X + Size.X);
  const int32_t y2 = platform::RoundToInt(Position.Y + Size.Y);
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  // Only a colour other than white is set, and the reset below puts white back, so the next draw
  // starts from white.
  if (AColor != 0xFFFFFF) engine.SetColor(AColor);
  zgl::zglTRect source;
  source.X = static_cast<float>(FBounds.Left);
  source.Y = static_cast<float>(FBounds.Top);
  // The source is the element's bounds in texture pixels; the whole rectangle is stretched, with
  // no nine-slice.
  source.W = static_cast<float>(FBounds.Right - FBounds.Left);
  source.H = static_cast<float>(FBounds.Bottom - FBounds.Top);
  // The edges each fit 32 bits; the span between them may not (a control across the whole range).
  const float width = static_cast<float>(int64_t{x2} - x), height = static_cast<float>(int64_t{y2} - y);
  // Alpha runs from 0 to 1 and is scaled to a byte, so 1 gives 255.
  engine.DrawCutSprite(FOwner ? FOwner->GetTexture() : nullptr, static_cast<float>(x), static_cast<float>(y),
                       width, height, 0, source, static_cast<uint8_t>(platform::RoundToInt(Alpha * 255)),
                       FX_BLEND | FX_COLOR);
  engine.SetColor(0xFFFFFF);
}

void TPHXSkinElement::Render(TPHXVertexList& Dest, const TMatrix4f& Transform, float Alpha,
                             const TVector2f& Size) const {
  // A PrimitiveCount of 0 (empty bounds, or Initialize never run) draws nothing.
  if (Size.X == 0 || Size.Y == 0 || (PrimitiveCount != 1 && PrimitiveCount != 9)) return;
  // The quads are built around the origin, and Transform places them.
  const float hw = Size.X * 0.5f, hh = Size.Y * 0.5f;
  float xs[4], ys[4];
  int32_t cells;
  if (PrimitiveCount == 9) {
    const TRecti& f = FFixedMargins;
    const TRecti& o = FOuterMargins;
    // The corner columns keep their pixel widths while the middle one stretches. With Size.X 100,
    // fixed Left 8 and Right 8, and outer Left 2 and Right 0, xs is -52, -42, 42 and 50, leaving a
    // middle of 84.
    xs[0] = -hw - o.Left, xs[1] = -hw + f.Left, xs[2] = hw - f.Right, xs[3] = hw + o.Right;
    ys[0] = -hh - o.Top, ys[1] = -hh + f.Top, ys[2] = hh - f.Bottom, ys[3] = hh + o.Bottom;
    cells = 3;
  } else {
    xs[0] = -hw, xs[1] = hw, ys[0] = -hh, ys[1] = hh;
    cells = 1;
  }
  // The element's RGB is kept and its own alpha is replaced by the Alpha argument.
  const TColor4f color{FColor.Red, FColor.Green, FColor.Blue, Alpha};
  // Nine cells need 36 vertices and a single cell needs 4; v is used as the index of the first new
  // one.
  int32_t v = Dest.Alloc(cells * cells * 4);
  for (int32_t j = 0; j < cells; ++j) {
    for (int32_t i = 0; i < cells; ++i) {
      // Each cell is walked round its four grid points in turn, giving four vertices per quad.
      const int32_t corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      for (const auto& k : corners) {
        TPHXVertex& vertex = Dest[v++];
        // The column index picks the U and the row index picks the V, so four pairs serve all
        // sixteen grid points.
        vertex.TexCoord = {PrimitiveCoords[k[0]].X, PrimitiveCoords[k[1]].Y};
        vertex.Color = color;
        vertex.Normal = {0, 0, 0};
        vertex.Position = phxMath::Matrix_Transform(Transform, {xs[k[0]], ys[k[1]], 0});
      }
    }
  }
}

// ---- TPHXSkinElementList ----------------------------------------------------------------------

TPHXSkinElement* TPHXSkinElementList::GetItem(int32_t Index) const {
  PHXAssert(Index >= 0 && Index < GetCount(), "List index out of bounds");
  return FList[Index].get();
}

// The new element gets the list's owning skin, whose texture it uses for its texture coordinates.
TPHXSkinElement* TPHXSkinElementList::Add() { return Add(std::make_unique<TPHXSkinElement>(FOwner)); }

TPHXSkinElement* TPHXSkinElementList::Add(std::unique_ptr<TPHXSkinElement> Element) {
  // The list takes ownership; the returned pointer stays valid as the vector grows, since only the
  // unique_ptr moves.
  FList.push_back(std::move(Element));
  return FList.back().get();
}

TPHXSkinElement* TPHXSkinElementList::Add(const std::string& Name, int32_t X, int32_t Y, int32_t Width,
                                          int32_t Height) {
  TPHXSkinElement* e = Add();
  e->SetName(Name);
  // X 10, Y 20, Width 30 and Height 40 give Left 10, Right 40, Top 20 and Bottom 60. The edges are
  // not clamped here, unlike ReadRect.
  e->SetBounds({X, X + Width, Y, Y + Height});
  return e;
}

void TPHXSkinElementList::Delete(int32_t Index) {
  // Called only for its bounds assertion before erasing; later elements move down one index.
  GetItem(Index);
  FList.erase(FList.begin() + Index);
}

int32_t TPHXSkinElementList::IndexOf(const TPHXSkinElement* Element) const {
  // Matches by pointer identity, not by name; -1 when the element is not in this list.
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (FList[i].get() == Element) return i;
  }
  return -1;
}

TPHXSkinElement* TPHXSkinElementList::Find(const std::string& Name) const {
  // With duplicate names the earliest element wins.
  for (const auto& e : FList) {
    if (SameTextAscii(e->GetName(), Name)) return e.get();
  }
  return nullptr;
}

bool TPHXSkinElementList::Find(const std::string& Name, TPHXSkinElement*& Element) const {
  Element = Find(Name);
  return Element != nullptr;
}

TPHXSkinElement* TPHXSkinElementList::Find(TPHXThemeElement Element) const {
  // GetElementName raises for a value outside the table.
  return Find(TPHXSkinFactory::GetElementName(Element));
}

// ---- TPHXSkin ---------------------------------------------------------------------------------

TPHXSkin::TPHXSkin(zgl::zglPTexture ATexture)
    : FElements(std::make_unique<TPHXSkinElementList>(this)), FTexture(ATexture) {}

// Delegates so the element list is created, and then only stores the device.
TPHXSkin::TPHXSkin(void* ADevice) : TPHXSkin(static_cast<zgl::zglPTexture>(nullptr)) { FDevice = ADevice; }

void TPHXSkin::LoadFromFile(const std::string& AFileName) {
  // Set before reading because LoadFromStream derives the ".png" path from FileName.
  FileName = AFileName;
  ReadFromFile(AFileName, fmOpenRead | fmShareDenyNone, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXSkin::LoadFromStream(TStream& Stream) {
  // The 7-byte tag has no terminator. Tag and version are both read before either is checked, so a
  // stream too short for them raises a read error.
  char tag[7];
  Stream.ReadBuffer(tag, sizeof(tag));
  const int32_t version = Stream.ReadValue<int32_t>();
  if (std::memcmp(tag, "PHXSKIN", 7) != 0) Fail("Not a valid Devured Skin.");
  // Only an exact version match is accepted.
  if (version != PHXSKIN_VERSION) {
    Fail("Skin version missmatch [File: " + std::to_string(version) +
         " Code: " + std::to_string(PHXSKIN_VERSION) + "].");
  }
  ReadString(Stream, FName);
  FWidth = Stream.ReadValue<int32_t>();
  FHeight = Stream.ReadValue<int32_t>();
  const int32_t count = Stream.ReadValue<int32_t>();
  // Cleared only after the header passes, so a bad header leaves the previous elements in place.
  FElements->Clear();
  for (int32_t i = 0; i < count; ++i) FElements->Add()->LoadFromStream(Stream);

  // When the stream is loaded directly, FileName keeps whatever value it was last given.
  const std::string png = ChangeFileExt(FileName, ".png");
  // A picture beside the file takes precedence over any texture data in the stream.
  if (zgl::file_Exists(png)) {
    FTexture = phxEngineLink::EngineLink().LoadTextureFromFile(png, SKIN_TEX_COLORKEY, SKIN_TEX_FLAGS);
  } else if (Stream.Remaining() == 0 && !FileName.empty()) {
    // A skin that ends with its elements keeps its picture beside it, and that file is gone.
    throw EFOpenError("Cannot open file \"" + platform::ResolveName(png) + "\".");
  } else {
    // Otherwise the rest of the stream must be a "PHXTEX" block.
    LoadTextureFromStream(Stream);
  }
  // The header's width and height are replaced by the texture's size, or 0 without one.
  FWidth = FTexture ? FTexture->Width : 0;
  FHeight = FTexture ? FTexture->Height : 0;
  // Must run last, because the texture coordinates depend on the texture's size.
  Initialize();
}

void TPHXSkin::LoadTextureFromStream(TStream& Stream) {
  char tag[6];
  Stream.ReadBuffer(tag, sizeof(tag));
  Stream.ReadValue<int32_t>();  // version: not checked
  if (std::memcmp(tag, "PHXTEX", 6) != 0) Fail("Not a valid Devured texture.");
  FName = ReadAnsiString(Stream);
  FWidth = Stream.ReadValue<int32_t>();
  FHeight = Stream.ReadValue<int32_t>();
  // The fields below are read only to move past them.
  Stream.ReadValue<uint8_t>();   // pixel format
  Stream.ReadValue<uint32_t>();  // size
  uint8_t settings[5];
  Stream.ReadBuffer(settings, sizeof(settings));
  ReadAnsiString(Stream);  // compressor
  // Everything left in the stream is taken as the PNG bytes.
  std::vector<uint8_t> png(static_cast<size_t>(Stream.Remaining()));
  Stream.ReadBuffer(png.data(), static_cast<int64_t>(png.size()));
  FTexture = phxEngineLink::EngineLink().LoadTextureFromMemory(png, "PNG", SKIN_TEX_COLORKEY, SKIN_TEX_FLAGS);
}

void TPHXSkin::SaveToFile(const std::string& AFileName) {
  TFileStream file(AFileName, fmCreate);
  SaveToStream(file);
}

void TPHXSkin::SaveToStream(TStream& Stream) {
  // The header mirrors what LoadFromStream reads. No texture bytes follow the elements, so a skin
  // saved this way loads its picture from the ".png" beside its file.
  Stream.WriteBuffer("PHXSKIN", 7);
  Stream.WriteValue<int32_t>(PHXSKIN_VERSION);
  WriteWideString(Stream, FName);
  Stream.WriteValue<int32_t>(FWidth);
  Stream.WriteValue<int32_t>(FHeight);
  Stream.WriteValue<int32_t>(FElements->GetCount());
  for (int32_t i = 0; i < FElements->GetCount(); ++i) FElements->GetItem(i)->SaveToStream(Stream);
}

void TPHXSkin::Initialize() {
  // Gives every element the skin's current texture; call it again after SetTexture.
  for (int32_t i = 0; i < FElements->GetCount(); ++i) FElements->GetItem(i)->Initialize(FTexture);
}

TPHXSkinElement* TPHXSkin::FindState(const std::string& Name) const { return FElements->Find(Name); }

TPHXSkinElement* TPHXSkin::FindState(const std::string& Name, TPHXSkinElement* Default) const {
  // Falls back to Default when no element has the name.
  TPHXSkinElement* e = FElements->Find(Name);
  return e ? e : Default;
}

// Elements are tested in list order, so with overlapping bounds the earlier one wins; -1 when none
// contains the point.
int32_t TPHXSkin::ElementAt(int32_t X, int32_t Y) const {
  for (int32_t i = 0; i < FElements->GetCount(); ++i) {
    if (phxMath::PointInRect(X, Y, FElements->GetItem(i)->GetBounds())) return i;
  }
  return -1;
}

// ---- TPHXSkinFactory --------------------------------------------------------------------------

std::string TPHXSkinFactory::GetControlName(int32_t Value) {
  if (Value < 0 || Value >= kControlCount) {
    Fail("Unknown TPHXThemedControl value: " + std::to_string(Value));
  }
  return kControlNames[Value];
}

std::string TPHXSkinFactory::GetElementName(int32_t Value) {
  if (Value < 0 || Value >= kElementCount) {
    Fail("Unknown TPHXThemeElement value: " + std::to_string(Value));
  }
  return kElementNames[Value];
}

void TPHXSkinFactory::DefaultControls(std::vector<std::string>& List) {
  // All nine names, in enum order.
  List.assign(std::begin(kControlNames), std::end(kControlNames));
}

void TPHXSkinFactory::DefaultElements(std::vector<std::string>& List, const std::string& Control) {
  List.clear();
  for (const char* name : kElementNames) {
    // Each table name's prefix before its first dot is compared without regard to case:
    // "TPHXSlider" yields four names, and "TPHXSpinner" yields only "TPHXSpinner.Spoke".
    if (SameTextAscii(ExtractControlName(name), Control)) List.push_back(name);
  }
}

void TPHXSkinFactory::DefaultElements(std::vector<std::string>& List, TPHXThemedControl Control) {
  // GetControlName raises for a value outside the table.
  DefaultElements(List, GetControlName(Control));
}

std::string ExtractControlName(const std::string& ElementName) {
  const size_t dot = ElementName.find('.');
  // "TPHXScrollbar.Thumb.Hover" gives "TPHXScrollbar".
  return dot == std::string::npos ? std::string() : ElementName.substr(0, dot);
}

}  // namespace phxSkin
