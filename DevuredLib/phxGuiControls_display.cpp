/*
 * Implements display controls: a spinner drawn as twelve coloured spokes, an animation player, a
 * list of fading messages, an action bar of shortcut slots, a page control that swaps which
 * children are attached, and a panel placed by its own transform. Update advances per-frame state
 * such as spinner progress, message lifetimes and animation frames. Render then draws from that
 * state through the skin, the font and the renderer's vertex buffer. Streams hold the base
 * control's fields, followed by each control's own fields in a fixed order.
 */
#include "DevuredLib/phxGuiControls.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxGuiControls_shared.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_mouse.h"
#include "platform/rounding.h"

namespace phxGuiControls {

using phxSkin::TPHXSkinElement;

// ---- TPHXSpinner ------------------------------------------------------------------------------

TPHXSpinner::TPHXSpinner(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent), FSkin(std::make_unique<TPHXSpinnerSkin>(this)) {
  FSize = {32, 32};
}

void TPHXSpinner::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  // Progress wraps to stay below 1, so one full turn takes one unit of frame time.
  FProgress += FrameTime;
  if (FProgress > 1) FProgress -= 1;
}

void TPHXSpinner::Render(TPHXGuiRenderer* Renderer) {
  if (!Renderer) return;
  // The spinner only fills the renderer's buffer, so the flush that follows is what draws it;
  // without a renderer nothing is drawn.
  RenderSpinner(Renderer->GetDevice(), Renderer->GetBuffer(), GetFinalAlpha(), GetClientRect());
  Renderer->Flush();
}

void TPHXSpinner::RenderSpinner(void*, TPHXVertexList& Buffer, float Alpha, const TRectf& Rect) const {
  constexpr float kDegree = 3.14159265358979f / 180;
  const float width = FSize.X, height = FSize.Y;  // copies: the packed vector's fields are unaligned
  // Spokes span from a quarter to a half of the shorter side, so they stay round in a non-square
  // control.
  const float side = width < height ? width : height;
  const float inner = side * 0.25f, outer = side * 0.5f;
  const TVector2f centre{Rect.Left + FSize.X / 2, Rect.Top + FSize.Y / 2};
  TRectf tex{0, 0, 0, 0};
  if (TPHXSkinElement* spoke = FSkin->GetSpoke()) tex = spoke->GetTextureCoords();
  TColor4f colour = Color4f(FColor1, Alpha);
  const TColor4f last = Color4f(FColor2, Alpha);
  // Each spoke moves one twelfth of the way from FColor1 toward FColor2; the twelfth spoke gets
  // eleven steps. Alpha does not change.
  const TColor4f step{(last.Red - colour.Red) / 12, (last.Green - colour.Green) / 12,
                      (last.Blue - colour.Blue) / 12, 0};
  // The lead spoke snaps to 30-degree positions: progress 0 gives -90 degrees and progress 0.5
  // gives 90.
  float angle = static_cast<float>(platform::RoundToInt(12 * FProgress - 3) * 30);
  auto vertex = [&](float Radius, float Degrees, float U, float V) {
    TPHXVertex v;
    v.TexCoord = {U, V};
    v.Color = colour;
    v.Normal = {0, 0, 1};
    v.Position = {centre.X + Radius * std::cos(Degrees * kDegree),
                  centre.Y + Radius * std::sin(Degrees * kDegree), 0};
    Buffer.Add(v);
  };
  // Each spoke is a quad of four vertices 15 degrees wide, and each lies 30 degrees behind the one
  // before, making 48 vertices in all.
  for (int spokeIndex = 0; spokeIndex < 12; ++spokeIndex) {
    const float a = angle - 7.5f, b = angle + 7.5f;
    vertex(inner, a, tex.Left, tex.Bottom);
    vertex(outer, a, tex.Left, tex.Top);
    vertex(outer, b, tex.Right, tex.Top);
    vertex(inner, b, tex.Right, tex.Bottom);
    colour.Red += step.Red;
    colour.Green += step.Green;
    colour.Blue += step.Blue;
    angle -= 30;
  }
}

