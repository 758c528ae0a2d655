/*
 * Loads jointed sprite rigs from a line-based text file, poses them from keyframes and draws them
 * as textured triangles. Each clTSprite sits in two sibling trees: the transform tree (Parent,
 * FChild, Next) passes matrices down in cls_Calculate, and the draw tree (ParentDraw, FDraw,
 * NextDraw) sets the order in cls_Draw. Frames are outline polygons, triangulated and mapped to
 * texture coordinates once on load; posing then moves only their triangle corners. Every sprite
 * also sits on the global list clSprList, and textures on clTexList, where a load reuses a texture
 * by path. Callers load or build a tree, call clSprite_Calculate, then clSprite_Draw, and release
 * it with clSprite_Free.
 */
#include "DevuredLib/CoolSprite.h"

#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <utility>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxStreams.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_math_2d.h"
#include "engine/zgl_primitives_2d.h"
#include "engine/zgl_textures.h"
#include "platform/rounding.h"

namespace CoolSprite {

// Head of a doubly linked list (ListNext, ListPrev) of every sprite made, newest first;
// clSprite_Free unlinks nodes from it.
clTSprite* clSprList = nullptr;
// Head of a singly linked list of loaded textures, newest first, searched by clTexture_Get.
clTTexture* clTexList = nullptr;

namespace {

// ---- triangulation ----------------------------------------------------------------------------

std::vector<clTPoint> Triangulate(const std::vector<clTPoint>& Outline) {
  // Fewer than three points make no triangle and give an empty list. The tessellator gets the
  // first and last index, and tess_GetData returns a count and a buffer. The buffer is copied out,
  // then handed back to the engine's allocator.
  if (Outline.size() < 3) return {};
  zgl::tess_Triangulate(Outline.data(), 0, static_cast<int32_t>(Outline.size()) - 1);
  zgl::zglTPoint2D* points = nullptr;
  int32_t count = zgl::tess_GetData(points);
  std::vector<clTPoint> corners;
  if (count > 0 && points != nullptr) corners.assign(points, points + count);
  if (points != nullptr) zgl::zgl_FreeMem(reinterpret_cast<void*&>(points));
  return corners;
}

// ---- text -------------------------------------------------------------------------------------

// A malformed number reads as 0.
float ParseReal(const std::string& Text) {
  // Leading spaces and one '+' are skipped because from_chars accepts neither. Text after a valid
  // number is ignored, so "  +2.5px" reads as 2.5; an out-of-range value fails and reads as 0.
  float value = 0;
  const char* first = Text.data();
  const char* last = first + Text.size();
  while (first < last && *first == ' ') ++first;
  if (first < last && *first == '+') ++first;
  auto result = std::from_chars(first, last, value);
  return result.ec == std::errc() ? value : 0;
}

// Parses like ParseReal: "3.7" reads as 3 because parsing stops at the point, and a value beyond
// 32 bits reads as 0.
int32_t ParseInteger(const std::string& Text) {
  int32_t value = 0;
  const char* first = Text.data();
  const char* last = first + Text.size();
  while (first < last && *first == ' ') ++first;
  if (first < last && *first == '+') ++first;
  auto result = std::from_chars(first, last, value);
  return result.ec == std::errc() ? value : 0;
}

// Only "1" and TRUE, as SameTextAscii matches it, count as true; "0", "yes" and an empty value are
// false.
bool ParseBoolean(const std::string& Text) { return Text == "1" || phxClasses::SameTextAscii(Text, "TRUE"); }

// The parts of Line between single spaces.
std::vector<std::string> SplitSpaces(const std::string& Line) {
  // Every space splits, so doubled spaces give empty parts: "5 2  1" gives "5", "2", "", "1". An
  // empty line gives one empty part, so parts[0] always exists.
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t space = Line.find(' ', start);
    parts.push_back(Line.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) return parts;
    start = space + 1;
  }
}

// The lines of a file of the system's 8-bit code page, as UTF-8.
class TLineReader {
 public:
  // Reads the whole file, splits at line feeds and drops one trailing carriage return, so both
  // line endings load alike. A final line without a line feed is kept, and a file ending in a line
  // feed adds no empty line.
  explicit TLineReader(const std::string& FileName) {
    phxStreams::TFileStream file(FileName, phxStreams::fmOpenRead | phxStreams::fmShareDenyWrite);
    std::string bytes(static_cast<size_t>(file.GetSize()), '\0');
    file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find('\n', start);
      if (end == std::string::npos) end = bytes.size();
      std::string line = bytes.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      FLines.push_back(phxClasses::AnsiToUtf8(line));
      start = end + 1;
    }
  }
  bool Eof() const { return FNext >= FLines.size(); }
  // An empty line past the end.
  std::string Next() { return Eof() ? std::string() : FLines[FNext++]; }

