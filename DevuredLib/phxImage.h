#pragma once
// Images: one engine texture with named patterns (sub-rectangles with a pivot) and named tags
// (points on patterns); the "PHXIMG" image file with its embedded "PHXTEX" texture block, XML
// texture atlases and plain image files; the game-wide image list; frame animations ("PHXANI")
// and the animation set. Names are found by a hash of their ASCII-lower-cased UTF-8 form.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGraphics.h"
#include "DevuredLib/phxMath.h"
#include "DevuredLib/phxTypes.h"
#include "engine/zgl_types.h"

namespace zgl {
struct zglTTexture;
}
namespace phxDevice {
class TPHXDevice;
}

namespace phxImage {

using namespace phxTypes;
using namespace phxClasses;
using namespace phxGraphics;

inline constexpr int32_t PHXIMAGE_VERSION = 6;
inline constexpr int32_t PHXTEXTURE_VERSION = 1;
inline constexpr int32_t PHXIMAGE_INVALID_PATTERN = -1;
inline constexpr int32_t PHXANIMATION_VERSION = 1;
inline constexpr size_t PHXPATTERN_NAME_LENGTH = 128;
inline constexpr size_t PHXTAG_NAME_LENGTH = 32;
inline constexpr size_t PHXFRAME_NAME_LENGTH = 128;

// The hash every name lookup of images, patterns and atlases compares: u_Hash of the name with
// the ASCII letters lower-cased. The empty name hashes to 0.
uint32_t NameHash(const std::string& Name);

struct TPHXPattern {
  int32_t Index = 0;  // filled in by TPHXPatternList::Find only
  std::string Name;   // at most 128 characters
  uint32_t Hash = 0;
  int32_t X = 0, Y = 0;
  int32_t Width = 0, Height = 0;
  TVector2i Pivot{0, 0};
  bool Flip = false;
  bool Mirror = false;
};

using TPHXPatternCompare = std::function<int(const TPHXPattern& A, const TPHXPattern& B)>;

// Quicksort of records L..R with the middle record as pivot.
void QuickSortPatterns(TPHXPattern* SortList, int32_t L, int32_t R, const TPHXPatternCompare& Compare);

// The patterns of an image. Records are copied in and out. Lookups by name go through a
// one-entry cache of the last pattern found; the cache answers only for the list it was filled
// from (lists are told apart by a serial number never reused) and is emptied whenever that list
// changes.
class TPHXPatternList : protected TPHXGrowableArray<TPHXPattern> {
 public:
  TPHXPatternList();
  ~TPHXPatternList() override;

  using TPHXGrowableArray<TPHXPattern>::GetCount;
  using TPHXGrowableArray<TPHXPattern>::GetCapacity;
  const TPHXPattern* List() const { return FList.get(); }
  const TPHXPattern& operator[](int32_t Index) const { return FList[Index]; }
  // Raising the count raises the capacity to it when needed.
  void SetCount(int32_t Value);
  void SetCapacity(int32_t Value);

  void Add(const TPHXPattern& Pattern);
  // The name is cut to 128 characters; the hash is that of the full name passed.
  void Add(const std::string& Name, int32_t X, int32_t Y, int32_t Width, int32_t Height);
  void Add(const std::string& Name, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t PivotX,
           int32_t PivotY);
  // Out of range does nothing.
  void Delete(int32_t Index);
  void Clear();
  void Assign(const TPHXPatternList& Patterns);
  // Replaces record Index (in range).
  void SetItem(int32_t Index, const TPHXPattern& Pattern);

  // By hash, without the cache; -1 when none.
  int32_t IndexOf(const std::string& Name) const;
  // By hash through the cache; Pattern gets the record with its Index; false leaves it as it was.
  bool Find(const std::string& Name, TPHXPattern& Pattern) const;
  // As Find without setting Index; a zeroed record when nothing matches.
  TPHXPattern ByName(const std::string& Name) const;
  // The first pattern whose rectangle holds the point; -1 when none.
  int32_t PatternAt(int32_t X, int32_t Y) const;
  // Relative to the pivot; Index must be in range.
  TRectf GetBoundingBox(int32_t Index) const;
  // A copy; pattern 0 for an index out of range, a zeroed pattern when the list is empty.
  TPHXPattern GetItem(int32_t Index) const;
  void Sort(const TPHXPatternCompare& Compare);