void TPHXSpinner::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXSpinner::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FProgress = Stream.ReadValue<float>();
  FColor1 = Stream.ReadValue<uint32_t>();
  FColor2 = Stream.ReadValue<uint32_t>();
  FSkin->LoadFromStream(Stream);
}

void TPHXSpinner::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  Stream.WriteValue<float>(FProgress);
  Stream.WriteValue<uint32_t>(FColor1);
  Stream.WriteValue<uint32_t>(FColor2);
  FSkin->SaveToStream(Stream);
}

// ---- TPHXAnimationCtrl ------------------------------------------------------------------------

TPHXAnimationCtrl::TPHXAnimationCtrl(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent), FAnimation(std::make_unique<TPHXGuiAnimation>(AEngine)) {
  FSize = {32, 32};
}

void TPHXAnimationCtrl::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  // The transform is refreshed every update, before the animation advances.
  Transform();
  const bool wasActive = FAnimation->GetState().Active;
  FAnimation->Update(FrameTime);
  // The end script fires once, on the update where the animation goes from active to inactive.
  if (wasActive && !FAnimation->GetState().Active) RunEvent(FOnAnimationEnd);
}

void TPHXAnimationCtrl::Render(TPHXGuiRenderer*) {
  // The image is loaded on demand by assigning the animation's name again.
  if (!FAnimation->GetphxImage()) FAnimation->SetAnimationName(FAnimation->GetAnimation());
  // Nothing draws until both the animation data and its image exist.
  if (!FAnimation->GetphxAnimation() || !FAnimation->GetphxImage()) return;
  const TRectf r = GetClientRect();
  FAnimation->Draw(r.Left, r.Top, FScale, FRotation);
}

void TPHXAnimationCtrl::Loaded() {
  TPHXControl::Loaded();
  // Each update moves at most one frame: ten of them put an animation of up to ten frames on its
  // last one, quietly.
  for (int i = 0; i < 10; ++i) FAnimation->Update(1e15f);
  // The name is assigned again after the fast-forward, which also loads the image.
  FAnimation->SetAnimationName(FAnimation->GetAnimation());
}

void TPHXAnimationCtrl::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  ReadString(Stream, FOnAnimationEnd);
  FAnimation->LoadFromStream(Stream);
}

void TPHXAnimationCtrl::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  WriteWideString(Stream, FOnAnimationEnd);
  FAnimation->SaveToStream(Stream);
}

// ---- TPHXMessageBox ---------------------------------------------------------------------------

TPHXMessageBox::TPHXMessageBox(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent) {
  SetMessageCount(10);
  FFont = std::make_unique<TPHXGuiFont>(this);
  SetMessageTime(5);
}

void TPHXMessageBox::SetMessageCount(int32_t Value) {
  // Negative counts clamp to zero, which leaves Add with nowhere to write.
  if (Value < 0) Value = 0;
  if (Value == FMessageCount) return;
  FMessageCount = Value;
  // Resizing keeps the messages that fit in the new length.
  FMessageList.resize(static_cast<size_t>(Value));
}

void TPHXMessageBox::Add(const std::string& Text) { Add(Text, FMessageTime); }

void TPHXMessageBox::Add(const std::string& Text, float Time) {
  // The text always goes into the first slot, replacing whatever that slot held.
  if (FMessageList.empty()) return;
  TPHXMessage& first = FMessageList.front();
  first.Visible = true;
  first.Time = Time;
  first.Text = Text;
  first.ColorTop = clrWhite;
  first.ColorBottom = clrWhite;
}

void TPHXMessageBox::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  for (TPHXMessage& m : FMessageList) {
    m.Time -= FrameTime;
    // Every slot counts down, and hides once its time reaches zero.
    if (m.Time <= 0) m.Visible = false;
  }
}