 private:
  std::vector<std::string> FLines;
  size_t FNext = 0;
};

// A frame is three lines (centre X, centre Y, point count), then one "x y" line per point. A
// negative count reads as none, and reading stops at end of file, so vCnt may be less than the
// stated count. A line without a space gives Y 0.
clTFrame* ReadFrame(TLineReader& Reader) {
  clTFrame* frame = clFrame_Create();
  frame->CenterX = ParseReal(Reader.Next());
  frame->CenterY = ParseReal(Reader.Next());
  int32_t count = std::max(ParseInteger(Reader.Next()), 0);
  for (int32_t i = 0; i < count && !Reader.Eof(); ++i) {
    std::string line = Reader.Next();
    size_t space = line.find(' ');
    std::string x = line.substr(0, space);
    std::string y = space == std::string::npos ? std::string() : line.substr(space + 1);
    frame->v.push_back(clTPoint{ParseReal(x), ParseReal(y)});
  }
  frame->vCnt = static_cast<uint32_t>(frame->v.size());
  return frame;
}

// Frames and key lists are singly linked through Next, so the next pointer is saved before each
// delete.
void FreeFrames(clTFrame* Frame) {
  while (Frame != nullptr) {
    clTFrame* next = Frame->Next;
    delete Frame;
    Frame = next;
  }
}

void FreeKeys(clTKeyFrame* Key) {
  while (Key != nullptr) {
    clTKeyFrame* next = Key->Next;
    delete Key;
    Key = next;
  }
}

// Key lines "N T S1" or "N T S1 S2". An unknown curve type reads as linear; a missing value as 0.
clTKeyFrame* ReadKeys(TLineReader& Reader, int32_t Count) {
  // Keys are appended in file order through the last pointer. A count larger than the lines left
  // stops at end of file.
  clTKeyFrame* first = nullptr;
  clTKeyFrame* last = nullptr;
  for (int32_t i = 0; i < Count && !Reader.Eof(); ++i) {
    std::vector<std::string> parts = SplitSpaces(Reader.Next());
    auto* key = new clTKeyFrame;
    key->N = ParseInteger(parts[0]);
    // Type "0" is instant and "2" is smooth; any other value keeps the key's default.
    if (parts.size() > 1 && (parts[1] == "0" || parts[1] == "2")) {
      key->cType = parts[1] == "0" ? kfcInstant : kfcSmooth;
    }
    if (parts.size() > 2) key->S1 = ParseReal(parts[2]);
    if (parts.size() > 3) key->S2 = ParseReal(parts[3]);
    (last != nullptr ? last->Next : first) = key;
    last = key;
  }
  return first;
}

// Maps a parameter name to the pointer-to-member of its key list and returns the head's address,
// so the loader can free and replace that list in place. Any other name gives nullptr, and the
// line is ignored.
clTKeyFrame** KeyListOf(clTSprite* Sprite, const std::string& Parameter) {
  static const std::pair<const char*, clTKeyFrame * clTSprite::*> lists[] = {
      {"PosKeys", &clTSprite::PosKF}, {"AngKeys", &clTSprite::AngKF}, {"SclKeys", &clTSprite::SclKF},
      {"FlXKeys", &clTSprite::FlXKF}, {"FlYKeys", &clTSprite::FlYKF}, {"VisKeys", &clTSprite::VisKF},
      {"FrmKeys", &clTSprite::FrmKF}, {"AnmKeys", &clTSprite::AnmKF}};
  for (const auto& entry : lists) {
    if (Parameter == entry.first) return &(Sprite->*entry.second);
  }
  return nullptr;
}

// Splits at the last slash of either kind. A bare file name gives an empty folder, and the texture
// path is then used as written.
std::string FolderOf(const std::string& FileName) {
  size_t slash = FileName.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : FileName.substr(0, slash);
}

// ---- posing and drawing -----------------------------------------------------------------------

