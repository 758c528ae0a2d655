#pragma once
// The sprite tree: a small retained scene of image sprites. Every sprite owns its children, keeps
// them in creation order and, for drawing, in a second list sorted by Z; moves itself and its
// children once per frame; draws in four passes, each with its own hook; and dies in two steps
// (declared dead now, freed by its engine later). The root of a tree is a TSpriteEngine.
//
// Game classes derive from TSprite and override the hooks. A pass survives hooks that free a
// sibling or change a sibling's Z: each pass walks a copy of the list it started with and skips
// the sprites that have left the list meanwhile.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxTypes.h"

namespace phxFont {
class TPHXFontList;
}

namespace AsphyreSprite {

using namespace phxTypes;
using phxImage::TPHXImage;
using phxImage::TPHXImageList;
using phxImage::TPHXPattern;

enum TCollideMode { cmCircle = 0, cmRect = 1, cmQuadrangle = 2, cmPolygon = 3 };
enum TRotationType { rotX = 0, rotY = 1, rotZ = 2 };

class TSpriteEngine;

class TSprite {
 public:
  // Joins AParent's children (when given) and takes its place in AParent's draw list.
  explicit TSprite(TSprite* AParent);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // The four passes; each runs its own hook over the whole visible tree.
  virtual void Draw();
  virtual void DrawFrente();
  virtual void DrawCamera();
  virtual void DrawCameraFrente();
  virtual void SetVisible(bool Value) { FVisible = Value; }
  // Draws the current pattern centred at the position when FDrawAutomatico is set.
  virtual void doDraw();
  virtual void doDrawFrente() {}
  virtual void doDrawCamera() {}
  virtual void doDrawCameraFrente() {}
  virtual void doMove(float MoveCount) {}
  virtual void DoCollision(TSprite* Other) {}
  virtual void SetName(const std::string& Value) { FName = Value; }
  // Takes the image of that name from the engine's image list (none when absent).
  virtual void SetImageName(const std::string& Value);
  // Also takes the pattern's name.
  virtual void SetPatternIndex(int32_t Value);
  virtual void SetX(float Value) { FX = Value; }
  virtual void SetY(float Value) { FY = Value; }
  virtual void SetZ(int32_t Value);
  virtual void Assign(const TSprite& Value);
  virtual void Collision(TSprite* Other);
  virtual void Collision();
  virtual void Dead();

  void Move(float MoveCount);
  // Frees every child, last first.
  void Clear();
  int32_t GetCount() const { return FList ? static_cast<int32_t>(FList->size()) : 0; }
  TSprite* GetItem(int32_t Index) const;
  // Children in draw order (ascending Z); empty without children.
  std::vector<TSprite*> DrawOrder() const { return FDrawList ? *FDrawList : std::vector<TSprite*>(); }

  // Chooses the image's pattern of that name (-1 when absent).
  void SetPatternName(const std::string& Value);
  // The current pattern; an empty one without an image or a valid index.
  TPHXPattern GetPattern() const;
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  int32_t GetImageWidth() const { return 0; }
  int32_t GetImageHeight() const { return 0; }
  int32_t GetPatternCount() const { return 0; }
  // Z is stored without re-sorting the draw list.
  void SetPos(float X, float Y);
  void SetPos(float X, float Y, int32_t Z);

