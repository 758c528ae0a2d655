/*
 * A skin owns its element list, and the list owns its elements through unique_ptr. Each element
 * keeps an unowned pointer back to its skin and reaches the texture through it. Loading fills the
 * list and the texture, then Initialize caches each element's texture coordinates, which the
 * vertex-list Render reads. The two theme enums index the name tables of phxSkin.cpp by position,
 * and the factory turns their values into names.
 */
#pragma once
// Skins: one texture holding the pictures of every control state, with a list of named elements
// (rectangles of that texture with a colour and margins); the "PHXSKIN" file format; and the
// names of the themed controls and their element states.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxTypes.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_types.h"

namespace phxSkin {

using namespace phxTypes;
using namespace phxClasses;
using namespace phxStreams;

// LoadFromStream accepts only this exact value, and SaveToStream writes it.
inline constexpr int32_t PHXSKIN_VERSION = 4;
// Texture loading of skins: no colour key; clamp, linear filter, power-of-two size, alpha.
inline constexpr uint32_t SKIN_TEX_COLORKEY = 0xFF000000;
inline constexpr uint32_t SKIN_TEX_FLAGS = 1074;
// The two are combined as the flags of the sprite draw in the position-based Render.
inline constexpr uint32_t FX_BLEND = 0x100000;
inline constexpr uint32_t FX_COLOR = 0x200000;

// ---- theme names ------------------------------------------------------------------------------

enum TPHXThemedControl : int32_t {
  // Values index kControlNames by position, so the order must match that table.
  tcWindow,
  tcPanel,
  tcButton,
  tcCheckBox,
  tcRadioButton,
  tcEdit,
  tcSlider,
  tcScrollbar,
  tcListBox
};

enum TPHXThemeElement : int32_t {
  // Values index kElementNames by position, so the order must match that table.
  teWindowNormal,
  teWindowHover,
  teWindowDisabled,
  tePanelNormal,
  tePanelDisabled,
  teButtonNormal,
  teButtonHover,
  teButtonDisabled,
  teButtonPressed,
  teCheckBoxNormal,
  teCheckBoxHover,
  teCheckBoxChecked,
  teCheckBoxDisabled,
  teRadioButtonNormal,
  teRadioButtonHover,
  teRadioButtonChecked,
  teRadioButtonDisabled,
  teEditNormal,
  teEditHover,
  teEditDisabled,
  teEditCursor,
  teEditSelection,
  // No TPHXThemedControl value has the prefix "TPHXSpinner", so DefaultElements given a control
  // value never lists this one.
  teSpinnerSpoke,
  teSliderTrackNormal,
  teSliderTrackDisabled,
  teSliderThumbNormal,
  teSliderThumbDisabled,
  teScrollbarTrackNormal,
  teScrollbarTrackDisabled,
  teScrollbarThumbNormal,
  teScrollbarThumbDisabled,
  teScrollbarThumbHover,
  teScrollbarButtonIncNormal,
  teScrollbarButtonIncHover,
  teScrollbarButtonIncDisabled,
  teScrollbarButtonIncPressed,
  teScrollbarButtonDecNormal,
  teScrollbarButtonDecHover,
  teScrollbarButtonDecDisabled,
  teScrollbarButtonDecPressed,
  teListBoxNormal,
  teListBoxDisabled,
  teListBoxItemNormal,
  teListBoxItemSelected
};

class TPHXSkin;

class TPHXSkinElement {
 public:
  explicit TPHXSkinElement(TPHXSkin* AOwner) : FOwner(AOwner) {}
  virtual ~TPHXSkinElement() = default;

  TPHXSkin* GetOwner() const { return FOwner; }
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  TColor4f GetColor() const { return FColor; }
  void SetColor(const TColor4f& Value) { FColor = Value; }
  TRecti GetBounds() const { return FBounds; }
  void SetBounds(const TRecti& Value) { FBounds = Value; }
  TRecti GetFixedMargins() const { return FFixedMargins; }
  void SetFixedMargins(const TRecti& Value) { FFixedMargins = Value; }
  TRecti GetOuterMargins() const { return FOuterMargins; }
  void SetOuterMargins(const TRecti& Value) { FOuterMargins = Value; }
  TRecti GetContentMargins() const { return FContentMargins; }
  void SetContentMargins(const TRecti& Value) { FContentMargins = Value; }
  TColor4f GetContentColor() const { return FContentColor; }
  void SetContentColor(const TColor4f& Value) { FContentColor = Value; }
  // Measured in texture pixels, taken from the bounds.
  int32_t GetWidth() const { return FBounds.Right - FBounds.Left; }
  int32_t GetHeight() const { return FBounds.Bottom - FBounds.Top; }
  TVector2f GetSize() const { return {static_cast<float>(GetWidth()), static_cast<float>(GetHeight())}; }
  TRectf GetTextureCoords() const;
  TRectf GetClientRect(const TRectf& Rect) const;

  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

  // Precomputes the quads of the nine-slice form for the texture.
  void Initialize(zgl::zglPTexture Texture);
  // The whole rectangle stretched over Size at Position (Dest is not used).
  void Render(TPHXVertexList* Dest, const TVector3f& Position, const TVector2f& Size, float Alpha,
              uint32_t AColor) const;
  // Appends the nine-slice (or single) quads, centred on the origin and transformed.
  void Render(TPHXVertexList& Dest, const TMatrix4f& Transform, float Alpha, const TVector2f& Size) const;