  // The count, then 155-byte records.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;
  // Replaces the list by the SubTexture lines of an XML atlas.
  void LoadFromXml(const std::string& AFileName);

  uint64_t Serial() const { return FSerial; }

 private:
  bool Lookup(const std::string& Name, TPHXPattern& Pattern, bool SetIndex) const;
  // Empties the last-found cache when it was filled from this list.
  void Changed() const;

  uint64_t FSerial;
};

// The value of attribute AName in one atlas line; empty when the line lacks it.
std::string ReadText(const std::string& AName, const std::string& AText);

inline constexpr uint16_t PHXTAG_FLAG_1 = 1;
inline constexpr uint16_t PHXTAG_FLAG_16 = 32768;
inline constexpr uint16_t PHXTAG_FLAG_ALL = 65535;

struct TPHXTag {
  std::string Name;  // at most 32 characters
  int32_t Pattern = PHXIMAGE_INVALID_PATTERN;
  int32_t X = 0, Y = 0;
  float Rotation = 0;
  uint16_t Flags = 0;
};

// A tag without flags; a name above 32 characters raises "Maximum tag name is 32 characters.".
TPHXTag Tag(const std::string& Name, int32_t X, int32_t Y, int32_t Pattern, float Rotation);

class TPHXImage;

class TPHXTagList : public TPHXGrowableArray<TPHXTag> {
 public:
  explicit TPHXTagList(TPHXImage* Image) : FImage(Image) {}
  TPHXImage* GetImage() const { return FImage; }
  void Clear() { FreeAll(); }
  void Add(const TPHXTag& Tag);
  void Add(const std::string& Name, int32_t X, int32_t Y);
  void Add(const std::string& Name, int32_t X, int32_t Y, int32_t Pattern);
  void Delete(int32_t Index);
  // Ignoring ASCII case; -1 when none.
  int32_t IndexOf(const std::string& Name) const;
  // The first such tag; otherwise an empty tag with Pattern 0 and Rotation -1.
  TPHXTag Find(const std::string& Name) const;
  bool Find(const std::string& Name, TPHXTag& Tag) const;
  // Up to Count indices of the tags on PatternIndex, in list order; how many were written.
  int32_t FindByPattern(int32_t PatternIndex, int32_t* Indicies, int32_t Count) const;
  TVector2i TagToImage(const TPHXTag& Tag, const TVector2i& Position) const;
  int32_t TagAtPosition(int32_t X, int32_t Y, int32_t Tolerance) const;
  void TagTransform(int32_t Index, TMatrix4f& Matrix) const;

  // The count, then 51-byte records.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

 private:
  TPHXImage* FImage;
};

// The image module's texture settings (the device module has a namesake with the same stream).
class TPHXTextureSettings : public TPHXTextureSettingsBase {};

// Engine flags and modes the drawing uses.
inline constexpr uint32_t FX2D_FLIPX = 0x1, FX2D_FLIPY = 0x2, FX2D_VCA = 0x4, FX2D_SCALE = 0x10;
inline constexpr uint32_t FX_BLEND = 0x100000, FX_COLOR = 0x200000;
inline constexpr uint8_t FX_BLEND_NORMAL = 0, FX_BLEND_ADD = 1, FX_COLOR_MIX = 0, FX_COLOR_SET = 1;

enum TDrawEffect : uint8_t { dfNormal = 0, dfADD = 1, dfWhite = 2 };

zgl::zglTRect getzglTRect(float X, float Y, float X2, float Y2);

// The offset of a wave at a point along it (in 0..1) and a time.
using TWaveFunction = float (*)(float Position, float Time);

class TPHXImage {
 public:
  // The device is kept and never used.
  explicit TPHXImage(phxDevice::TPHXDevice* ADevice = nullptr);
  // An image over an existing texture, named "Image", size 0; the texture becomes the image's.
  explicit TPHXImage(zgl::zglTTexture* ATexture);
  virtual ~TPHXImage();
  TPHXImage(const TPHXImage&) = delete;
  TPHXImage& operator=(const TPHXImage&) = delete;