void TPHXMessageBox::Render(TPHXGuiRenderer*) {
  phxFont::TPHXFont* font = FFont->GetFont();
  if (!font) return;
  const TRectf r = GetClientRect();
  const float finalAlpha = GetFinalAlpha();
  float y = r.Top;
  for (const TPHXMessage& m : FMessageList) {
    if (!m.Visible) continue;
    // Alpha rises as the time runs out: with a message time of 5 and 4 left, alpha is 0.2 of the
    // control's; with 1 left, it is 0.8.
    const float alpha = (1 - m.Time / FMessageTime) * finalAlpha;
    font->TextOut(r.Left, y, Utf8ToUtf16(m.Text), Color4f(m.ColorTop, alpha), Color4f(m.ColorBottom, alpha),
                  0, 1);
    // Only visible messages take up a line, so the visible ones stack with no gaps.
    y += static_cast<float>(font->GetHeight());
  }
}

// ---- TPHXActionBar ----------------------------------------------------------------------------

void TPHXActionButton::SetAction(phxGuiProject::TPHXAction* Value) {
  FAction = Value;
  FActionName = Value ? Value->GetName() : std::string();
}

TPHXActionBar::TPHXActionBar(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXControl(AEngine, AParent),
      FFont(std::make_unique<TPHXGuiFont>(this)),
      FSkin(std::make_unique<TPHXActionSkin>(this)) {
  FSize = {128, 32};
}

TPHXActionButton* TPHXActionBar::AddButton() {
  // The index passed is the count before the push, so buttons are numbered from 0 in the order
  // they are added.
  FButtons.push_back(std::make_unique<TPHXActionButton>(this, GetButtonCount()));
  return FButtons.back().get();
}

void TPHXActionBar::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  FSkin->SetSkin(Skin);
}

void TPHXActionBar::Render(TPHXGuiRenderer* Renderer) {
  const TRectf r = GetClientRect();
  const float alpha = GetFinalAlpha();
  const float width = static_cast<float>(FButtonSize.X);
  // Slots sit side by side, each FButtonSize.X wide, starting at the client rectangle's left edge.
  TRectf slot{r.Left, r.Left + width, r.Top, r.Top + FButtonSize.Y};
  for (int32_t i = 0; i < GetButtonCount(); ++i) {
    RenderSlot(Renderer, i, slot, alpha);
    slot.Left += width;
    slot.Right += width;
  }
}

void TPHXActionBar::RenderSlot(TPHXGuiRenderer* Renderer, int32_t Index, const TRectf& Slot, float Alpha) {
  // Pressed and hover looks apply only to the slot under the mouse; disabled applies to every
  // slot.
  const bool here = Index == FButtonIndex;
  TPHXSkinElement* element = FSkin->GetNormal();
  if (!FEnabled) {
    element = FSkin->GetDisabled();
  } else if ((FControlStates & csPressed) && here) {
    element = FSkin->GetPressed();
  } else if ((FControlStates & csHover) && here) {
    element = FSkin->GetHover();
  }
  DrawElement(element, Renderer, Slot.Left, Slot.Top,
              {static_cast<float>(FButtonSize.X), static_cast<float>(FButtonSize.Y)}, Alpha);
  const TPHXActionButton& button = *FButtons[Index];
  if (phxGuiProject::TPHXAction* action = button.GetAction()) {
    TPHXGuiPicture& icon = action->GetIcon();
    // The halving truncates toward zero before the sum is rounded.
    const int32_t dx = (FButtonSize.X - icon.GetWidth()) / 2;
    const int32_t dy = (FButtonSize.Y - icon.GetHeight()) / 2;
    icon.Draw(static_cast<float>(platform::RoundToInt(Slot.Left + dx)),
              static_cast<float>(platform::RoundToInt(Slot.Top + dy)));
  }
  if (phxFont::TPHXFont* font = FFont->GetFont()) {
    // The shortcut text is drawn at the slot's top-left corner, over the icon.
    font->TextOut(Slot.Left, Slot.Top, Utf8ToUtf16(phxEvents::ShortCutToString(button.GetShortcut())));
  }
}

void TPHXActionBar::mouseMoved(const TPHXMouseEvent& Event) {
  TPHXControl::mouseMoved(Event);
  const TRectf r = GetClientRect();
  // The slot under the mouse: 70 pixels in, with 32-pixel buttons, gives index 2. The index is not
  // clamped to the button count.
  FButtonIndex = platform::RoundToInt(Event.X - r.Left) / FButtonSize.X;
}