// The whole frame number of a frame position. A position beyond 32 bits (a file may say
// "Frame=1e21"), and NaN, count as frame 0.
int32_t FrameNumber(float Frame) {
  // Truncates toward zero, so 2.9 is frame 2 and -0.5 is frame 0.
  const double whole = std::trunc(static_cast<double>(Frame));
  return whole >= -2147483648.0 && whole <= 2147483647.0 ? static_cast<int32_t>(whole) : 0;
}

// Without keys, the flag keeps its value. Otherwise the keyed value is rounded half to even. For
// example, linear keys 0 at frame 0 and 1 at frame 10 give 0.5 at frame 5, which rounds to 0 and
// reads false; frame 6 gives 0.6, which reads true.
bool KeyFlag(const clTKeyFrame* List, float F, bool Current) {
  if (List == nullptr) return Current;
  float value = Current ? 1.0f : 0.0f;
  float unused = 0;
  cls_CalcKF(List, F, value, unused, false);
  return platform::RoundHalfEven(value) != 0;
}

// Poses Sprite and its transform subtree for frame position F under parent matrix P. Key lists
// override the stored X, Y, angle, scales and flags. cls_CalcKF leaves a value alone when its list
// is empty, so unkeyed properties keep what the file or caller set.
void cls_Calculate(clTSprite* Sprite, const clMatrix& P, float F) {
  cls_CalcKF(Sprite->PosKF, F, Sprite->X, Sprite->Y, true);
  float unused = 0;
  cls_CalcKF(Sprite->AngKF, F, Sprite->Angle, unused, false);
  cls_CalcKF(Sprite->SclKF, F, Sprite->ScaleX, Sprite->ScaleY, true);
  Sprite->FlipX = KeyFlag(Sprite->FlXKF, F, Sprite->FlipX);
  Sprite->FlipY = KeyFlag(Sprite->FlYKF, F, Sprite->FlipY);
  Sprite->Visible = KeyFlag(Sprite->VisKF, F, Sprite->Visible);
  Sprite->Animated = KeyFlag(Sprite->AnmKF, F, Sprite->Animated);
  // Without frame keys, the base frame f is 1.
  float f = 1;
  if (Sprite->FrmKF != nullptr) {
    cls_CalcKF(Sprite->FrmKF, F, f, unused, false);
    Sprite->Frame = f;
  }

  if (Sprite->Animated) {
    // k ends as the N of the last key, in list order, at or before F. An animated sprite therefore
    // advances AnimSpeed frames per unit of F from its latest frame key.
    int32_t k = 0;
    for (const clTKeyFrame* key = Sprite->FrmKF; key != nullptr; key = key->Next) {
      if (static_cast<float>(key->N) <= F) k = key->N;
    }
    Sprite->Frame = (F - static_cast<float>(k)) * Sprite->AnimSpeed + f;
    // A sprite without picture frames has no cycle to wrap around.
    if (Sprite->EndFrame > 0 && Sprite->Frame > static_cast<float>(Sprite->EndFrame)) {
      // Wraps the frame below EndFrame + 1. With EndFrame 4, a frame of 9.5 has number 9, so (9 -
      // 1) / 4 = 2 cycles are removed and it becomes 1.5.
      int32_t cycles = (FrameNumber(Sprite->Frame) - 1) / Sprite->EndFrame;
      Sprite->Frame -= static_cast<float>(cycles * Sprite->EndFrame);
    }
  }

  // Frame numbers count from 1, so number 3 walks two links. A number below 1, or past the last
  // frame, leaves the first frame current.
  Sprite->CurFrame = Sprite->Frames;
  int32_t number = FrameNumber(Sprite->Frame);
  clTFrame* frame = Sprite->Frames;
  for (int32_t i = 1; frame != nullptr && i < number; ++i) frame = frame->Next;
  if (frame != nullptr && number >= 1) Sprite->CurFrame = frame;

  // A flip is a negative scale, so it mirrors the triangles and, through Matrix, every child too.
  const float sx = Sprite->FlipX ? -Sprite->ScaleX : Sprite->ScaleX;
  const float sy = Sprite->FlipY ? -Sprite->ScaleY : Sprite->ScaleY;
  const clMatrix R = clM_FromAngle(Sprite->Angle * 0.017453292f);
  if (clTFrame* current = Sprite->CurFrame) {
    // S puts the frame's centre point on (X, Y): shift by the scaled centre, scale, rotate, move
    // to the position, then apply the parent's matrix. Each triangle corner is then mapped into
    // TriPos for drawing.
    clMatrix S = M_Identity;
    S.a13 = -current->CenterX * sx;
    S.a23 = -current->CenterY * sy;
    S.a11 = sx;
    S.a22 = sy;
    S = clM_Mul(R, S);
    S.a13 += Sprite->X;
    S.a23 += Sprite->Y;
    S = clM_Mul(P, S);
    Sprite->SMatrix = S;
    for (uint32_t i = 0; i < current->tvCnt; ++i) current->TriPos[i] = clM_VMul(current->TriList[i], S);
  }
  // Matrix leaves out the frame centre, so children are placed relative to the sprite's own
  // origin, rotation and scale, not relative to its picture's centre.
  clMatrix M = M_Identity;
  M.a11 = sx;
  M.a22 = sy;
  M = clM_Mul(R, M);
  M.a13 += Sprite->X;
  M.a23 += Sprite->Y;
  Sprite->Matrix = clM_Mul(P, M);

  // Children follow in the transform tree with the same F.
  for (clTSprite* child = Sprite->FChild; child != nullptr; child = child->Next) {
    cls_Calculate(child, Sprite->Matrix, F);
  }
}