  const std::string& GetName() const { return FName; }
  // Stores the name lower-cased (ASCII) and its hash.
  void SetName(const std::string& Value);
  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }
  void SetWidth(int32_t Value) { FWidth = Value; }
  void SetHeight(int32_t Value) { FHeight = Value; }
  TPHXPatternList& GetPatterns() { return *FPatterns; }
  const TPHXPatternList& GetPatterns() const { return *FPatterns; }
  TPHXTagList& GetTags() { return *FTags; }
  zgl::zglTTexture* GetTexture() const { return FTexture; }
  const std::string& GetFileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  std::string GetCompressor() const { return ""; }
  void SetCompressor(const std::string&) {}
  uint32_t GetHashValue() const { return FHashValue; }
  const TPHXPattern& GetPattern() const { return FPattern; }
  bool GetBatching() const { return FBatching; }
  phxDevice::TPHXDevice* GetDevice() const { return FDevice; }

  // Takes the texture and its size.
  void SetTexture(zgl::zglTTexture* Value);
  void UpdateSize();

  // The loader every caller uses: ".phximg" files, pictures with an XML atlas beside them, and
  // plain pictures (one pattern over the whole picture).
  void LoadImage(const std::string& AFileName);
  // A ".phximg" name reads Stream; any other loads the picture file and adds no pattern.
  void LoadImage(const std::string& FileName, TStream& Stream);
  void LoadSparrowFromFile(const std::string& FileName);
  void LoadFromFile(const std::string& FileName);
  // The texture block: everything after its header is one PNG picture.
  void LoadTextureFromStream(TStream& Stream);
  zgl::zglTRect ImageRect() const;
  // Pattern GetItem(APatternIndex); a single pattern of width 0 first takes the texture's size.
  zgl::zglTRect PatternRect(int32_t APatternIndex);
  // Rect is left as it was when the name is not found.
  void PatternRect(const std::string& APatternName, zgl::zglTRect& Rect);
  // The index of the piece a window or the game draws by name (-1 when none). A picture whose atlas
  // was missing is taken whole, as one piece named after its file: the first piece asked of it by
  // another name logs that the atlas cannot be opened, once for the picture.
  int32_t PieceIndex(const std::string& Name);

  // One pattern (the whole texture without patterns; pattern 0 for an index out of range).
  // DoCenter false takes (X, Y) as the centre, true as the top-left corner.
  void Draw(float X, float Y, int32_t PatternIndex, float AScale, float Angle, int32_t Alpha, uint32_t Color,
            bool DoCenter, TDrawEffect DrawEffect, uint32_t FX, float AScaleX, float AScaleY);
  // By name, the other way round: DoCenter true takes (X, Y) as the centre.
  void Draw(float X, float Y, const std::string& PatternName, float AScale, float Angle, int32_t Alpha,
            uint32_t Color, bool DoCenter, TDrawEffect DrawEffect);
  void DrawEx(const TVector3f& Position, const TVector2f& Scale, float Rotation, const TColor4f& Color,
              int32_t PatternIndex);
  // Scaled into Rect; KeepAspect takes the larger scale for both axes.
  void StrechDraw(const TRectf& Rect, const TColor4f& Color, bool KeepAspect, int32_t PatternIndex,
                  float Angle, bool DoCenter);
  void DrawArea(int32_t X, int32_t Y, const TRecti& Area, int32_t PatternIndex, uint32_t Color,
                uint8_t Alpha);
  void DrawArea(int32_t X, int32_t Y, const TRecti& Area, int32_t PatternIndex, const TColor4f& Color1,
                const TColor4f& Color2, const TColor4f& Color3, const TColor4f& Color4, uint32_t FX);
  // Draws nothing; an index outside the patterns fails an assertion.
  void TileDraw(float X, float Y, int32_t NumX, int32_t NumY, int32_t PatternIndex);