void TPHXActionBar::mouseReleased(const TPHXMouseEvent& Event) {
  if (FEnabled) PointInControl(Event.X, Event.Y, false);
}

void TPHXActionBar::controlDropped(const TPHXMouseEvent& Event, TPHXControl* Control) {
  TPHXControl::controlDropped(Event, Control);
  // The dropped control handles the drop itself; a drop onto the bar itself is ignored.
  if (Control && Control != this) Control->TakeDroppedActionBar();
}

void TPHXActionBar::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  // Existing buttons are discarded first, so loading replaces the bar's contents rather than
  // adding to them.
  FButtons.clear();
  const int32_t count = Stream.ReadValue<int32_t>();
  // A zero or negative count leaves the bar empty.
  for (int32_t i = 0; i < count; ++i) {
    TPHXActionButton* button = AddButton();
    button->SetShortcut(Stream.ReadValue<uint16_t>());
    button->SetActionName(ReadString(Stream));
  }
  FFont->LoadFromStream(Stream);
  FSkin->LoadFromStream(Stream);
}

void TPHXActionBar::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  Stream.WriteValue<int32_t>(GetButtonCount());
  for (const auto& button : FButtons) {
    Stream.WriteValue<uint16_t>(button->GetShortcut());
    WriteWideString(Stream, button->GetActionName());
  }
  FFont->SaveToStream(Stream);
  FSkin->SaveToStream(Stream);
}

// ---- TPHXPageControl --------------------------------------------------------------------------