// A sprite with InheritVis is hidden by any hidden ancestor reached through an unbroken chain of
// InheritVis sprites. The climb stops at the first sprite without InheritVis.
bool IsVisible(const clTSprite* Sprite) {
  if (!Sprite->Visible) return false;
  for (const clTSprite* s = Sprite; s->InheritVis && s->Parent != nullptr; s = s->Parent) {
    if (!s->Parent->Visible) return false;
  }
  return true;
}

// A sprite draws before its draw-tree children, so they cover it. Children are visited even when
// this sprite is hidden, and each decides its own visibility from the transform tree.
void cls_Draw(clTSprite* Sprite) {
  clTFrame* frame = Sprite->CurFrame;
  if (IsVisible(Sprite) && Sprite->Texture != nullptr && frame != nullptr && frame->tvCnt > 0) {
    phxEngineLink::EngineLink().DrawTriList(Sprite->Texture->Tex, frame->TriPos.data(), frame->TexCrds.data(),
                                            0, static_cast<int32_t>(frame->tvCnt) - 1, 0xFFFFFF, 255,
                                            CL_FX_BLEND | CL_PR2D_FILL);
  }
  for (clTSprite* child = Sprite->FDraw; child != nullptr; child = child->NextDraw) cls_Draw(child);
}

// Sprite and everything below it in either tree.
void CollectTree(clTSprite* Sprite, std::set<clTSprite*>& Nodes) {
  // Set insertion stops a sprite met in both trees, or met twice, from being visited again.
  if (Sprite == nullptr || !Nodes.insert(Sprite).second) return;
  for (clTSprite* c = Sprite->FChild; c != nullptr; c = c->Next) CollectTree(c, Nodes);
  for (clTSprite* c = Sprite->FDraw; c != nullptr; c = c->NextDraw) CollectTree(c, Nodes);
}

// Takes Sprite out of its parent's sibling list, moving FChild or LChild when it was first or
// last, and clears its links.
void UnlinkTransform(clTSprite* Sprite) {
  clTSprite* parent = Sprite->Parent;
  if (parent == nullptr) return;
  (Sprite->Prev != nullptr ? Sprite->Prev->Next : parent->FChild) = Sprite->Next;
  (Sprite->Next != nullptr ? Sprite->Next->Prev : parent->LChild) = Sprite->Prev;
  Sprite->Parent = Sprite->Next = Sprite->Prev = nullptr;
}

void UnlinkDraw(clTSprite* Sprite) {
  clTSprite* parent = Sprite->ParentDraw;
  if (parent == nullptr) return;
  (Sprite->PrevDraw != nullptr ? Sprite->PrevDraw->NextDraw : parent->FDraw) = Sprite->NextDraw;
  (Sprite->NextDraw != nullptr ? Sprite->NextDraw->PrevDraw : parent->LDraw) = Sprite->PrevDraw;
  Sprite->ParentDraw = Sprite->NextDraw = Sprite->PrevDraw = nullptr;
}

}  // namespace