  TSpriteEngine* GetEngine() const { return FEngine; }
  TSprite* GetParent() const { return FParent; }
  const std::string& GetName() const { return FName; }
  bool GetVisible() const { return FVisible; }
  float GetX() const { return FX; }
  float GetY() const { return FY; }
  int32_t GetZ() const { return FZ; }
  float GetWorldX() const { return FWorldX; }
  float GetWorldY() const { return FWorldY; }
  void SetWorldX(float Value) { FWorldX = Value; }
  void SetWorldY(float Value) { FWorldY = Value; }
  bool GetDoCollision() const { return FDoCollision; }
  void SetDoCollision(bool Value) { FDoCollision = Value; }
  bool GetCollisioned() const { return FCollisioned; }
  void SetCollisioned(bool Value) { FCollisioned = Value; }
  const std::string& GetImageName() const { return FImageName; }
  int32_t GetPatternIndex() const { return FPatternIndex; }
  const std::string& GetPatternName() const { return FPatternName; }
  int32_t GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value) { FImageIndex = Value; }
  bool GetMoved() const { return FMoved; }
  void SetMoved(bool Value) { FMoved = Value; }
  TVector2i GetCollidePos() const { return FCollidePos; }
  void SetCollidePos(const TVector2i& Value) { FCollidePos = Value; }
  int32_t GetCollideRadius() const { return FCollideRadius; }
  void SetCollideRadius(int32_t Value) { FCollideRadius = Value; }
  TRecti GetCollideRect() const { return FCollideRect; }
  void SetCollideRect(const TRecti& Value) { FCollideRect = Value; }
  int32_t GetTag() const { return FTag; }
  void SetTag(int32_t Value) { FTag = Value; }
  TCollideMode GetCollideMode() const { return FCollideMode; }
  void SetCollideMode(TCollideMode Value) { FCollideMode = Value; }
  bool GetZSet() const { return FZSet; }
  TPHXImage* GetImage() const { return FImage; }
  void SetImage(TPHXImage* Value) { FImage = Value; }
  bool GetMorreAutomatico() const { return FMorreAutomatico; }
  void SetMorreAutomatico(bool Value) { FMorreAutomatico = Value; }
  bool GetMorto() const { return FMorto; }
  void SetMorto(bool Value) { FMorto = Value; }
  TColor4f GetColor() const { return FColor; }
  void SetColor(const TColor4f& Value) { FColor = Value; }
  float GetScale() const { return FScale; }
  void SetScale(float Value) { FScale = Value; }
  TRotationType GetRotationType() const { return FRotationType; }
  void SetRotationType(TRotationType Value) { FRotationType = Value; }
  bool GetDrawAutomatico() const { return FDrawAutomatico; }
  void SetDrawAutomatico(bool Value) { FDrawAutomatico = Value; }
  bool GetImortal() const { return FImortal; }
  void SetImortal(bool Value) { FImortal = Value; }
  bool GetDrawSempre() const { return FDrawSempre; }
  void SetDrawSempre(bool Value) { FDrawSempre = Value; }
  float GetAngle() const { return FAngle; }
  void SetAngle(float Value) { FAngle = Value; }
  int32_t GetSpriteIndex() const { return FSpriteIndex; }
  void SetSpriteIndex(int32_t Value) { FSpriteIndex = Value; }
  bool GetDeaded() const { return FDeaded; }

 protected:
  void Add(TSprite* Sprite);
  // Takes the child out of both lists; frees them when the last child leaves.
  void Remove(TSprite* Sprite);
  // Binary search by Z: the sprite goes before every sibling of equal Z.
  void AddDrawList(TSprite* Sprite);

  TSpriteEngine* FEngine = nullptr;
  TSprite* FParent = nullptr;
  std::unique_ptr<std::vector<TSprite*>> FList;
  std::unique_ptr<std::vector<TSprite*>> FDrawList;
  bool FDeaded = false;
  std::string FName;
  float FWorldX = 0;
  float FWorldY = 0;
  bool FVisible = true;
  bool FDoCollision = false;
  bool FCollisioned = false;
  std::string FImageName;
  int32_t FPatternIndex = -1;
  int32_t FImageIndex = 0;
  bool FMoved = true;
  TVector2i FCollidePos{0, 0};
  int32_t FCollideRadius = 0;
  TRecti FCollideRect{0, 0, 0, 0};
  int32_t FTag = 0;
  TCollideMode FCollideMode = cmCircle;
  bool FZSet = false;
  TPHXImage* FImage = nullptr;
  bool FMorreAutomatico = true;
  bool FMorto = false;
  TColor4f FColor = clrWhite;
  float FScale = 1;
  TRotationType FRotationType = rotZ;
  bool FDrawAutomatico = false;
  bool FImortal = false;
  bool FDrawSempre = false;
  float FAngle = 0;
  std::string FPatternName;
  int32_t FSpriteIndex = 0;
  float FX = 200;
  float FY = 200;
  int32_t FZ = 0;

 private:
  friend class TSpriteEngine;
  enum TPass { psDraw, psDrawFrente, psDrawCamera, psDrawCameraFrente };
  void RunPass(TPass Pass);
  void RunHook(TPass Pass);
  // A child as a pass found it: its address and its serial number. A sprite made later in a freed
  // sibling's memory has the same address but never the same serial.
  struct TListed {
    TSprite* Sprite;
    uint64_t Serial;
  };
  static std::vector<TListed> Snapshot(const std::vector<TSprite*>& List);
  // Whether the sprite the pass found is still in List (a hook may have freed or moved it).
  static bool StillListed(const std::vector<TSprite*>* List, size_t Hint, const TListed& Listed);
  // Numbers every sprite made, never reused while the program runs.
  const uint64_t FSerial;
};

class TSpriteEngine : public TSprite {
 public:
  explicit TSpriteEngine(TSprite* AParent = nullptr);
  ~TSpriteEngine() override;

  void Draw() override;
  void DrawFrente() override;
  void DrawCamera() override;
  void DrawCameraFrente() override;
  // Frees every sprite on the dead list, the last one each time.
  void Dead() override;
  virtual void SetGroupCount(int32_t Value);
  virtual std::vector<TSprite*>* GetGroup(int32_t Index);