  // The forms below are part of the image's drawing interface but draw nothing: the system draws
  // through the forms above only. The wave forms still refuse a missing wave function.
  void DrawEx(const TVector3f& Position, const TVector2f& Scale, float Rotation, const TColor4f& Color);
  void DrawRotate(float X, float Y, float Angle);
  void DrawRotate(float X, float Y, float Angle, int32_t PatternIndex);
  void DrawRotate(float X, float Y, float Angle, int32_t PatternIndex, const TColor4f& Color);
  void DrawTransform(const TMatrix4f& Transform);
  void DrawTransform(const TMatrix4f& Transform, const TColor4f& Color);
  void DrawTransform(const TMatrix4f& Transform, int32_t PatternIndex);
  void DrawTransform(const TMatrix4f& Transform, int32_t PatternIndex, const TColor4f& Color);
  void DrawTransform(const TMatrix4f& Transform, int32_t PatternIndex, const TVector2f& Scale);
  void DrawTransform(const TMatrix4f& Transform, int32_t PatternIndex, const TColor4f& Color,
                     const TVector2f& Scale);
  void StrechDraw(float X, float Y, float W, float H);
  void StrechDraw(float X, float Y, float W, float H, int32_t PatternIndex);
  void StrechDraw(const TRectf& Rect, const TColor4f& Color, bool KeepAspect);
  void TileDraw(float X, float Y, int32_t NumX, int32_t NumY);
  void DrawAlpha(float X, float Y, float Alpha);
  void DrawAlpha(float X, float Y, int32_t PatternIndex, float Alpha);
  void DrawBuffer(const TPHXVertexList& Buffer);
  void DrawBuffer(const TPHXVertexList& Buffer, const TColor4f& Color);
  void DrawBuffer(const TPHXVertexList& Buffer, int32_t PatternIndex);
  void DrawBuffer(const TPHXVertexList& Buffer, int32_t PatternIndex, const TColor4f& Color);
  void DrawBuffer(const TPHXVertexList& Buffer, const TMatrix4f& Transform);
  void DrawBuffer(const TPHXVertexList& Buffer, int32_t PatternIndex, const TMatrix4f& Transform);
  // A missing wave function fails an assertion.
  void DrawWaveHorz(const TRecti& Rect, TWaveFunction WaveFunct, float Time, int32_t Detail);
  void DrawWaveHorz(const TRecti& Rect, TWaveFunction WaveFunct, float Time, int32_t Detail,
                    int32_t PatternIndex);
  void DrawWaveVert(const TRecti& Rect, TWaveFunction WaveFunct, float Time, int32_t Detail);
  void Flush() {}
  void FlushVerticies() {}

  // The "PHXIMG" format. Saving writes no texture block.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void SaveToFile(const std::string& FileName) const;

  // Patterns of PatternWidth x PatternHeight over the image, row by row, named "Pattern %d".
  void GenerateRectangularPatterns(int32_t PatternWidth, int32_t PatternHeight, bool CenterPivots);
  // One pattern over the whole image, named as the image.
  void GenerateSinglePattern(bool CenterPivot);
  // Index must be in range ("List index out of bounds").
  void ChangePivot(int32_t PatternIndex, const TVector2i& Pivot);
  // Called at the end of every load and pattern generation; nothing to do.
  void Initialize() {}
  void Batch(bool ABatching) { FBatching = ABatching; }

 protected:
  // The header, patterns and tags of a "PHXIMG" stream; the texture block is left unread.
  void LoadHeaderFromStream(TStream& Stream);

  phxDevice::TPHXDevice* FDevice = nullptr;
  std::string FName;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  std::unique_ptr<TPHXPatternList> FPatterns;
  std::unique_ptr<TPHXTagList> FTags;
  TPHXPattern FPattern;
  zgl::zglTTexture* FTexture = nullptr;
  uint32_t FHashValue = 0;
  bool FBatching = false;
  std::string FFileName;
  bool FExternalTexture = false;
  // The atlas file a plain picture was loaded without; empty once its absence is told.
  std::string FMissingAtlas;
};

// ---- the image list -------------------------------------------------------------------------

