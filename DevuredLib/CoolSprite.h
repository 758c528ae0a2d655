#pragma once
// Polygon sprite animations: a tree of sprites, each a textured polygon cut out of an image,
// posed by key frames (position, angle, scale, flips, visibility, picture frame) with instant,
// linear or smooth curves. A text file describes the tree; loading triangulates each picture
// frame's outline once, and each game frame the owner poses the tree and draws it.
//
// The module is procedural: plain records linked into lists and trees. Every sprite created is on
// the module's sprite list and every image loaded on its texture list, shared by all files that
// name the same path. clSprite_Free releases a loaded tree; images stay loaded.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/zgl_types.h"

namespace zgl {
struct zglTTexture;
}

namespace CoolSprite {

// A point in image pixels, texture coordinates or screen pixels.
using clTPoint = zgl::zglTPoint2D;

// The engine is reached through the library's link (phxEngineLink).
inline constexpr uint32_t CL_FX_BLEND = 0x100000;
inline constexpr uint32_t CL_PR2D_FILL = 0x010000;

// ---- records ----------------------------------------------------------------------------------

// Points are columns: x' = a11 x + a12 y + a13, y' = a21 x + a22 y + a23.
struct clMatrix {
  float a11, a12, a13;
  float a21, a22, a23;
  float a31, a32, a33;
};
inline constexpr clMatrix M_Identity{1, 0, 0, 0, 1, 0, 0, 0, 1};

enum kfTCurveType { kfcInstant = 0, kfcLinear = 1, kfcSmooth = 2 };

struct clTKeyFrame {
  int32_t N = 0;
  kfTCurveType cType = kfcLinear;  // the curve from this key to the next
  float S1 = 0;
  float S2 = 0;
  clTKeyFrame* Next = nullptr;
};

struct clTTexture {
  std::string FileName;
  zgl::zglTTexture* Tex = nullptr;
  clTTexture* Next = nullptr;
};

struct clTFrame {
  std::vector<clTPoint> v;  // outline, image pixels
  uint32_t vCnt = 0;
  std::vector<clTPoint> TriList;  // three corners per triangle, image pixels
  std::vector<clTPoint> TexCrds;
  std::vector<clTPoint> TriPos;  // corners on the screen after the last pose
  uint32_t tvCnt = 0;
  float CenterX = 0;
  float CenterY = 0;
  clTFrame* Next = nullptr;
};

struct clTSprite {
  uint16_t ID = 0;
  std::string Name;
  clTTexture* Texture = nullptr;
  float X = 0, Y = 0;
  float Angle = 0;  // degrees
  float ScaleX = 1, ScaleY = 1;
  bool FlipX = false, FlipY = false;
  clMatrix SMatrix = M_Identity;  // with the frame's pivot: places the triangles
  clMatrix Matrix = M_Identity;   // handed to the children
  bool Visible = true;
  bool InheritVis = true;
  clTFrame* Frames = nullptr;
  clTFrame* CurFrame = nullptr;
  float Frame = 1;
  int32_t StartFrame = 0;
  int32_t EndFrame = 0;
  bool Animated = false;
  int32_t AnimFPS = 24;
  float AnimSpeed = 1;
  clTKeyFrame *PosKF = nullptr, *AngKF = nullptr, *SclKF = nullptr, *FlXKF = nullptr, *FlYKF = nullptr,
              *VisKF = nullptr, *FrmKF = nullptr, *AnmKF = nullptr;
  clTSprite *Parent = nullptr, *FChild = nullptr, *LChild = nullptr, *Next = nullptr, *Prev = nullptr;
  clTSprite *ParentDraw = nullptr, *FDraw = nullptr, *LDraw = nullptr, *NextDraw = nullptr,
            *PrevDraw = nullptr;
  clTSprite *ListNext = nullptr, *ListPrev = nullptr;
};

// Newest first.
extern clTSprite* clSprList;
extern clTTexture* clTexList;

// ---- routines ---------------------------------------------------------------------------------

// The root sprite of the file, posed at its own frame. A first line other than "CoolSprite" gives
// an empty root. A file that cannot be read raises the stream's error.
clTSprite* clSprite_LoadFromFile(const std::string& FileName);
void clSprite_Calculate(clTSprite* Sprite, float X, float Y, float Scale, float Angle, float Frame,
                        bool FlipX);
void clSprite_Draw(clTSprite* Sprite);
clTSprite* clSprite_Create();
// Frees Sprite and everything below it in both trees: unlinked from their parents and the module's
// list, frames and keys freed; the shared images stay on the texture list.
void clSprite_Free(clTSprite* Sprite);
void clSprite_SetParent(clTSprite* Sprite, clTSprite* Parent);
void clSprite_SetParentDraw(clTSprite* Sprite, clTSprite* ParentDraw);
clTSprite* clSprite_GetByID(clTSprite* Sprite, uint16_t id);
clTTexture* clTexture_Get(const std::string& FileName);
clTTexture* clTexture_Load(const std::string& FileName);
clTFrame* clFrame_Create();
// Triangulates the outline (nothing for an outline that crosses itself) and maps the corners to
// the texture.
void clFrame_Triangulate(clTFrame* Frame, clTTexture* Tex);

void clM_SetPos(clMatrix& M, float X, float Y);
void clM_Translate(clMatrix& M, float X, float Y);
void clM_Scale(clMatrix& M, float sX, float sY);
clMatrix clM_FromAngle(float Angle);  // radians
clMatrix clM_Mul(const clMatrix& M1, const clMatrix& M2);
clTPoint clM_VMul(const clTPoint& v, const clMatrix& M);
float cls_Lineal(float p1, float p2, float tc, float t);
float cls_Smooth(float p0, float p1, float p2, float p3, float tc, float t);
// The value of a key list at frame F; an empty list leaves the outputs unchanged.
void cls_CalcKF(const clTKeyFrame* List, float F, float& S1, float& S2, bool WantS2);

}  // namespace CoolSprite