// ---- matrices and curves ----------------------------------------------------------------------

void clM_SetPos(clMatrix& M, float X, float Y) {
  M.a13 = X;
  M.a23 = Y;
}

void clM_Translate(clMatrix& M, float X, float Y) {
  M.a13 += X;
  M.a23 += Y;
}

void clM_Scale(clMatrix& M, float sX, float sY) {
  M.a11 *= sX;
  M.a22 *= sY;
}

// Rotation for column vectors: a positive angle turns the X axis toward Y.
clMatrix clM_FromAngle(float Angle) {
  const float c = std::cos(Angle);
  const float s = std::sin(Angle);
  return clMatrix{c, -s, 0, s, c, 0, 0, 0, 1};
}

// Full 3×3 product A·B. With column vectors, clM_Mul(P, S) applies S first, then P.
clMatrix clM_Mul(const clMatrix& A, const clMatrix& B) {
  return clMatrix{
      A.a11 * B.a11 + A.a12 * B.a21 + A.a13 * B.a31, A.a11 * B.a12 + A.a12 * B.a22 + A.a13 * B.a32,
      A.a11 * B.a13 + A.a12 * B.a23 + A.a13 * B.a33, A.a21 * B.a11 + A.a22 * B.a21 + A.a23 * B.a31,
      A.a21 * B.a12 + A.a22 * B.a22 + A.a23 * B.a32, A.a21 * B.a13 + A.a22 * B.a23 + A.a23 * B.a33,
      A.a31 * B.a11 + A.a32 * B.a21 + A.a33 * B.a31, A.a31 * B.a12 + A.a32 * B.a22 + A.a33 * B.a32,
      A.a31 * B.a13 + A.a32 * B.a23 + A.a33 * B.a33};
}

// Treats v as (X, Y, 1) and ignores the matrix's third row.
clTPoint clM_VMul(const clTPoint& v, const clMatrix& M) {
  return clTPoint{M.a11 * v.X + M.a12 * v.Y + M.a13, M.a21 * v.X + M.a22 * v.Y + M.a23};
}

// Moves the fraction tc/t of the way from p1 toward p2: p1 0, p2 20, tc 2.5 and t 10 give 5.
float cls_Lineal(float p1, float p2, float tc, float t) { return p1 + (p2 - p1) * tc / t; }

// Cubic Hermite from p1 (mu 0) to p2 (mu 1), with tangents averaging the neighbouring differences.
// p0 and p3 therefore shape the curve only through the slopes at its ends.
float cls_Smooth(float p0, float p1, float p2, float p3, float tc, float t) {
  const float mu = tc / t;
  const float mu2 = mu * mu;
  const float mu3 = mu2 * mu;
  const float m0 = (p1 - p0) / 2 + (p2 - p1) / 2;
  const float m1 = (p2 - p1) / 2 + (p3 - p2) / 2;
  return (2 * mu3 - 3 * mu2 + 1) * p1 + (mu3 - 2 * mu2 + mu) * m0 + (mu3 - mu2) * m1 +
         (3 * mu2 - 2 * mu3) * p2;
}

// Expects keys in ascending N. F before the first key, on a key, or after the last key takes that
// key's values. Between two keys, an instant previous key holds its values, and a smooth one
// follows cls_Smooth unless the keys are one apart; otherwise values change linearly. An empty
// list leaves S1 and S2 unchanged, and S2 is written only when WantS2 is set.
void cls_CalcKF(const clTKeyFrame* List, float F, float& S1, float& S2, bool WantS2) {
  const clTKeyFrame* kfpp = nullptr;
  const clTKeyFrame* kfp = nullptr;
  for (const clTKeyFrame* kf = List; kf != nullptr; kf = kf->Next) {
    const float n = static_cast<float>(kf->N);
    const clTKeyFrame* hold = nullptr;
    if (F == n || (F < n && kfp == nullptr) || (F > n && kf->Next == nullptr)) {
      hold = kf;
    } else if (F < n && kfp->cType == kfcInstant) {
      hold = kfp;
    }
    if (hold != nullptr) {
      S1 = hold->S1;
      if (WantS2) S2 = hold->S2;
      return;
    }
    if (F < n) {
      const float tc = F - static_cast<float>(kfp->N);
      const float t = n - static_cast<float>(kfp->N);
      // The gap is taken in 64 bits so that keys at extreme N cannot overflow it. Missing outer
      // neighbours are replaced by the two keys themselves.
      if (kfp->cType == kfcSmooth && int64_t{kf->N} - kfp->N != 1) {
        const clTKeyFrame* k0 = kfpp != nullptr ? kfpp : kfp;
        const clTKeyFrame* k3 = kf->Next != nullptr ? kf->Next : kf;
        S1 = cls_Smooth(k0->S1, kfp->S1, kf->S1, k3->S1, tc, t);
        if (WantS2) S2 = cls_Smooth(k0->S2, kfp->S2, kf->S2, k3->S2, tc, t);
      } else {
        S1 = cls_Lineal(kfp->S1, kf->S1, tc, t);
        if (WantS2) S2 = cls_Lineal(kfp->S2, kf->S2, tc, t);
      }
      return;
    }
    kfpp = kfp;
    kfp = kf;
  }
}