// The game-wide images; the list owns them.
class TPHXImageList : public TPHXList {
 public:
  explicit TPHXImageList(phxDevice::TPHXDevice* ADevice = nullptr) : FDevice(ADevice) {}
  ~TPHXImageList() override;

  phxDevice::TPHXDevice* GetDevice() const { return FDevice; }
  int32_t GetCount() const override { return static_cast<int32_t>(FItems.size()); }
  const std::vector<std::unique_ptr<TPHXImage>>& GetList() const { return FItems; }
  // "List index out of bounds" outside 0..Count-1.
  TPHXImage* GetItem(int32_t Index) const;
  std::string GetCompressor() const { return ""; }
  void SetCompressor(const std::string&) {}

  virtual TPHXImage* Add();
  TPHXImage* Add(const std::string& Name);
  // The list owns the image from now on.
  TPHXImage* Add(std::unique_ptr<TPHXImage> Image);
  // Ignoring ASCII case; -1 when none.
  int32_t IndexOf(const std::string& Name) const;
  // By the hash of the name lower-cased; nullptr when none.
  TPHXImage* Find(const std::string& Name) const;
  // By the hash of the name as passed (images are named in lower case).
  bool Find(const std::string& Name, TPHXImage*& Image) const;
  // The pattern's index in the image of that name; -1 without the image.
  int32_t FindPattern(const std::string& Image, const std::string& Pattern) const;
  void Delete(int32_t Index);
  void Remove(TPHXImage* Image);
  void Clear();
  bool TemTexture(const zgl::zglTTexture* ATexture) const;

  // Images one after another, each as its "PHXIMG" header, patterns and tags.
  void LoadList(TStream& Stream, int32_t Count) override;
  void SaveList(TStream& Stream, int32_t Count) override;

  // A new image loaded from the file (named after it); it stays in the list if loading raises.
  TPHXImage* LoadImage(const std::string& FileName);
  TPHXImage* LoadImage(const std::string& FileName, const std::string& Name);
  TPHXImage* LoadImage(const std::string& FileName, TStream& Stream);
  void AdjustImageSizeAfterThreadLoading();

 private:
  std::vector<std::unique_ptr<TPHXImage>> FItems;
  phxDevice::TPHXDevice* FDevice;
};

// ---- frame animations -----------------------------------------------------------------------

struct TPHXAnimationState {
  bool Active = false;
  float Time = 0;     // seconds in the current frame
  int32_t Index = 0;  // current frame
  int32_t Pattern = 0;
};

struct TPHXAnimationFrame {
  std::string Name;  // at most 128 characters
  float Time = 0;    // seconds the frame shows
  int32_t Pattern = 0;
};

class TPHXAnimation;

class TPHXAnimationFrameList : public TPHXGrowableArray<TPHXAnimationFrame> {
 public:
  explicit TPHXAnimationFrameList(TPHXAnimation* AOwner) : FOwner(AOwner) {}
  TPHXAnimation* GetOwner() const { return FOwner; }
  void Clear() { FreeAll(); }
  void Assign(const TPHXAnimationFrameList& List);
  void Add(const TPHXAnimationFrame& Frame);
  void Add(const std::string& Name, float Time, int32_t Pattern);
  // The pattern's index in the owner's image; a name the image lacks fails an assertion.
  // Nothing is added without an owner or an image.
  void Add(const std::string& Name, float Time, const std::string& Pattern);
  void Delete(int32_t Index);
  // Index must be in range.
  TPHXAnimationFrame GetItem(int32_t Index) const;
  void SetTime(int32_t Index, float Time) { FList[Index].Time = Time; }

  // The count, then 137-byte records.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

 private:
  TPHXAnimation* FOwner;
};

