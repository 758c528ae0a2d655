/*
 * Draws simple widgets with the engine link's flat primitives or with tiled skin pieces, and runs
 * the image-pattern mouse cursor. File-local helpers turn a float colour into the link's RGB plus
 * a 0..255 alpha, find skin pieces that have a drawable size, and place a check box's caption.
 * Each widget's Render uses these helpers, and both windows then call TPHXContainer::Render so
 * their children draw over the frame. Each stream method handles its base class's block first and
 * reads its own fields back in the order it writes them. The cursor keeps its pattern, frame count
 * and tick total from one SetCursor, Update or Render call to the next.
 */
#include "scene/phxHiddenObject_plainwidgets.h"

#include <cstdio>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_render.h"
#include "engine/zgl_window.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_stream.h"

namespace phxHiddenObject {

using phxSkin::TPHXSkinElement;

namespace {

// Widest text a caption is measured against: it never wraps.
constexpr int32_t kNoWrap = 1000000;
constexpr uint8_t kCrossAlpha = 150;
constexpr uint16_t kCircleQuality = 32;
// The animated cursor steps to its next frame once this many seconds have gathered.
constexpr float kCursorFrameTime = 0.1f;

// Scales a 0..1 alpha to a byte, so 0.4 gives 102.
uint8_t Alpha255(float Alpha) { return uint8_t(platform::RoundToInt(Alpha * 255)); }

// A rectangle of the GUI's primitives in a colour at its own alpha.
void DrawRect(float X, float Y, float W, float H, const TColor4f& Color, uint32_t FX) {
  phxEngineLink::EngineLink().DrawRect(X, Y, W, H, ColorToRGB(Color), Alpha255(Color.Alpha), FX);
}

void DrawRect(const TRectf& R, const TColor4f& Color, uint32_t FX) {
  DrawRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, Color, FX);
}

// The caption of a check box or radio button at its right, centred on its height.
void DrawSideCaption(TPHXCheckbox& Box, const TRectf& Client) {
  // Without a font the caption is skipped.
  phxFont::TPHXFont* font = Box.GetFont().GetFont();
  if (!font) return;
  const std::string& caption = Box.GetCaptionLocalized();
  // kNoWrap keeps the caption on one line, so this is one line's height.
  const float height = float(font->TextHeight(caption, kNoWrap));
  // The caption starts at the box's right edge and is centred on the control's height: a 20-high
  // box with 14-high text puts it 3 below the top.
  Box.GetFont().TextOut(caption, Client.Right, Client.Top + (Box.GetHeight() - height) / 2,
                        Box.GetFinalAlpha());
}

// A skin piece that can be drawn: present and of some width and height.
TPHXSkinElement* Piece(phxSkin::TPHXSkin* Skin, const char* Name) {
  TPHXSkinElement* element = Skin ? Skin->GetElements().Find(Name) : nullptr;
  // Refusing pieces of zero width or height also stops the tiling loops below, which step by a
  // piece's size, from never ending.
  return element && element->GetWidth() > 0 && element->GetHeight() > 0 ? element : nullptr;
}

// Draws skin pieces at the renderer's layer in the window's final alpha; a negative size mirrors.
struct PieceDrawer {
  float Layer;
  float Alpha;
  void operator()(const TPHXSkinElement& Piece, float X, float Y, float W, float H) const {
    Piece.Render(nullptr, TVector3f{X, Y, Layer}, TVector2f{W, H}, Alpha, 0xFFFFFF);
  }
};

}  // namespace

// ---- tiled frame window -----------------------------------------------------------------------