  // Declares every direct child dead.
  void KillAll();
  void ClearGroup(int32_t GroupNumber) {}
  void CurrentToGroup(int32_t GroupNumber, bool Add) {}
  void SetFonts(phxFont::TPHXFontList* Value) { FFonts = Value; }
  phxFont::TPHXFontList* GetFonts() const { return FFonts; }
  TPHXImageList* GetImages() const { return FImages; }
  void SetImages(TPHXImageList* Value) { FImages = Value; }

  int32_t GetAllCount() const { return FAllCount; }
  int32_t GetDrawCount() const { return FDrawCount; }
  int32_t GetDeadCount() const { return static_cast<int32_t>(FDeadList.size()); }
  int32_t GetGroupCount() const { return FGroupCount; }
  int32_t GetVisibleWidth() const { return FVisibleWidth; }
  int32_t GetVisibleHeight() const { return FVisibleHeight; }
  void SetVisibleWidth(int32_t Value) { FVisibleWidth = Value; }
  void SetVisibleHeight(int32_t Value) { FVisibleHeight = Value; }
  bool GetDoMouseEvent() const { return FDoMouseEvent; }
  void SetDoMouseEvent(bool Value) { FDoMouseEvent = Value; }
  int32_t GetZCounter() const { return FZCounter; }
  bool GetObjectsSelected() const { return FObjectsSelected; }
  std::vector<TSprite*>& CurrentSelected() { return FCurrentSelected; }

 private:
  friend class TSprite;
  int32_t FAllCount = 0;
  std::vector<TSprite*> FDeadList;
  int32_t FDrawCount = 0;
  bool FObjectsSelected = false;
  int32_t FGroupCount = 0;
  std::vector<std::unique_ptr<std::vector<TSprite*>>> FGroups;
  std::vector<TSprite*> FCurrentSelected;
  int32_t FVisibleWidth = 800;
  int32_t FVisibleHeight = 600;
  bool FDoMouseEvent = false;
  int32_t FZCounter = 3;
  TPHXImageList* FImages = nullptr;
  phxFont::TPHXFontList* FFonts = nullptr;
};

enum TShineStatus { stStop = 0, stPlay = 1 };
enum TShineTipo { stLeftRight = 0, stUpDown = 1 };

// A sprite that sweeps a bright band across an image pattern.
class TShineSprite : public TSprite {
 public:
  TShineSprite(TSprite* AParent, TPHXImage* AImage, const std::string& APatterName, int32_t AX, int32_t AY,
               float ASpeed, float ASizePorcent, TShineTipo AShineType);

  void doDrawFrente() override {}
  void doMove(float MoveCount) override { TSprite::doMove(MoveCount); }

  // Starts a sweep after ADelay seconds.
  void Reset(float ADelay);
  // Called every frame by the sprite's owner: follows the image and moves the band.
  void Update(TPHXImage* AImage, const std::string& APattern, float AX, float AY, float MoveCount);
  // A different image or pattern resets and stops the sweep.
  void ChangeImage(TPHXImage* AImage, const std::string& APattern);
  void Stop() { FShineStatus = stStop; }
  // While a sweep plays: the band over the pattern's own pixels, clipped to the pattern at the
  // sprite's position (camera applied), fading from nothing at its edges to white at half the
  // sprite's alpha along its centre line.
  void Render();
  // The part APedaco of the pattern at (round(AX), round(AY)) with four corner colours (top left,
  // top right, bottom right, bottom left), additively; nothing for a negative pattern index.
  void DrawArea(float AXMin, float AYMin, float AX, float AY, TPHXImage* AImage, int32_t APatternIndex,
                const TRecti& APedaco, const TColor4f& AColor1, const TColor4f& AColor2,
                const TColor4f& AColor3, const TColor4f& AColor4);

  int32_t GetSize() const { return FSize; }
  float GetSizePorcent() const { return FSizePorcent; }
  float GetSpeed() const { return FSpeed; }
  float GetPosition() const { return FPosition; }
  void SetPosition(float Value) { FPosition = Value; }
  TShineStatus GetShineStatus() const { return FShineStatus; }
  void SetShineStatus(TShineStatus Value) { FShineStatus = Value; }
  TShineTipo GetShineType() const { return FShineType; }
  void SetShineType(TShineTipo Value) { FShineType = Value; }
  float GetTickCount() const { return FTickCount; }
  float GetDelay() const { return FDelay; }

 private:
  int32_t FSize = 0;
  float FSizePorcent = 0;
  float FSpeed = 0;
  float FPosition = 0;
  TShineStatus FShineStatus = stStop;
  TShineTipo FShineType = stLeftRight;
  float FTickCount = 0;
  float FDelay = 0;
};

}  // namespace AsphyreSprite