class TPHXAnimation {
 public:
  TPHXAnimation();
  virtual ~TPHXAnimation() = default;
  TPHXAnimation(const TPHXAnimation&) = delete;
  TPHXAnimation& operator=(const TPHXAnimation&) = delete;

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  bool GetLooped() const { return FLooped; }
  void SetLooped(bool Value) { FLooped = Value; }
  int32_t GetFramerate() const { return FFrameRate; }
  // Every frame's time becomes 1 / Framerate (3.4e38 for 0); the stored rate stays.
  void SetFramerate(int32_t Framerate);
  void SetFrameRateField(int32_t Value) { FFrameRate = Value; }
  float GetDuration() const;
  TPHXImage* GetImage() const { return FImage; }
  void SetImage(TPHXImage* Value);
  const std::string& GetImageName() const { return FImageName; }
  void SetImageName(const std::string& Value) { FImageName = Value; }
  TPHXAnimationFrameList& GetFrames() { return *FFrames; }
  const TPHXAnimationFrameList& GetFrames() const { return *FFrames; }

  void Reset(TPHXAnimationState& State) const;
  // The current frame's pattern centred on (X, Y), at scale 1.
  void Draw(const TPHXAnimationState& State, TPHXImage* Image, float X, float Y) const;
  // The current frame's pattern through the image's transform drawing (which draws nothing).
  void Draw(const TPHXAnimationState& State, TPHXImage* Image, const TMatrix4f& Transform) const;
  // Does nothing.
  void Draw(float X, float Y, const std::string& PatternName, float AScale, float Angle, int32_t Alpha,
            uint32_t FX) const;
  // At most one frame per update; time beyond a frame's end is dropped.
  void Update(TPHXAnimationState& State, float FrameTime) const;

  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

 private:
  std::string FName = "Animation";
  TPHXImage* FImage = nullptr;
  std::string FImageName;
  bool FLooped = false;
  int32_t FFrameRate = 24;
  std::unique_ptr<TPHXAnimationFrameList> FFrames;
};

class TPHXAnimationSet {
 public:
  TPHXAnimationSet() = default;
  virtual ~TPHXAnimationSet() { Clear(); }

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  TPHXAnimation* GetAnimation() const { return FAnimation; }
  TPHXAnimationState& GetState() { return FState; }
  int32_t GetCount() const { return static_cast<int32_t>(FList.size()); }
  const std::vector<std::unique_ptr<TPHXAnimation>>& GetList() const { return FList; }
  TPHXAnimation* GetAnimations(int32_t Index) const { return FList[Index].get(); }

  void Clear();
  // Each activates the animation when it is the only one.
  TPHXAnimation* Add(const std::string& Name);
  TPHXAnimation* Add(std::unique_ptr<TPHXAnimation> Animation);
  TPHXAnimation* LoadAnimation(const std::string& FileName);
  int32_t IndexOf(const std::string& Name) const;
  TPHXAnimation* Find(const std::string& Name) const;
  bool Find(const std::string& Name, TPHXAnimation*& Animation) const;
  void Activate(TPHXAnimation* Animation);
  void Activate(const std::string& Name);
  void Reset();
  void Start() { FState.Active = true; }
  void Stop() { FState.Active = false; }
  void Update(float FrameTime);
  void Draw(TPHXImage* Image, float X, float Y);
  void Draw(TPHXImage* Image, const TMatrix4f& Transform);

 private:
  TPHXAnimation* Added(std::unique_ptr<TPHXAnimation> Animation);

  std::string FName;
  std::vector<std::unique_ptr<TPHXAnimation>> FList;
  TPHXAnimation* FAnimation = nullptr;
  TPHXAnimationState FState;
};

// The module's drawing functions.
void DrawCompleto(TPHXImage* AImage, int32_t APatternIndex, float X, float Y, const TColor4f& Color,
                  float Angle, float Scale, bool DoCenter, TDrawEffect DrawEffect);
void DrawCompleto(TPHXImage* AImage, const std::string& APattern, float X, float Y, const TColor4f& Color,
                  float Angle, float Scale, bool DoCenter, TDrawEffect DrawEffect);
void TextureStretch(TPHXImage* AImage, int32_t APatternIndex, int32_t Left, int32_t Top, int32_t Width,
                    int32_t Height, float Angle, float Alpha);
void TextureStretchCut(TPHXImage* AImage, int32_t APatternIndex, int32_t Left, int32_t Top, int32_t Width,
                       int32_t Height, int32_t CutWidth, float Angle, float Alpha);

}  // namespace phxImage