void TPHXWindowFrame::Render(TPHXGuiRenderer* Renderer) {
  phxSkin::TPHXSkin* skin = FEngine->GetSkin();
  // This test looks up "frame1.back" without checking its size, so a back piece of no size still
  // lets the edges and children draw, just without tiles.
  if (!skin || !skin->GetElements().Find("frame1.back")) return;
  // Without a renderer the pieces go to layer 0.
  const PieceDrawer draw{Renderer ? Renderer->GetLayer() : 0, GetFinalAlpha()};
  const TRectf r = GetClientRect();
  if (TPHXSkinElement* back = Piece(skin, "frame1.back")) {
    const float w = float(back->GetWidth()), h = float(back->GetHeight());
    // Scissoring to the client rectangle clips the last row and column of tiles, which overhang
    // it.
    zgl::scissor_Begin(platform::RoundToInt(r.Left), platform::RoundToInt(r.Top),
                       platform::RoundToInt(r.Right - r.Left), platform::RoundToInt(r.Bottom - r.Top), true);
    // The loops also run when y or x equals the far edge: a 100-high client with 32-high tiles
    // gets rows at 0, 32, 64 and 96, and the last is cut to 4 pixels.
    for (float y = r.Top; !(y > r.Bottom); y += h)
      for (float x = r.Left; !(x > r.Right); x += w) draw(*back, x, y, w, h);
    zgl::scissor_End();
  }
  // These stay 0 when there is no corner piece, so the edge runs then start from the rectangle's
  // corners.
  float cornerW = 0, cornerH = 0;
  if (TPHXSkinElement* corner = Piece(skin, "frame1.b")) {
    const float w = cornerW = float(corner->GetWidth()), h = cornerH = float(corner->GetHeight());
    // Each corner is centred on its rectangle corner, and the other three use negative sizes so
    // the same piece is mirrored across x, y or both.
    draw(*corner, r.Left - w / 2, r.Top - h / 2, w, h);
    draw(*corner, r.Right + w / 2, r.Top - h / 2, -w, h);
    draw(*corner, r.Left - w / 2, r.Bottom + h / 2, w, -h);
    draw(*corner, r.Right + w / 2, r.Bottom + h / 2, -w, -h);
  }
  if (TPHXSkinElement* edge = Piece(skin, "frame1.h")) {
    const float w = float(edge->GetWidth()), h = float(edge->GetHeight());
    // Each run starts one piece before the corner's far side and stops half a corner short of the
    // right. With left 0, right 100, a corner 16 wide and an edge 10 wide, x goes 6, 16 … 86,
    // giving nine pieces placed from 1 to 81.
    for (float x = r.Left + cornerW - w; x < r.Right - cornerW / 2; x += w) {
      draw(*edge, x - w / 2, r.Top - h / 2, w, h);
      // The bottom run is mirrored vertically, like the bottom corners.
      draw(*edge, x - w / 2, r.Bottom + h / 2, w, -h);
    }
  }
  if (TPHXSkinElement* side = Piece(skin, "frame1.v")) {
    const float w = float(side->GetWidth()), h = float(side->GetHeight());
    for (float y = r.Top + cornerH - h; y < r.Bottom - cornerH / 2; y += h) {
      // The sides sit a whole piece width outside the rectangle, the right one mirrored, and are
      // spaced like the top and bottom runs.
      draw(*side, r.Left - w, y - h / 2, w, h);
      draw(*side, r.Right + w, y - h / 2, -w, h);
    }
  }
  // Flushing sends the frame out before the children draw over it.
  if (Renderer) Renderer->Flush();
  TPHXContainer::Render(Renderer);
}

// ---- flat window ------------------------------------------------------------------------------