// ---- sprites, frames, textures ----------------------------------------------------------------

clTSprite* clSprite_Create() {
  // Each new sprite is pushed onto the front of clSprList.
  auto* sprite = new clTSprite;
  sprite->ListNext = clSprList;
  if (clSprList != nullptr) clSprList->ListPrev = sprite;
  clSprList = sprite;
  return sprite;
}

// Frees Sprite together with everything below it in either tree. All links are undone in a first
// pass and memory is freed only in a second, so no pass reads a node that is already deleted.
void clSprite_Free(clTSprite* Sprite) {
  if (Sprite == nullptr) return;
  std::set<clTSprite*> nodes;
  CollectTree(Sprite, nodes);
  UnlinkTransform(Sprite);
  UnlinkDraw(Sprite);
  for (clTSprite* node : nodes) {
    // A node re-parented out of the tree leaves its outside parent cleanly.
    if (node->Parent != nullptr && nodes.count(node->Parent) == 0) UnlinkTransform(node);
    if (node->ParentDraw != nullptr && nodes.count(node->ParentDraw) == 0) UnlinkDraw(node);
    (node->ListPrev != nullptr ? node->ListPrev->ListNext : clSprList) = node->ListNext;
    if (node->ListNext != nullptr) node->ListNext->ListPrev = node->ListPrev;
  }
  for (clTSprite* node : nodes) {
    FreeFrames(node->Frames);
    for (clTKeyFrame* keys : {node->PosKF, node->AngKF, node->SclKF, node->FlXKF, node->FlYKF, node->VisKF,
                              node->FrmKF, node->AnmKF}) {
      FreeKeys(keys);
    }
    delete node;
  }
}

void clSprite_SetParent(clTSprite* Sprite, clTSprite* Parent) {
  if (Sprite == nullptr || Parent == nullptr) return;
  // Refuses a parent that is Sprite itself or lies below it, which would close a loop. Otherwise
  // Sprite moves to the end of Parent's children.
  for (clTSprite* s = Parent; s != nullptr; s = s->Parent) {
    if (s == Sprite) return;
  }
  UnlinkTransform(Sprite);
  Sprite->Parent = Parent;
  Sprite->Prev = Parent->LChild;
  (Parent->LChild != nullptr ? Parent->LChild->Next : Parent->FChild) = Sprite;
  Parent->LChild = Sprite;
}

void clSprite_SetParentDraw(clTSprite* Sprite, clTSprite* ParentDraw) {
  // Appends Sprite as the last draw child, so it draws after its earlier siblings.
  if (Sprite == nullptr || ParentDraw == nullptr || Sprite == ParentDraw) return;
  UnlinkDraw(Sprite);
  Sprite->ParentDraw = ParentDraw;
  Sprite->PrevDraw = ParentDraw->LDraw;
  (ParentDraw->LDraw != nullptr ? ParentDraw->LDraw->NextDraw : ParentDraw->FDraw) = Sprite;
  ParentDraw->LDraw = Sprite;
}

// Searches depth first, parent before children, in the transform tree only. With duplicate IDs,
// the first match found wins.
clTSprite* clSprite_GetByID(clTSprite* Sprite, uint16_t id) {
  if (Sprite == nullptr) return nullptr;
  if (Sprite->ID == id) return Sprite;
  for (clTSprite* child = Sprite->FChild; child != nullptr; child = child->Next) {
    if (clTSprite* found = clSprite_GetByID(child, id)) return found;
  }
  return nullptr;
}