  // Set by Initialize to 0 (empty bounds), 1 (single quad) or 9 (nine-slice); the vertex-list
  // Render draws only for 1 or 9.
  int32_t PrimitiveCount = 0;
  // Pair k holds Uk and Vk.
  TVector2f PrimitiveCoords[4]{};

 private:
  // Not owned; it is the skin whose texture scales the texture coordinates.
  TPHXSkin* FOwner;
  std::string FName = "Unnamned";
  TColor4f FColor = clrWhite;
  // Texture pixels, with edges Left, Right, Top and Bottom.
  TRecti FBounds{0, 0, 0, 0};
  // Inset from the bounds to set the inner slice lines, and used by GetClientRect.
  TRecti FFixedMargins{0, 0, 0, 0};
  // Extends the slices past the bounds, on the texture and on the quads alike.
  TRecti FOuterMargins{0, 0, 0, 0};
  // Only loaded, saved and accessed here; the drawing does not read it.
  TRecti FContentMargins{0, 0, 0, 0};
  TColor4f FContentColor = clrWhite;
};

class TPHXSkinElementList {
 public:
  explicit TPHXSkinElementList(TPHXSkin* AOwner) : FOwner(AOwner) {}
  virtual ~TPHXSkinElementList() = default;

  TPHXSkin* GetOwner() const { return FOwner; }
  int32_t GetCount() const { return static_cast<int32_t>(FList.size()); }
  // An index outside 0..Count-1 fails the assertion "List index out of bounds".
  TPHXSkinElement* GetItem(int32_t Index) const;
  TPHXSkinElement* operator[](int32_t Index) const { return GetItem(Index); }

  TPHXSkinElement* Add();
  TPHXSkinElement* Add(std::unique_ptr<TPHXSkinElement> Element);
  TPHXSkinElement* Add(const std::string& Name, int32_t X, int32_t Y, int32_t Width, int32_t Height);
  void Delete(int32_t Index);
  int32_t IndexOf(const TPHXSkinElement* Element) const;
  void Clear() { FList.clear(); }
  // Names compare without regard to case.
  TPHXSkinElement* Find(const std::string& Name) const;
  bool Find(const std::string& Name, TPHXSkinElement*& Element) const;
  TPHXSkinElement* Find(TPHXThemeElement Element) const;

 private:
  TPHXSkin* FOwner;
  // Elements sit behind unique_ptr, so their addresses stay fixed as the vector grows.
  std::vector<std::unique_ptr<TPHXSkinElement>> FList;
};

class TPHXSkin {
 public:
  explicit TPHXSkin(zgl::zglPTexture ATexture = nullptr);
  explicit TPHXSkin(void* ADevice);
  virtual ~TPHXSkin() = default;
  // Copying is deleted because the elements hold pointers back to this skin.
  TPHXSkin(const TPHXSkin&) = delete;
  TPHXSkin& operator=(const TPHXSkin&) = delete;

  void* GetDevice() const { return FDevice; }
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& GetVersion() const { return FVersion; }
  const std::string& GetAuthor() const { return FAuthor; }
  int32_t GetWidth() const { return FWidth; }
  // After a load, width and height equal the texture's size, or 0 without one.
  int32_t GetHeight() const { return FHeight; }
  void SetWidth(int32_t Value) { FWidth = Value; }
  void SetHeight(int32_t Value) { FHeight = Value; }
  TPHXSkinElementList& GetElements() { return *FElements; }
  const TPHXSkinElementList& GetElements() const { return *FElements; }
  zgl::zglPTexture GetTexture() const { return FTexture; }
  // Only stores the pointer; Initialize must run before the element coordinates match the new
  // texture.
  void SetTexture(zgl::zglPTexture Value) { FTexture = Value; }

  void LoadFromFile(const std::string& FileName);
  void LoadFromStream(TStream& Stream);
  void SaveToFile(const std::string& FileName);
  void SaveToStream(TStream& Stream);
  void Initialize();
  TPHXSkinElement* FindState(const std::string& Name) const;
  TPHXSkinElement* FindState(const std::string& Name, TPHXSkinElement* Default) const;
  int32_t ElementAt(int32_t X, int32_t Y) const;

  // LoadFromStream derives the ".png" path from it; LoadFromFile sets it.
  std::string FileName;

 private:
  void LoadTextureFromStream(TStream& Stream);

  void* FDevice = nullptr;
  std::string FName = "Skin";
  std::string FVersion;
  std::string FAuthor;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  // Created in the constructors and never reset in the shown code.
  std::unique_ptr<TPHXSkinElementList> FElements;
  zgl::zglPTexture FTexture = nullptr;
};

class TPHXSkinFactory {
 public:
  static std::string GetControlName(int32_t Value);
  static std::string GetElementName(int32_t Value);
  static void DefaultControls(std::vector<std::string>& List);
  static void DefaultElements(std::vector<std::string>& List, const std::string& Control);
  static void DefaultElements(std::vector<std::string>& List, TPHXThemedControl Control);
};

// The text before the first "."; empty when there is none.
std::string ExtractControlName(const std::string& ElementName);

}  // namespace phxSkin
