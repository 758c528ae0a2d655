/*
 * Each sprite's children live in two vectors owned by the parent: one in creation order, one
 * sorted by Z. Movement, drawing and collision walk copies of these vectors. Every sprite takes a
 * serial number at birth, and each walk pairs a child's address with that serial, so a sprite
 * freed or moved by a hook mid-walk is skipped rather than touched. A sprite finds its engine
 * through its parent when built and reports to it: the engine counts live sprites and hook calls,
 * and holds the dead list that its Dead frees later. TShineSprite adds a band of light that its
 * owner moves with Update and draws with Render.
 */
#include "DevuredLib/AsphyreSprite.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "DevuredLib/phxClasses.h"
#include "engine/zgl_render.h"
#include "platform/rounding.h"

namespace AsphyreSprite {

namespace {

// Pre-increment makes the first serial 1, and the atomic counter keeps serials distinct even when
// sprites are made on several threads.
uint64_t NextSerial() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

// Removes only the first match and does nothing when the sprite is absent, so destructors may call
// it on lists the sprite never joined.
void Erase(std::vector<TSprite*>& List, TSprite* Sprite) {
  auto it = std::find(List.begin(), List.end(), Sprite);
  if (it != List.end()) List.erase(it);
}

}  // namespace

// ---- TSprite ----------------------------------------------------------------------------------

TSprite::TSprite(TSprite* AParent) : FParent(AParent), FSerial(NextSerial()) {
  // A sprite without a parent joins no list and keeps a null engine. This holds for a root
  // TSpriteEngine too, so its own hooks never run in RunPass.
  if (FParent == nullptr) return;
  FParent->Add(this);
  // The parent is fully built here, so the cast sees its real type. A child of an engine takes
  // that engine; a deeper sprite inherits its parent's, which makes FEngine the nearest engine
  // above.
  auto* engine = dynamic_cast<TSpriteEngine*>(FParent);
  FEngine = engine != nullptr ? engine : FParent->FEngine;
  // Only sprites that have an engine are counted, and the destructor takes the same count back.
  if (FEngine != nullptr) ++FEngine->FAllCount;
  // Placing the sprite with key 1 and then storing 0 puts a sprite whose Z nobody sets over
  // every older sibling of untouched Z: siblings draw in creation order.
  SetZ(1);
  FZ = 0;
}

// Children go first, each removing itself from this sprite's lists while those still exist. Then
// the sprite leaves the engine's dead list, so TSpriteEngine::Dead never frees it twice, and last
// it leaves its parent's lists.
TSprite::~TSprite() {
  Clear();
  if (FParent == nullptr) return;
  if (FEngine != nullptr) {
    --FEngine->FAllCount;
    Erase(FEngine->FDeadList, this);
  }
  FParent->Remove(this);
}

// Both lists are created here together and reset together in Remove, so FDrawList exists exactly
// when FList does. The child enters the draw list later, through SetZ in its constructor.
void TSprite::Add(TSprite* Sprite) {
  if (!FList) {
    FList = std::make_unique<std::vector<TSprite*>>();
    FDrawList = std::make_unique<std::vector<TSprite*>>();
  }
  FList->push_back(Sprite);
}

void TSprite::Remove(TSprite* Sprite) {
  if (!FList) return;
  Erase(*FList, Sprite);
  Erase(*FDrawList, Sprite);
  if (FList->empty()) {
    FList.reset();
    FDrawList.reset();
  }
}

// Lower-bound search. With sibling Zs 0, 0, 1, 3 and a new Z of 1, low moves from 0 to 2 and high
// from 3 to 1, so the sprite goes in at index 2, ahead of the existing 1.
void TSprite::AddDrawList(TSprite* Sprite) {
  if (!FDrawList) return;
  std::vector<TSprite*>& list = *FDrawList;
  int32_t low = 0;
  int32_t high = static_cast<int32_t>(list.size()) - 1;
  while (low <= high) {
    int32_t middle = (low + high) / 2;
    if (list[middle]->FZ < Sprite->FZ) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  list.insert(list.begin() + low, Sprite);
}

// Each deleted child calls Remove on this sprite, which shrinks FList and resets it to null after
// the last child, so the loop checks the pointer before the size.
void TSprite::Clear() {
  while (FList && !FList->empty()) delete FList->back();
}

TSprite* TSprite::GetItem(int32_t Index) const {
  if (!FList || Index < 0 || Index >= GetCount()) return nullptr;
  return (*FList)[Index];
}

// FZSet marks whether the sprite already sits in its parent's draw list. The first call only
// inserts; later calls erase and reinsert to keep the list sorted. A root only stores the value.
void TSprite::SetZ(int32_t Value) {
  if (Value == FZ) return;
  FZ = Value;
  if (FParent == nullptr) return;
  if (FZSet && FParent->FDrawList) Erase(*FParent->FDrawList, this);
  FParent->AddDrawList(this);
  FZSet = true;
}

// With no engine, only the name changes and FImage keeps what it held. With an engine, a name
// absent from the image list, or no list at all, clears FImage.
void TSprite::SetImageName(const std::string& Value) {
  if (phxClasses::SameTextAscii(Value, FImageName)) return;
  FImageName = Value;
  if (FEngine == nullptr) return;
  TPHXImageList* images = FEngine->FImages;
  int32_t index = images != nullptr ? images->IndexOf(Value) : -1;
  FImage = index >= 0 ? images->GetItem(index) : nullptr;
}

void TSprite::doDraw() {
  if (!FVisible || !FDrawAutomatico || FPatternIndex < 0 || FImage == nullptr) return;
  phxImage::DrawCompleto(FImage, FPatternIndex, FX, FY, FColor, FAngle, FScale, true, phxImage::dfNormal);
}

// The index is not checked: a value out of range, or one set without an image, gives the empty
// pattern and that pattern's name.
void TSprite::SetPatternIndex(int32_t Value) {
  FPatternIndex = Value;
  FPatternName = GetPattern().Name;
}

// A repeated name is still looked up when the index is -1 while an image is present. That is the
// case when the image was set after an earlier SetPatternName.
void TSprite::SetPatternName(const std::string& Value) {
  if (Value == FPatternName && !(FPatternIndex == -1 && FImage != nullptr)) return;
  FPatternName = Value;
  FPatternIndex = FImage != nullptr ? FImage->PieceIndex(Value) : -1;
}

TPHXPattern TSprite::GetPattern() const {
  if (FImage == nullptr || FPatternIndex < 0 || FPatternIndex >= FImage->GetPatterns().GetCount()) {
    return TPHXPattern{};
  }
  return FImage->GetPatterns().GetItem(FPatternIndex);
}

int32_t TSprite::GetWidth() const { return GetPattern().Width; }
int32_t TSprite::GetHeight() const { return GetPattern().Height; }

void TSprite::SetPos(float X, float Y) {
  FX = X;
  FY = Y;
}

void TSprite::SetPos(float X, float Y, int32_t Z) {
  SetPos(X, Y);
  FZ = Z;
}

std::vector<TSprite::TListed> TSprite::Snapshot(const std::vector<TSprite*>& List) {
  std::vector<TListed> listed;
  listed.reserve(List.size());
  for (TSprite* sprite : List) listed.push_back({sprite, sprite->FSerial});
  return listed;
}

// The walk's original position is checked first, which matches when nothing before it was inserted
// or removed; only then is the whole list searched.
bool TSprite::StillListed(const std::vector<TSprite*>* List, size_t Hint, const TListed& Listed) {
  if (List == nullptr) return false;
  bool listed = (Hint < List->size() && (*List)[Hint] == Listed.Sprite) ||
                std::find(List->begin(), List->end(), Listed.Sprite) != List->end();
  // Only a listed sprite is alive, so only then may its serial be read.
  return listed && Listed.Sprite->FSerial == Listed.Serial;
}

// A sprite with FMoved off stops its whole subtree from moving. Children marked FMorto are passed
// over but keep their place.
void TSprite::Move(float MoveCount) {
  if (!FMoved) return;
  doMove(MoveCount);
  if (!FList) return;
  // Children added during the pass first move in the next one; children freed by a hook are
  // passed over.
  const std::vector<TListed> children = Snapshot(*FList);
  for (size_t i = 0; i < children.size(); ++i) {
    if (!StillListed(FList.get(), i, children[i])) continue;
    TSprite* child = children[i].Sprite;
    if (child->FMoved && !child->FMorto) child->Move(MoveCount);
  }
}

// The psDraw hook returns before the count, so FDrawCount grows only for the other three passes.
void TSprite::RunHook(TPass Pass) {
  switch (Pass) {
    case psDraw:
      doDraw();
      return;
    case psDrawFrente:
      doDrawFrente();
      break;
    case psDrawCamera:
      doDrawCamera();
      break;
    case psDrawCameraFrente:
      doDrawCameraFrente();
      break;
  }
  if (FEngine != nullptr) ++FEngine->FDrawCount;
}

// An invisible sprite hides its whole subtree. Children are reached through the virtual pass
// methods, so a nested engine resets its own count.
void TSprite::RunPass(TPass Pass) {
  if (!FVisible) return;
  if (FEngine != nullptr) RunHook(Pass);
  if (!FDrawList) return;
  // The order the pass started with holds for the whole pass: a hook that frees a sibling or
  // changes its Z neither skips a sibling nor draws one twice.
  const std::vector<TListed> order = Snapshot(*FDrawList);
  for (size_t i = 0; i < order.size(); ++i) {
    if (!StillListed(FDrawList.get(), i, order[i])) continue;
    TSprite* child = order[i].Sprite;
    switch (Pass) {
      case psDraw:
        child->Draw();
        break;
      case psDrawFrente:
        child->DrawFrente();
        break;
      case psDrawCamera:
        child->DrawCamera();
        break;
      case psDrawCameraFrente:
        child->DrawCameraFrente();
        break;
    }
  }
}

void TSprite::Draw() { RunPass(psDraw); }
void TSprite::DrawFrente() { RunPass(psDrawFrente); }
void TSprite::DrawCamera() { RunPass(psDrawCamera); }
void TSprite::DrawCameraFrente() { RunPass(psDrawCameraFrente); }

// Immortal sprites ignore the call entirely. Without an engine, the sprite is only marked FMorto.
// FDeaded keeps a second call from listing the sprite twice, and clearing FMoved stops its moves
// until the engine frees it.
void TSprite::Dead() {
  if (FImortal) return;
  FMorto = true;
  if (FEngine == nullptr || FDeaded) return;
  FMoved = false;
  FDeaded = true;
  FEngine->FDeadList.push_back(this);
}

// Only this sprite's mode is checked. Centres closer than the sum of the radii collide. For
// example, (0,0) and (3,4) are 5 apart, so radii 2 and 3 (sum 5) give no hit, while radii 3 and 3
// do. Both DoCollision hooks run, this sprite's first.
void TSprite::Collision(TSprite* Other) {
  if (Other == nullptr || !FCollisioned || !Other->FCollisioned) return;
  if (FDeaded || Other->FDeaded) return;
  if (FCollideMode != cmCircle) return;
  double dx = double(FCollidePos.X) - Other->FCollidePos.X;
  double dy = double(FCollidePos.Y) - Other->FCollidePos.Y;
  if (std::sqrt(dx * dx + dy * dy) >= double(FCollideRadius) + Other->FCollideRadius) return;
  DoCollision(Other);
  Other->DoCollision(this);
}

// Tests against each direct child of the engine that is still listed when its turn comes; deeper
// sprites are not compared.
void TSprite::Collision() {
  if (FEngine == nullptr || FDeaded || !FCollisioned || !FEngine->FList) return;
  const std::vector<TListed> others = Snapshot(*FEngine->FList);
  for (size_t i = 0; i < others.size(); ++i) {
    if (StillListed(FEngine->FList.get(), i, others[i])) Collision(others[i].Sprite);
  }
}

// Copies position, Z, collision data, pattern index and flags, but not the parent, children, image
// pointer, pattern name or colour. FZ is copied without re-sorting any draw list.
void TSprite::Assign(const TSprite& Value) {
  FName = Value.FName;
  FImageName = Value.FImageName;
  FX = Value.FX;
  FY = Value.FY;
  FZ = Value.FZ;
  FWorldX = Value.FWorldX;
  FWorldY = Value.FWorldY;
  FPatternIndex = Value.FPatternIndex;
  FImageIndex = Value.FImageIndex;
  FCollideMode = Value.FCollideMode;
  FCollisioned = Value.FCollisioned;
  FCollidePos = Value.FCollidePos;
  FCollideRadius = Value.FCollideRadius;
  FCollideRect = Value.FCollideRect;
  FMoved = Value.FMoved;
  FVisible = Value.FVisible;
  FTag = Value.FTag;
}

// ---- TSpriteEngine ----------------------------------------------------------------------------

TSpriteEngine::TSpriteEngine(TSprite* AParent) : TSprite(AParent) { SetGroupCount(10); }

TSpriteEngine::~TSpriteEngine() {
  SetGroupCount(0);
  // The sprites reach back into the engine's count and dead list while they go.
  Clear();
  FDeadList.clear();
}

// Resetting first makes GetDrawCount report the hook calls of the latest pass only.
void TSpriteEngine::Draw() {
  FDrawCount = 0;
  TSprite::Draw();
}

void TSpriteEngine::DrawFrente() {
  FDrawCount = 0;
  TSprite::DrawFrente();
}

void TSpriteEngine::DrawCamera() {
  FDrawCount = 0;
  TSprite::DrawCamera();
}

void TSpriteEngine::DrawCameraFrente() {
  FDrawCount = 0;
  TSprite::DrawCameraFrente();
}

void TSpriteEngine::Dead() {
  // A freed sprite leaves the list itself, and takes its listed descendants with it.
  while (!FDeadList.empty()) delete FDeadList.back();
}

// Walks a copy of the child list, so a Dead override that frees or adds children cannot upset the
// loop. Immortal children survive.
void TSpriteEngine::KillAll() {
  if (!FList) return;
  const std::vector<TSprite*> children = *FList;
  for (TSprite* child : children) child->Dead();
}

// Negative values and the current count are ignored. Shrinking destroys the trailing group
// vectors; growing adds empty ones and keeps existing groups with their contents.
void TSpriteEngine::SetGroupCount(int32_t Value) {
  if (Value == FGroupCount || Value < 0) return;
  FGroups.resize(static_cast<size_t>(Value));
  for (auto& group : FGroups) {
    if (!group) group = std::make_unique<std::vector<TSprite*>>();
  }
  FGroupCount = Value;
}

std::vector<TSprite*>* TSpriteEngine::GetGroup(int32_t Index) {
  if (Index < 0 || Index >= FGroupCount) return nullptr;
  return FGroups[static_cast<size_t>(Index)].get();
}

// ---- TShineSprite -----------------------------------------------------------------------------

TShineSprite::TShineSprite(TSprite* AParent, TPHXImage* AImage, const std::string& APatterName, int32_t AX,
                           int32_t AY, float ASpeed, float ASizePorcent, TShineTipo AShineType)
    : TSprite(AParent) {
  // The image is set before the pattern name so that SetPatternName can resolve an index.
  // Automatic drawing is off, leaving drawing to Render, and the sweep stays stopped until Reset.
  SetImage(AImage);
  SetPatternName(APatterName);
  FSpeed = ASpeed;
  SetX(static_cast<float>(AX));
  SetY(static_cast<float>(AY));
  FShineType = AShineType;
  FSizePorcent = ASizePorcent;
  FDrawAutomatico = false;
  FShineStatus = stStop;
  FDelay = 0;
}

// The band's half-width is the pattern width times FSizePorcent, even for vertical sweeps. Width
// 64 and 0.25 give 16, and the band starts at -16, wholly before the pattern. Without a pattern
// index, FSize keeps its last value.
void TShineSprite::Reset(float ADelay) {
  if (FPatternIndex >= 0) {
    FSize = platform::RoundToInt(static_cast<float>(GetPattern().Width) * FSizePorcent);
  }
  FPosition = static_cast<float>(-FSize);
  FShineStatus = stPlay;
  FTickCount = 0;
  FDelay = ADelay;
}

void TShineSprite::DrawArea(float, float, float AX, float AY, TPHXImage* AImage, int32_t APatternIndex,
                            const TRecti& APedaco, const TColor4f& AColor1, const TColor4f& AColor2,
                            const TColor4f& AColor3, const TColor4f& AColor4) {
  if (APatternIndex < 0 || AImage == nullptr) return;
  constexpr uint32_t FX_BLEND = 0x100000;
  AImage->DrawArea(platform::RoundToInt(AX), platform::RoundToInt(AY), APedaco, APatternIndex, AColor1,
                   AColor2, AColor3, AColor4, FX_BLEND);
}

// The band is two quads meeting at FPosition: before..line brightens toward the line, and
// line..after fades out. With FPosition 10 and FSize 16, before is -6 and after is 26; the scissor
// hides whatever falls outside the pattern.
void TShineSprite::Render() {
  if (FShineStatus != stPlay) return;
  const TPHXPattern pattern = GetPattern();
  const int32_t x = platform::RoundToInt(FX);
  const int32_t y = platform::RoundToInt(FY);
  const TColor4f edge = Color4f(clrBlack, 0);
  const TColor4f centre = Color4f(clrWhite, FColor.Alpha * 0.5f);
  const int32_t before = platform::RoundToInt(FPosition - static_cast<float>(FSize));
  const int32_t line = platform::RoundToInt(FPosition);
  const int32_t after = platform::RoundToInt(FPosition + static_cast<float>(FSize));
  zgl::scissor_Begin(x, y, pattern.Width, pattern.Height, true);
  // Corner colours go top left, top right, bottom right, bottom left.
  if (FShineType == stLeftRight) {
    DrawArea(FX, FY, FX + FPosition - static_cast<float>(FSize), FY, FImage, FPatternIndex,
             Recti(before, 0, line, pattern.Height), edge, centre, centre, edge);
    DrawArea(FX, FY, FX + FPosition, FY, FImage, FPatternIndex, Recti(line, 0, after, pattern.Height), centre,
             edge, edge, centre);
  } else {
    DrawArea(FX, FY, FX, FY + FPosition - static_cast<float>(FSize), FImage, FPatternIndex,
             Recti(0, before, pattern.Width, line), edge, edge, centre, centre);
    DrawArea(FX, FY, FX, FY + FPosition, FImage, FPatternIndex, Recti(0, line, pattern.Width, after), centre,
             centre, edge, edge);
  }
  zgl::scissor_End();
}

// Any change recomputes the band size and rewinds it but leaves the sweep stopped; Reset must be
// called to start it again.
void TShineSprite::ChangeImage(TPHXImage* AImage, const std::string& APattern) {
  if (AImage == FImage && APattern == FPatternName) return;
  FImage = AImage;
  SetPatternName(APattern);
  Reset(0);
  Stop();
}

// FTickCount accumulates MoveCount from the last Reset, and the band moves only once that total
// reaches FDelay. The sweep stops when the trailing edge passes the far side: width 64 with FSize
// 16 stops once FPosition exceeds 80.
void TShineSprite::Update(TPHXImage* AImage, const std::string& APattern, float AX, float AY,
                          float MoveCount) {
  SetX(AX);
  SetY(AY);
  ChangeImage(AImage, APattern);
  doMove(MoveCount);
  FTickCount += MoveCount;
  if (FTickCount < FDelay || FShineStatus != stPlay) return;
  FPosition += MoveCount * FSpeed;
  const TPHXPattern pattern = GetPattern();
  const int32_t extent = FShineType == stLeftRight ? pattern.Width : pattern.Height;
  if (FPosition > static_cast<float>(extent + FSize)) FShineStatus = stStop;
}

}  // namespace AsphyreSprite