clTTexture* clTexture_Get(const std::string& FileName) {
  for (clTTexture* t = clTexList; t != nullptr; t = t->Next) {
    // Matches the path exactly, case included.
    if (t->FileName == FileName) return t;
  }
  return nullptr;
}

clTTexture* clTexture_Load(const std::string& FileName) {
  // Always adds a new entry; the loader calls clTexture_Get first, so within a load each path is
  // loaded once.
  auto* texture = new clTTexture;
  texture->FileName = FileName;
  texture->Tex =
      phxEngineLink::EngineLink().LoadTextureFromFile(FileName, zgl::TEX_NO_COLORKEY, zgl::TEX_DEFAULT_2D);
  texture->Next = clTexList;
  clTexList = texture;
  return texture;
}

clTFrame* clFrame_Create() { return new clTFrame; }

void clFrame_Triangulate(clTFrame* Frame, clTTexture* Tex) {
  // Uses the first vCnt outline points. TriPos starts as a copy and is overwritten by
  // cls_Calculate.
  Frame->TriList = Triangulate(std::vector<clTPoint>(Frame->v.begin(), Frame->v.begin() + Frame->vCnt));
  Frame->tvCnt = static_cast<uint32_t>(Frame->TriList.size());
  Frame->TriPos = Frame->TriList;
  Frame->TexCrds.assign(Frame->TriList.size(), clTPoint{0, 0});
  const phxEngineLink::TPHXTextureInfo info =
      phxEngineLink::EngineLink().TextureInfo(Tex != nullptr ? Tex->Tex : nullptr);
  // Without a usable texture size, the coordinates stay at zero.
  if (info.Width <= 0 || info.Height <= 0) return;
  for (size_t i = 0; i < Frame->TriList.size(); ++i) {
    const clTPoint& corner = Frame->TriList[i];
    // X scales by U over the width, and Y is flipped. With width and height 256 and U and V 1, the
    // point (128, 64) maps to (0.5, 0.75).
    Frame->TexCrds[i] = clTPoint{corner.X * info.U / static_cast<float>(info.Width),
                                 info.V - corner.Y * info.V / static_cast<float>(info.Height)};
  }
}

// ---- files ------------------------------------------------------------------------------------