TPHXWindowBasic::TPHXWindowBasic(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXWindow(AEngine, AParent),
      FBackColor(std::make_unique<TPHXColor>(DefaultBackColor)),
      FBorderColor(std::make_unique<TPHXColor>(DefaultBorderColor)),
      FFont(std::make_unique<TPHXGuiFont>(this)),
      FHeaderColor(std::make_unique<TPHXColor>(clrGray)) {}

void TPHXWindowBasic::AfterCreate() {
  TPHXWindow::AfterCreate();
  FTitle = GetName();
}

void TPHXWindowBasic::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float width = r.Right - r.Left;
  DrawRect(r, FBackColor->GetColor4f(), PR2D_FILL);
  if (phxFont::TPHXFont* font = FFont->GetFont()) {
    // The header bar's height is the font's width of "W".
    const float h = float(font->TextWidth(std::string("W")));
    // The header fill sits one pixel inside its smooth outline.
    DrawRect(r.Left + 1, r.Top + 1, width - 2, h - 2, FHeaderColor->GetColor4f(), PR2D_FILL);
    DrawRect(r.Left, r.Top, width, h, FBorderColor->GetColor4f(), PR2D_SMOOTH);
    FFont->TextOut(TRectf{r.Left, r.Right, r.Top, r.Top + h}, FTitle, 1.0f, taCenter, false, 0, 0, 1.0f);
  }
  // The outer outline is drawn last, with no flags, over the back and the header.
  DrawRect(r, FBorderColor->GetColor4f(), 0);
  TPHXContainer::Render(Renderer);
}

// ---- flat button ------------------------------------------------------------------------------

TPHXButtonBasic::TPHXButtonBasic(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXButton(AEngine, AParent),
      FBackColor(std::make_unique<TPHXColor>(DefaultBackColor)),
      FBorderColor(std::make_unique<TPHXColor>(DefaultBorderColor)),
      FHoverColor(std::make_unique<TPHXColor>(DefaultHoverColor)) {}

void TPHXButtonBasic::Render(TPHXGuiRenderer*) {
  TRectf r = GetClientRect();
  // Disabled wins over hover, and hover wins over the back colour.
  const TColor4f state = !FEnabled                    ? clrGray
                         : (FControlStates & csHover) ? FHoverColor->GetColor4f()
                                                      : FBackColor->GetColor4f();
  if (FControlStates & csPressed) r = TRectf{r.Left + 1, r.Right + 1, r.Top + 1, r.Bottom + 1};
  DrawRect(r, state, PR2D_FILL);
  if (phxFont::TPHXFont* font = GetFont().GetFont()) {
    // The caption gets a box one line tall at the button's top, centred across its width.
    const float h = float(font->TextHeight(std::string("W"), kNoWrap));
    GetFont().TextOut(TRectf{r.Left, r.Right, r.Top, r.Top + h}, GetCaptionLocalized(), 1.0f, taCenter, false,
                      0, 0, 1.0f);
  }
  // The border goes over both the fill and the caption.
  DrawRect(r, FBorderColor->GetColor4f(), PR2D_SMOOTH);
}

// ---- check box and radio button ---------------------------------------------------------------

TPHXCheckBoxBasic::TPHXCheckBoxBasic(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXCheckbox(AEngine, AParent) {
  SetWidth(20);
  SetHeight(20);
}

void TPHXCheckBoxBasic::Render(TPHXGuiRenderer*) {
  const TRectf r = GetClientRect();
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  // The blue fill comes first, then the white cross and outline at kCrossAlpha over it.
  DrawRect(r, clrBlue, PR2D_FILL);
  const uint32_t white = ColorToRGB(clrWhite);
  if (GetChecked()) {
    // The cross runs corner to corner, one pixel inside the box.
    engine.DrawLine(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, white, kCrossAlpha, PR2D_SMOOTH);
    engine.DrawLine(r.Left + 1, r.Bottom - 1, r.Right - 1, r.Top + 1, white, kCrossAlpha, PR2D_SMOOTH);
  }
  engine.DrawRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, white, kCrossAlpha, PR2D_SMOOTH);
  DrawSideCaption(*this, r);
}

TPHXRadioButtonBasic::TPHXRadioButtonBasic(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXCheckbox(AEngine, AParent) {
  SetWidth(20);
  SetHeight(20);
}

void TPHXRadioButtonBasic::LoadFromStream(TStream& Stream) {
  TPHXCheckbox::LoadFromStream(Stream);
  // The group follows the check box's block, in the order SaveToStream writes it.
  FGroup = Stream.ReadValue<int32_t>();
}

void TPHXRadioButtonBasic::SaveToStream(TStream& Stream) {
  TPHXCheckbox::SaveToStream(Stream);
  Stream.WriteValue<int32_t>(FGroup);
}

void TPHXRadioButtonBasic::SetChecked(bool Value) {
  TPHXCheckbox::SetChecked(Value);
  // Only checking reaches out. Other buttons are unchecked with false, which does not search
  // again, so there is no endless recursion. The search starts at the engine's root, so a group
  // spans the whole GUI, not only siblings.
  if (Value && FEngine->GetRoot()) DesmarcaOutrosRadio(*FEngine->GetRoot());
}

void TPHXRadioButtonBasic::DesmarcaOutrosRadio(TPHXContainer& AContainer) {
  for (TPHXControl* child : AContainer.GetControls()->GetList()) {
    // A button never unchecks itself, and buttons of other groups are left alone.
    if (auto* radio = dynamic_cast<TPHXRadioButtonBasic*>(child);
        radio && radio != this && radio->FGroup == FGroup)
      radio->SetChecked(false);
    // Every container child is searched as well, so buttons inside nested windows are reached.
    if (auto* container = dynamic_cast<TPHXContainer*>(child)) DesmarcaOutrosRadio(*container);
  }
}

void TPHXRadioButtonBasic::Render(TPHXGuiRenderer*) {
  const TRectf r = GetClientRect();
  phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
  // The radius comes from the width alone: a width of 20 gives 10, and the checked disc below gets
  // 5.
  const float x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2, radius = GetWidth() / 2;
  const uint32_t white = ColorToRGB(clrWhite);
  engine.DrawCircle(x, y, radius, ColorToRGB(clrBlue), 255, kCircleQuality, PR2D_SMOOTH);
  if (GetChecked()) engine.DrawCircle(x, y, radius - 5, white, kCrossAlpha, kCircleQuality, PR2D_FILL);
  engine.DrawCircle(x, y, radius, white, 255, kCircleQuality, PR2D_SMOOTH);
  DrawSideCaption(*this, r);
}

// ---- rectangle and colour panel ---------------------------------------------------------------

void TPHXRect::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  // Read in the order SaveToStream writes: colour, then the fill flag.
  FColor = Stream.ReadValue<uint32_t>();
  FFill = ReadBool(Stream);
}

void TPHXRect::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  Stream.WriteValue<uint32_t>(FColor);
  WriteBool(Stream, FFill);
}