TPHXPageControl::TPHXPageControl(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXContainer(AEngine, AParent) {
  FSize = {256, 256};
}

TPHXPageControl::~TPHXPageControl() {
  // Collects, once each, the parentless controls that pages or detached lists still know of, and
  // deletes them; controls that have a parent are not deleted here.
  std::vector<TPHXControl*> resting;
  for (const auto& page : FPages) {
    for (TPHXControl* c : page->GetControls()) {
      if (!c->GetParent() && std::find(resting.begin(), resting.end(), c) == resting.end()) {
        resting.push_back(c);
      }
    }
  }
  for (TPHXControl* c : FDetached) {
    if (!c->GetParent() && std::find(resting.begin(), resting.end(), c) == resting.end()) {
      resting.push_back(c);
    }
  }
  for (TPHXControl* c : resting) delete c;
}

TPHXPage* TPHXPageControl::AddPage() {
  FPages.push_back(std::make_unique<TPHXPage>());
  return FPages.back().get();
}

void TPHXPageControl::ControlAdded(TPHXControl* Control) {
  TPHXContainer::ControlAdded(Control);
  // With no current page, a control joins only the container, and no page lists it.
  if (!FPage) return;
  std::vector<TPHXControl*>& list = FPage->GetControls();
  // Duplicates are skipped, so re-attaching a control on a page switch does not list it twice.
  if (std::find(list.begin(), list.end(), Control) == list.end()) list.push_back(Control);
}

void TPHXPageControl::ControlRemoved(TPHXControl* Control) {
  TPHXContainer::ControlRemoved(Control);
  if (!FPage) return;
  std::vector<TPHXControl*>& list = FPage->GetControls();
  list.erase(std::remove(list.begin(), list.end(), Control), list.end());
}

void TPHXPageControl::SetPageIndex(int32_t Value) {
  FPageIndex = Value;
  // An index out of range leaves no current page, and every child ends up detached.
  FPage = Value >= 0 && Value < GetPageCount() ? FPages[Value].get() : nullptr;
  // The page's controls are copied, without duplicates, before any child is detached, so the set
  // to re-attach is fixed before the container's list changes.
  std::vector<TPHXControl*> shown;
  if (FPage) {
    for (TPHXControl* c : FPage->GetControls()) {
      if (std::find(shown.begin(), shown.end(), c) == shown.end()) shown.push_back(c);
    }
  }
  // A copy is walked, since the loop detaches the very children it is iterating over.
  const std::vector<TPHXControl*> children = FControls->GetList();
  for (TPHXControl* c : children) {
    c->SetParent(nullptr);
    // Kept so that a control no page holds is still freed with the page control.
    if (std::find(FDetached.begin(), FDetached.end(), c) == FDetached.end()) FDetached.push_back(c);
  }
  // Re-attaching goes through ControlAdded, which finds each control already on the current page.
  for (TPHXControl* c : shown) c->SetParent(this);
}

// ---- TPHXPanel3D ------------------------------------------------------------------------------

TPHXPanel3D::TPHXPanel3D(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : TPHXContainer(AEngine, AParent), FFont(std::make_unique<TPHXGuiFont>(this)) {}

void TPHXPanel3D::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXContainer::SetSkin(Skin);
  using phxSkin::TPHXSkinFactory;
  // The panel's face uses the skin's normal-window element, and the mouse marker uses the
  // normal-checkbox element.
  FSkin = Skin ? Skin->FindState(TPHXSkinFactory::GetElementName(phxSkin::teWindowNormal)) : nullptr;
  FSkin2 = Skin ? Skin->FindState(TPHXSkinFactory::GetElementName(phxSkin::teCheckBoxNormal)) : nullptr;
}

void TPHXPanel3D::Transform() {
  TMatrix4f rotation = Matrix_RotationZ(FRotation);
  // The position goes into elements 12 to 14, the translation slots of the 4x4 matrix.
  rotation[12] = FPosition.X;
  rotation[13] = FPosition.Y;
  rotation[14] = 0;
  // The scale applies to X and Y only, with Z set to 0.
  FLocalTransform = Matrix_Multiply(Matrix_Scale(FScale, FScale, 0), rotation);
  FWorldTransform =
      FParent ? Matrix_Multiply(FParent->GetWorldTransform(), FLocalTransform) : FLocalTransform;
  FWorldPolygon->Assign(*FLocalPolygon);
  // The world polygon is rebuilt from the local one on each call, so transforms never accumulate.
  FWorldPolygon->Transform(FWorldTransform);
  if (FControls) {
    // Children are recomputed after this panel, because their world transforms build on this one.
    for (TPHXControl* c : FControls->GetList()) c->Transform();
  }
}

void TPHXPanel3D::mouseMoved(const TPHXMouseEvent& Event) {
  TPHXContainer::mouseMoved(Event);
  FMouseLocal = {static_cast<float>(Event.X), static_cast<float>(Event.Y)};
  // Maps the mouse position back through the inverse world transform, into the panel's own
  // coordinates.
  FMouseWorld = Matrix_TransformInv(FWorldTransform, FMouseLocal);
}

void TPHXPanel3D::Render(TPHXGuiRenderer* Renderer) {
  if (FSkin && Renderer) FSkin->Render(Renderer->GetBuffer(), FWorldTransform, GetFinalAlpha(), FSize);
  if (FSkin && FSkin2) {
    // Draws a 4 by 4 marker at the mapped mouse point; it is drawn only when the panel face
    // element also exists.
    FSkin2->Render(nullptr, TVector3f{FMouseWorld.X, FMouseWorld.Y, 0}, {4, 4}, 1, 0xFFFFFF);
  }
  if (phxFont::TPHXFont* font = FFont->GetFont()) {
    char digits[64];
    // Prints the mapped X coordinate with two decimals; 64 characters gives it ample room.
    const auto end =
        std::to_chars(digits, digits + sizeof(digits), FMouseWorld.X, std::chars_format::fixed, 2);
    font->TextOut(FWorldTransform, Utf8ToUtf16("X: " + std::string(digits, end.ptr)), clrWhite);
  }
  TPHXContainer::Render(Renderer);
}

void TPHXPanel3D::LoadFromStream(TStream& Stream) {
  TPHXContainer::LoadFromStream(Stream);
  FFont->LoadFromStream(Stream);
  // Recomputes the transforms right after loading, so the matrices and polygons match the loaded
  // position before the first update.
  Transform();
}

void TPHXPanel3D::SaveToStream(TStream& Stream) {
  TPHXContainer::SaveToStream(Stream);
  FFont->SaveToStream(Stream);
}

}  // namespace phxGuiControls