clTSprite* clSprite_LoadFromFile(const std::string& FileName) {
  // Always returns a root, already on clSprList; a file whose first line is not "CoolSprite" gives
  // an empty one.
  TLineReader reader(FileName);
  clTSprite* root = clSprite_Create();
  if (reader.Next() != "CoolSprite") return root;
  const std::string folder = FolderOf(FileName);
  std::vector<std::pair<uint16_t, uint16_t>> parentLinks;
  clTSprite* sprite = nullptr;
  clTFrame* lastFrame = nullptr;
  while (!reader.Eof()) {
    std::string line = reader.Next();
    size_t equals = line.find('=');
    std::string parameter = line.substr(0, equals);
    std::string value;
    if (equals != std::string::npos) {
      // Every '=' after the first is dropped from the value.
      for (char c : line.substr(equals + 1)) {
        if (c != '=') value += c;
      }
    }
    if (parameter == "Sprite") {
      // Each sprite starts as a child of the root in both trees. ParentID later moves it in the
      // transform tree only, so draw order stays in file order.
      sprite = clSprite_Create();
      lastFrame = nullptr;
      clSprite_SetParent(sprite, root);
      clSprite_SetParentDraw(sprite, root);
      continue;
    }
    // Settings before the first Sprite line belong to the root, and only these four are read
    // there.
    if (sprite == nullptr) {
      if (parameter == "Frame")
        root->Frame = ParseReal(value);
      else if (parameter == "StartFrame")
        root->StartFrame = ParseInteger(value);
      else if (parameter == "EndFrame")
        root->EndFrame = ParseInteger(value);
      else if (parameter == "FPS")
        root->AnimFPS = ParseInteger(value);
      continue;
    }
    if (parameter == "Name") {
      sprite->Name = value;
    } else if (parameter == "ID") {
      sprite->ID = static_cast<uint16_t>(ParseInteger(value));
    } else if (parameter == "Texture") {
      std::string path = folder.empty() ? value : folder + "\\" + value;
      sprite->Texture = clTexture_Get(path);
      if (sprite->Texture == nullptr) sprite->Texture = clTexture_Load(path);
    } else if (parameter == "X") {
      sprite->X = ParseReal(value);
    } else if (parameter == "Y") {
      sprite->Y = ParseReal(value);
    } else if (parameter == "Angle") {
      sprite->Angle = ParseReal(value);
    } else if (parameter == "ScaleX") {
      sprite->ScaleX = ParseReal(value);
    } else if (parameter == "ScaleY") {
      sprite->ScaleY = ParseReal(value);
    } else if (parameter == "FlipX") {
      sprite->FlipX = ParseBoolean(value);
    } else if (parameter == "FlipY") {
      sprite->FlipY = ParseBoolean(value);
    } else if (parameter == "Visible") {
      sprite->Visible = ParseBoolean(value);
    } else if (parameter == "InheritVis") {
      sprite->InheritVis = ParseBoolean(value);
    } else if (parameter == "Animated") {
      sprite->Animated = ParseBoolean(value);
    } else if (parameter == "ParentID") {
      // The link stores the ID read so far, so a sprite's ID line must come before its ParentID
      // line. Links are resolved after the whole file, so a parent may appear later.
      parentLinks.emplace_back(sprite->ID, static_cast<uint16_t>(ParseInteger(value)));
    } else if (parameter == "Frame") {
      sprite->Frame = ParseReal(value);
    } else if (parameter == "FPS") {
      sprite->AnimFPS = ParseInteger(value);
    } else if (parameter == "Speed") {
      sprite->AnimSpeed = ParseReal(value);
    } else if (parameter == "Frames") {
      // The frame count also becomes EndFrame, the point at which cls_Calculate wraps the
      // animation.
      sprite->EndFrame = ParseInteger(value);
      for (int32_t i = 0; i < sprite->EndFrame && !reader.Eof(); ++i) {
        clTFrame* frame = ReadFrame(reader);
        if (sprite->Texture == nullptr) {
          // Without its image a frame cannot be mapped: read past it to stay in step.
          FreeFrames(frame);
          continue;
        }
        clFrame_Triangulate(frame, sprite->Texture);
        (lastFrame != nullptr ? lastFrame->Next : sprite->Frames) = frame;
        lastFrame = frame;
      }
      if (sprite->Texture == nullptr) {
        zgl::log_Add("CoolSprite: frames of sprite \"" + sprite->Name + "\" in " + FileName +
                     " come before its texture and are skipped");
      }
    } else if (clTKeyFrame** keys = KeyListOf(sprite, parameter)) {
      // A repeated key parameter replaces the earlier list.
      FreeKeys(*keys);
      *keys = ReadKeys(reader, ParseInteger(value));
    }
  }
  // Links apply in file order. Lookups search the whole transform tree from the root, so a sprite
  // already moved under another is still found.
  for (const auto& [childID, parentID] : parentLinks) {
    clTSprite* child = clSprite_GetByID(root, childID);
    clTSprite* parent = clSprite_GetByID(root, parentID);
    if (child == nullptr || parent == nullptr) {
      zgl::log_Add("CoolSprite: ParentID " + std::to_string(parentID) + " in " + FileName +
                   " names no sprite");
      continue;
    }
    // A link that would close a loop is refused inside clSprite_SetParent, with no log entry.
    clSprite_SetParent(child, parent);
  }
  // Poses the new rig once at the root's Frame, so it can be drawn before any further Calculate
  // call.
  cls_Calculate(root, M_Identity, root->Frame);
  return root;
}

void clSprite_Calculate(clTSprite* Sprite, float X, float Y, float Scale, float Angle, float Frame,
                        bool FlipX) {
  // Scale applies to both axes, and FlipY is left as it was. Keys on Sprite itself still override
  // these values, since cls_Calculate applies them afterwards.
  if (Sprite == nullptr) return;
  Sprite->X = X;
  Sprite->Y = Y;
  Sprite->ScaleX = Scale;
  Sprite->ScaleY = Scale;
  Sprite->Angle = Angle;
  Sprite->FlipX = FlipX;
  cls_Calculate(Sprite, M_Identity, Frame);
}

void clSprite_Draw(clTSprite* Sprite) {
  if (Sprite != nullptr) cls_Draw(Sprite);
}

}  // namespace CoolSprite