void TPHXRect::Render(TPHXGuiRenderer* Renderer) {
  // The base control renders first.
  TPHXControl::Render(Renderer);
  // The alpha is the parent's times the control's own: 0.5 and 0.8 give 0.4, which is 102. With no
  // parent the control's own alpha is used alone.
  const float parentAlpha = FParent ? FParent->GetAlpha() : 1;
  // Drawn at FPosition and FSize rather than the client rectangle; with FFill off only the smooth
  // outline is drawn.
  phxEngineLink::EngineLink().DrawRect(FPosition.X, FPosition.Y, FSize.X, FSize.Y, FColor,
                                       Alpha255(parentAlpha * FAlpha), FFill ? PR2D_FILL : PR2D_SMOOTH);
}

TPHXColorFrame::TPHXColorFrame(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent), FColor(std::make_unique<TPHXColor>(1.0f, 1.0f, 1.0f, 1.0f)) {}

void TPHXColorFrame::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FColor->LoadFromStream(Stream);
}

void TPHXColorFrame::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  FColor->SaveToStream(Stream);
}

void TPHXColorFrame::Render(TPHXGuiRenderer*) { DrawRect(GetClientRect(), FColor->GetColor4f(), PR2D_FILL); }

// ---- custom cursor ----------------------------------------------------------------------------

namespace {

// The window's cursor numbers of the names the scene uses; 0 for a name it does not know.
uint32_t CursorNumber(const std::string& Name) {
  static const struct {
    const char* Name;
    uint32_t Number;
  } numbers[] = {{"seta", 1},   {"cursor", 1},  {"lupa", 2},      {"get", 3},
                 {"up", 4},     {"down", 5},    {"left", 6},      {"right", 7},
                 {"upleft", 8}, {"upright", 9}, {"downleft", 10}, {"downright", 11}};
  // Matching is exact. "seta" and "cursor" both give 1.
  for (const auto& entry : numbers)
    if (Name == entry.Name) return entry.Number;
  return 0;
}

std::string Numbered(const std::string& Stem, int32_t Number) { return Stem + std::to_string(Number); }

}  // namespace

TCustomCursor::TCustomCursor(phxImage::TPHXImage* AImage, int32_t APatternIndex) : FImage(AImage) {
  // A null image leaves the pattern index at -1, so Render draws nothing.
  if (!FImage) return;
  FPatternIndex = APatternIndex;
  // An out-of-range index is still kept, but with no name.
  if (APatternIndex >= 0 && APatternIndex < FImage->GetPatterns().GetCount())
    FPatternName = FImage->GetPatterns()[APatternIndex].Name;
}

void TCustomCursor::SetCursor(const std::string& APatternName) {
  // Unknown names give 0, so the window's cursor stays as it was; this step runs even with no
  // image or an unchanged name.
  if (const uint32_t number = CursorNumber(APatternName)) zgl::ActiveCursor = number;
  // Asking again for the current name returns here, so an animation is not restarted on every
  // call. The test is against the name asked for, even when a fallback is the one shown.
  if (!FImage || APatternName == FPatternNameOriginal) return;
  const phxImage::TPHXPatternList& patterns = FImage->GetPatterns();
  FPatternIndex = patterns.IndexOf(APatternName);
  FPatternName = FPatternNameOriginal = APatternName;
  // The fallbacks are tried in order only while nothing is found. If neither exists, the index
  // stays -1 with the name "cursor", and Render draws nothing.
  for (const char* fallback : {"cursor-seta", "cursor"}) {
    if (FPatternIndex >= 0) break;
    FPatternIndex = patterns.IndexOf(fallback);
    FPatternName = fallback;
  }
  FFrames = 0;
  FFrame = 0;
  while (patterns.IndexOf(Numbered(FPatternNameOriginal, FFrames + 1)) >= 0) FFrame = ++FFrames;
  SelectFrame();
}

void TCustomCursor::SelectFrame() {
  // Frame 0 means no animation, so the pattern chosen by SetCursor stays. A frame above 0 exists
  // only after SetCursor found an image.
  if (FFrame <= 0) return;
  FPatternName = Numbered(FPatternNameOriginal, FFrame);
  FPatternIndex = FImage->GetPatterns().IndexOf(FPatternName);
}

void TCustomCursor::Update(float MoveCount) {
  // Nothing is counted for a still cursor.
  if (FFrames <= 0) return;
  FFrameTickCount += MoveCount;
  // The total must be strictly above 0.1: steps of 0.04 reach 0.12 and advance on the third call.
  // The excess is dropped, not carried over.
  if (!(FFrameTickCount > kCursorFrameTime)) return;
  FFrameTickCount = 0;
  // After the last frame the animation wraps back to 1.
  FFrame = FFrame >= FFrames ? 1 : FFrame + 1;
  SelectFrame();
}

void TCustomCursor::Render() {
  if (!FImage || FPatternIndex < 0 || !FVisible) return;
  // "seta" counts only after the first character, as in "cursor-seta", so a plain "seta" is drawn
  // centred. Any name holding "cursor" is drawn by its corner.
  const size_t seta = FPatternName.find("seta");
  const bool byCorner =
      (seta != std::string::npos && seta >= 1) || FPatternName.find("cursor") != std::string::npos;
  FImage->Draw(float(zgl::mouse_X()), float(zgl::mouse_Y()), FPatternIndex, 1, 0, 255, 0xFFFFFF, byCorner,
               phxImage::dfNormal, zgl::FX_BLEND, 1, 1);
}

}  // namespace phxHiddenObject
