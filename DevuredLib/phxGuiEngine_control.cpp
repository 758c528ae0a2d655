/*
 * Implements the base GUI control: naming, geometry and transform matrices, anchoring, z-order
 * within the parent's list, hit testing, property snapshots, mouse events, the per-frame update
 * and the binary control record. Setters store a value and, when it changed, call Moved, Resized
 * or Transform. Transform builds the local matrix from rotation, scale and position, multiplies it
 * under the parent's world matrix, and maps the local polygon into world space, which hit tests
 * then use. A control joins its parent's list in AfterCreate and leaves it in its destructor.
 * LoadFromStream checks a header and version, reads fields in the order SaveToStream writes them,
 * then applies anchor, visibility and transform.
 */
#include "DevuredLib/phxGuiEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_file.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_log.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_primitives_2d.h"
#include "engine/zgl_timers.h"
#include "platform/exception.h"
#include "platform/rounding.h"

namespace phxGuiEngine {

// ---- names ------------------------------------------------------------------------------------

namespace {

// Only ASCII letters and the underscore may start a name; digits may follow.
bool IsNameStart(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }
bool IsNameChar(char C) { return IsNameStart(C) || (C >= '0' && C <= '9'); }

[[noreturn]] void Fail(const std::string& Message) { throw platform::Exception(Message); }

// Seconds that end every running tween at once.
constexpr float kFinishTweens = 10000000.0f;

}  // namespace

// An empty name passes; otherwise "_a1" passes while "1a" and "a-b" fail.
bool CheckControlName(const std::string& Name) {
  if (Name.empty()) return true;
  if (!IsNameStart(Name[0])) return false;
  return std::all_of(Name.begin() + 1, Name.end(), IsNameChar);
}

// ---- TPHXControl: life ------------------------------------------------------------------------

TPHXControl::TPHXControl(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : FEngine(AEngine), FParent(AParent), FScriptHandle(phxScriptHandle::TPHXScriptKind::skControl, this) {
  // A null engine throws here, before anything else is built.
  if (!AEngine) Fail("Cannot create a TPHXGuiControl with a null engine.");
  FPivot = std::make_unique<TPivot>();
  FLocalPolygon = std::make_unique<TPHXGuiPolygon>();
  FWorldPolygon = std::make_unique<TPHXGuiPolygon>();
}

void TPHXControl::AfterCreate() {
  if (FParent && FParent->GetControls()) FParent->GetControls()->Add(this);
  GenerateName();
  FUseCamera = FParent ? FParent->GetUseCamera() : false;
  SetSkin(FEngine->GetSkin());
  SetSaveable(true);
  // SetScaleX(1) returns early when the value is unchanged, so a different value is stored first
  // to make it set the scale and run Transform.
  FScaleX = 0;  // forces the first transform below
  SetScaleX(1);
  SetScaleY(1);
}

TPHXControl::~TPHXControl() {
  // Nothing the engine holds may point here afterwards.
  FEngine->ForgetControl(this);
  // The control takes itself out of the parent's list; in a container being destroyed that list is
  // already gone, so this step is skipped.
  if (FParent && FParent->GetControls()) {
    FParent->GetControls()->Remove(this);
    FParent = nullptr;
  }
}

void TPHXControl::Dead(bool MataDeVerdade) {
  SetVisible(false);
  SetEnabled(false);
  // With MataDeVerdade the control also drops out of saved files.
  if (MataDeVerdade) SetSaveable(false);
  FisDead = true;
  // Only the control's own tweens end here: a whole update would walk the children (showing one
  // whose delayed show is pending) and, being dead, come back here for a tween too long to end in
  // one step, without end.
  if (GetAnimation().GetActive()) FAnimation->Update(kFinishTweens);
}

namespace {

// The number N when Name is Base followed by the decimal N (Base compared without regard to
// case, N without leading zeros), else 0.
int64_t NumberAfter(const std::string& Name, const std::string& Base) {
  // More than ten digits are rejected, so the int64 cannot overflow. With base "Button",
  // "Button12" gives 12 and "button3" gives 3, while "Button012" and "Button" give 0.
  if (Name.size() <= Base.size() || Name.size() > Base.size() + 10) return 0;
  if (!SameTextAscii(Name.substr(0, Base.size()), Base) || Name[Base.size()] == '0') return 0;
  int64_t number = 0;
  for (size_t i = Base.size(); i < Name.size(); ++i) {
    if (Name[i] < '0' || Name[i] > '9') return 0;
    number = number * 10 + (Name[i] - '0');
  }
  return number;
}

}  // namespace

void TPHXControl::GenerateName() {
  const std::string base = GetDefaultName();
  const TPHXControlList* siblings = FParent ? FParent->GetControls() : nullptr;
  // A control read from a file takes the name its record holds at once.
  if (!siblings || siblings->GetLoading()) {
    SetName(base);
    return;
  }
  // The first number not yet taken after the base: one walk over the siblings, so that making
  // many controls stays near-linear.
  std::vector<bool> taken(static_cast<size_t>(siblings->GetCount()) + 2, false);
  for (const TPHXControl* sibling : siblings->GetList()) {
    const int64_t number = NumberAfter(sibling->GetName(), base);
    if (number > 0 && number < int64_t(taken.size())) taken[size_t(number)] = true;
  }
  size_t first = 1;
  while (taken[first]) ++first;
  SetName(base + std::to_string(first));
}

void TPHXControl::SetName(const std::string& AValue) {
  // An invalid name throws and leaves FName unchanged.
  if (!CheckControlName(AValue)) Fail(AValue + " is not a valid name for the control.");
  FName = AValue;
}

// ---- TPHXControl: geometry --------------------------------------------------------------------

void TPHXControl::SetLeft(float AValue) {
  // An unchanged value skips Moved and Transform.
  if (AValue == FPosition.X) return;
  FPosition.X = AValue;
  Moved();
  Transform();
}

void TPHXControl::SetTop(float AValue) {
  if (AValue == FPosition.Y) return;
  FPosition.Y = AValue;
  Moved();
  Transform();
}

void TPHXControl::SetPosition(const TVector2f& Value) {
  if (Value.X == FPosition.X && Value.Y == FPosition.Y) return;
  FPosition = Value;
  Moved();
  Transform();
}

void TPHXControl::SetRotation(float AValue) {
  if (AValue == FRotation) return;
  FRotation = AValue;
  Moved();
  Transform();
}

void TPHXControl::SetWidth(float AValue) {
  // Negative widths are ignored, and the center follows at half the width; Resized runs, not
  // Transform.
  if (AValue == FSize.X || AValue < 0) return;
  FSize.X = AValue;
  FCenter.X = AValue * 0.5f;
  Resized();
}

void TPHXControl::SetHeight(float AValue) {
  if (AValue == FSize.Y || AValue < 0) return;
  FSize.Y = AValue;
  FCenter.Y = AValue * 0.5f;
  Resized();
}

void TPHXControl::SetSize(const TVector2f& Value) {
  if (Value.X == FSize.X && Value.Y == FSize.Y) return;
  // A negative width, or a height that is not positive (NaN included), is rejected.
  if (Value.X < 0 || !(Value.Y > 0)) return;
  FSize = Value;
  FCenter = {Value.X * 0.5f, Value.Y * 0.5f};
  Resized();
}

void TPHXControl::SetScale(float Value) {
  if (Value == FScale) return;
  FScale = Value;
  Transform();
}

void TPHXControl::SetScaleX(float Value) {
  if (Value == FScaleX) return;
  FScaleX = Value;
  Transform();
}

void TPHXControl::SetScaleY(float Value) {
  if (Value == FScaleY) return;
  FScaleY = Value;
  Transform();
}

void TPHXControl::SetAlpha(float Value) {
  FAlpha = Value;
  // Any alpha at or below 0 hides the control.
  SetVisible(Value > 0);
}

void TPHXControl::SetVisible(bool AValue) {
  // Show or Hide runs only when the value really changes.
  if (AValue == FVisible) return;
  FVisible = AValue;
  if (FVisible) {
    Show();
  } else {
    Hide();
  }
}

void TPHXControl::SetParent(TPHXContainer* AValue) {
  // Leaves the old list and joins the end of the new one, at the top of its z-order.
  if (FParent && FParent->GetControls()) FParent->GetControls()->Remove(this);
  FParent = AValue;
  if (FParent && FParent->GetControls()) FParent->GetControls()->Add(this);
  Transform();
}

TVector2f TPHXControl::AnchorReference() const {
  // Top-level controls anchor to the viewport, and all others to their parent's size.
  if (FParent && FParent != FEngine->GetRoot()) return FParent->GetSize();
  TViewporti v = FEngine->GetViewport();
  return {static_cast<float>(v.Width), static_cast<float>(v.Height)};
}

void TPHXControl::SetAnchor(TPHXAnchor AValue) {
  const TVector2f ref = AnchorReference();
  // Stores the distance to the right or bottom edge: with both sides set, what the size leaves
  // over, otherwise the gap from the position. For example, a reference of 800 and a left of 600
  // under anRight alone stores 200.
  if (AValue & anRight) FAnchorSize.Width = ref.X - ((AValue & anLeft) ? FSize.X : FPosition.X);
  if (AValue & anBottom) FAnchorSize.Height = ref.Y - ((AValue & anTop) ? FSize.Y : FPosition.Y);
  FAnchor = AValue;
}

void TPHXControl::ApplyAnchor() {
  const TVector2f ref = AnchorReference();
  // Writes the fields directly, so Moved and Resized do not run; continuing the example, a
  // reference of 1000 puts left at 800.
  if (FAnchor & anRight) {
    ((FAnchor & anLeft) ? FSize.X : FPosition.X) = ref.X - FAnchorSize.Width;
  }
  if (FAnchor & anBottom) {
    ((FAnchor & anTop) ? FSize.Y : FPosition.Y) = ref.Y - FAnchorSize.Height;
  }
  Transform();
}

void TPHXControl::Transform() {
  FLocalTransform =
      Matrix_Multiply(Matrix_RotationZ(FRotation), Matrix_Scale(FScale * FScaleX, FScale * FScaleY, 0));
  // Elements 12 to 14 hold the translation.
  FLocalTransform[12] = FPosition.X;
  FLocalTransform[13] = FPosition.Y;
  FLocalTransform[14] = 0;
  FWorldTransform =
      FParent ? Matrix_Multiply(FParent->GetWorldTransform(), FLocalTransform) : FLocalTransform;
  FWorldPolygon->Assign(*FLocalPolygon);
  // The polygon is shifted by half the size so the transform acts about the control's center, then
  // shifted back.
  FWorldPolygon->Translate({-FSize.X / 2, -FSize.Y / 2});
  FWorldPolygon->Transform(FWorldTransform);
  FWorldPolygon->Translate({FSize.X / 2, FSize.Y / 2});
}

const TPHXContainer* TPHXControl::ClientReference() const {
  // Keyframe controls measure against the parent of the control that their parent animates.
  if (FParent && IsKeyframe()) {
    if (const TPHXControl* animated = FParent->AnimatedControl()) return animated->GetParent();
  }
  return FParent;
}

TRectf TPHXControl::GetClientRect() const {
  TRectf r{FPosition.X, 0, FPosition.Y, 0};
  if (const TPHXContainer* c = ClientReference()) {
    TRectf pr = c->GetClientRect();
    // Recursive: each ancestor adds its left and top plus its margins. For example, a parent at 10
    // with a margin of 5 and a position of 20 gives a left of 35.
    r.Left = pr.Left + c->GetMargins().GetLeft() + FPosition.X;
    r.Top = pr.Top + c->GetMargins().GetTop() + FPosition.Y;
  }
  r.Right = r.Left + FSize.X;
  r.Bottom = r.Top + FSize.Y;
  return r;
}

// ---- TPHXControl: queries ---------------------------------------------------------------------

void TPHXControl::Focus() {
  if (GetFocusable()) FEngine->SetFocused(this);
}

float TPHXControl::GetClientAngle() const { return FRotation + (FParent ? FParent->GetClientAngle() : 0); }

// Alphas multiply down the chain, so 0.5 under a parent at 0.5 gives 0.25.
float TPHXControl::GetFinalAlpha() const { return FAlpha * (FParent ? FParent->GetFinalAlpha() : 1); }

TPHXGuiAnimator& TPHXControl::GetAnimation() {
  // The animator is made on first use; FAnimation stays null for controls that are never animated,
  // which Update and BeforeSave check.
  if (!FAnimation) FAnimation = std::make_unique<TPHXGuiAnimator>(this);
  return *FAnimation;
}

bool TPHXControl::IsChildOf(const TPHXControl* Control) const {
  // A null Control counts as an ancestor of everything, and a control counts as its own child.
  if (!Control) return true;
  for (const TPHXControl* c = this; c; c = c->FParent) {
    if (c == Control) return true;
  }
  return false;
}

bool TPHXControl::InModalControl() const {
  TPHXControl* modal = FEngine->GetModal();
  // True when no modal control is set or when this control lies inside it.
  return !modal || IsChildOf(modal);
}

bool TPHXControl::InFocusedControl() const {
  TPHXControl* focused = FEngine->GetFocused();
  if (!focused || focused == this) return false;
  TPHXControl* top = focused;
  while (top->FParent && top->FParent != FEngine->GetRoot()) top = top->FParent;
  return IsChildOf(top);
}

TVector2i TPHXControl::ClientToScreen(int32_t X, int32_t Y) const {
  TRectf r = GetClientRect();
  // The sum is truncated toward zero.
  return {static_cast<int32_t>(X + r.Left), static_cast<int32_t>(Y + r.Top)};
}

TVector2f TPHXControl::ClientToScreen(float X, float Y) const {
  TRectf r = GetClientRect();
  return {X + r.Left, Y + r.Top};
}

TVector2i TPHXControl::ScreenToClient(int32_t X, int32_t Y) const {
  TRectf r = GetClientRect();
  return {static_cast<int32_t>(X - r.Left), static_cast<int32_t>(Y - r.Top)};
}

TVector2f TPHXControl::ScreenToClient(float X, float Y) const {
  TRectf r = GetClientRect();
  return {X - r.Left, Y - r.Top};
}

// ---- TPHXControl: z-order ---------------------------------------------------------------------

void TPHXControl::SendToBack() {
  if (!FParent || !FParent->GetControls()) return;
  // Removing and then inserting at 0 makes the control drawn first and hit-tested last.
  FParent->GetControls()->Remove(this);
  FParent->GetControls()->Insert(this, 0);
}

void TPHXControl::MoveToFront() {
  if (!FParent || !FParent->GetControls()) return;
  FParent->GetControls()->Remove(this);
  FParent->GetControls()->Add(this);
}

void TPHXControl::TakePlaceOf(TPHXControl* Other) {
  if (Other == this || !Other->FParent || !Other->FParent->GetControls()) return;
  // Leaving its own list first keeps the control in one list; the index of Other is taken
  // afterwards, so it stays correct when both share a list.
  if (FParent && FParent->GetControls()) FParent->GetControls()->Remove(this);
  TPHXContainer* parent = Other->FParent;
  TPHXControlList& list = *parent->GetControls();
  list.Replace(list.IndexOf(Other), this);
  // Other is detached but not freed; the caller is left holding it.
  Other->FParent = nullptr;
  FParent = parent;
  Transform();
}

void TPHXControl::MoveUp() {
  if (!FParent || !FParent->GetControls()) return;
  TPHXControlList& list = *FParent->GetControls();
  int32_t index = list.IndexOf(this);
  // Nothing to do when the control is already first or absent.
  if (index <= 0) return;
  list.Remove(this);
  list.Insert(this, index - 1);
}

void TPHXControl::MoveDown() {
  if (!FParent || !FParent->GetControls()) return;
  TPHXControlList& list = *FParent->GetControls();
  int32_t index = list.IndexOf(this);
  // Nothing to do when the control is already last or absent.
  if (index < 0 || index >= list.GetCount() - 1) return;
  list.Remove(this);
  list.Insert(this, index + 1);
}

// The argument is not read.
void TPHXControl::ChangePos(TPHXControl*) { MoveUp(); }

// ---- TPHXControl: hit tests -------------------------------------------------------------------

bool TPHXControl::PointInShape(float X, float Y) const {
  // Uses the world polygon when it has points, otherwise the client rectangle with inclusive
  // edges.
  if (FWorldPolygon->GetSize() > 0) return FWorldPolygon->PointInside({X, Y});
  TRectf r = GetClientRect();
  return r.Left <= X && X <= r.Right && r.Top <= Y && Y <= r.Bottom;
}

// The third argument is not read.
bool TPHXControl::PointInControl(int32_t X, int32_t Y, bool) const {
  return PointInShape(static_cast<float>(X), static_cast<float>(Y));
}

bool TPHXControl::PointInControl(float X, float Y) const { return PointInShape(X, Y); }

// ---- TPHXControl: snapshots, events, frame ----------------------------------------------------

void TPHXControl::SaveProperties() {
  SaveLeft = FPosition.X;
  SaveTop = FPosition.Y;
  SaveAlpha = FAlpha;
  SaveScaleX = FScaleX;
  SaveScaleY = FScaleY;
  SaveRotation = FRotation;
  SaveVisible = FVisible;
}

void TPHXControl::LoadProperties() {
  // Left and top go through the setters, which rerun Transform; alpha, scale, rotation and
  // visibility are written directly, so neither Transform nor Show/Hide runs for them.
  SetLeft(SaveLeft);
  SetTop(SaveTop);
  FAlpha = SaveAlpha;
  FScaleX = SaveScaleX;
  FScaleY = SaveScaleY;
  FRotation = SaveRotation;
  FVisible = SaveVisible;
}

void TPHXControl::RunEvent(const TPHXGuiEvent& Event) { FEngine->ExecuteEvent(this, Event); }

void TPHXControl::mouseEntered(const phxEvents::TPHXMouseEvent&) { RunEvent(FOnMouseEntered); }
void TPHXControl::mouseExited(const phxEvents::TPHXMouseEvent&) { RunEvent(FOnMouseExited); }
void TPHXControl::mousePressed(const phxEvents::TPHXMouseEvent&) {
  // Only an enabled control runs its pressed event.
  if (FEnabled) RunEvent(FOnMousePressed);
}
void TPHXControl::mouseReleased(const phxEvents::TPHXMouseEvent&) { RunEvent(FOnMouseReleased); }

void TPHXControl::ListControls(std::vector<std::string>& AList) { AList.push_back(FName); }

void TPHXControl::RenderName() {
  // The name label needs the engine's fonts, which the full engine provides.
}

void TPHXControl::Update(float FrameTime) {
  // Delayed show: counted down each frame, then the control is shown once and the counter is
  // zeroed.
  if (FDelaySetControlVisible > 0) {
    FDelaySetControlVisible -= FrameTime;
    if (!(FDelaySetControlVisible > 0)) {
      SetVisible(true);
      FDelaySetControlVisible = 0;
    }
  }
  if (FAnimation) FAnimation->Update(FrameTime);
  // Releasing the left button anywhere clears the pressed state.
  if (!zgl::mouse_Down(zgl::M_BLEFT) && (FControlStates & csPressed)) {
    SetControlStates(FControlStates & ~csPressed);
  }
  // A dead control repeats Dead(true) every frame, which keeps it hidden and disabled.
  if (FisDead) Dead(true);
}

bool TPHXControl::BeforeSave() {
  if (!FAnimation) return false;
  TPHXGuiAnimator& a = *FAnimation;
  bool result = false;
  // Pending delays are zeroed so that the tweens run now.
  if (a.FAlphaDelay > 0 || a.FPositionDelay > 0 || a.FRotationDelay > 0 || a.FScaleDelay > 0) {
    a.FAlphaDelay = a.FPositionDelay = a.FRotationDelay = a.FScaleDelay = 0;
    Update(0);
    result = true;
  }
  if (a.GetState() & (asPosition | asRotation | asScale | asAlpha)) {
    // 1000 seconds ends any tween shorter than that, so the record saves end values; the result is
    // true when anything changed.
    a.Update(1000);
    result = true;
  }
  return result;
}

// ---- TPHXControl: the control record ----------------------------------------------------------

namespace {

float ReadSingle(TStream& S) { return S.ReadValue<float>(); }
bool ReadFlag(TStream& S) { return S.ReadValue<uint8_t>() != 0; }
void WriteFlag(TStream& S, bool V) { S.WriteValue<uint8_t>(V ? 1 : 0); }

}  // namespace

void TPHXControl::LoadFromStream(TStream& Stream) {
  Stream.ReadBuffer(Header.Ident, sizeof(Header.Ident));
  Header.Version = Stream.ReadValue<uint32_t>();
  // The first six bytes must read PHXGUI, and files newer than PHXGUI_VERSION are refused.
  if (std::memcmp(Header.Ident, "PHXGUI", 6) != 0) Fail("Not a valid Devured Gui File.");
  if (Header.Version > PHXGUI_VERSION) {
    Fail("Gui File version missmatch [File: " + std::to_string(Header.Version) +
         " Code: " + std::to_string(PHXGUI_VERSION) + "].");
  }
  ReadString(Stream, FName);
  ReadString(Stream, FHint);
  FTag = Stream.ReadValue<int32_t>();
  const bool visible = ReadFlag(Stream);
  FVisible = visible;
  FEnabled = ReadFlag(Stream);
  FPosition.X = ReadSingle(Stream);
  FPosition.Y = ReadSingle(Stream);
  FSize.X = ReadSingle(Stream);
  FSize.Y = ReadSingle(Stream);
  FRotation = ReadSingle(Stream);
  FScale = ReadSingle(Stream);
  // Records before version 12 lack separate X and Y scales, and records before 41 lack the pivot;
  // the current values are kept for those fields.
  if (Header.Version >= 12) {
    FScaleX = ReadSingle(Stream);
    FScaleY = ReadSingle(Stream);
  }
  FAlpha = ReadSingle(Stream);
  const TPHXAnchor anchor = Stream.ReadValue<uint8_t>();
  FCenter.X = ReadSingle(Stream);
  FCenter.Y = ReadSingle(Stream);
  ReadString(Stream, FOnMouseEntered);
  ReadString(Stream, FOnMouseExited);
  ReadString(Stream, FOnMousePressed);
  ReadString(Stream, FOnMouseReleased);
  FLocalPolygon->LoadFromStream(Stream);
  FWorldPolygon->LoadFromStream(Stream);
  // Applied after position and size are read, so the anchor distances measure the loaded geometry.
  SetAnchor(anchor);
  SetVisible(visible);
  if (Header.Version >= 41) FPivot->LoadFromStream(Stream);
  // Rebuilds the matrices and the world polygon from the loaded fields.
  Transform();
}

void TPHXControl::SaveToStream(TStream& Stream) {
  // Always writes the current version with every optional field present, in the order
  // LoadFromStream reads them.
  std::memcpy(Header.Ident, "PHXGUI", 6);
  Header.Version = PHXGUI_VERSION;
  Stream.WriteBuffer(Header.Ident, sizeof(Header.Ident));
  Stream.WriteValue<uint32_t>(Header.Version);
  WriteWideString(Stream, FName);
  WriteString(Stream, FHint);
  Stream.WriteValue<int32_t>(FTag);
  WriteFlag(Stream, FVisible);
  WriteFlag(Stream, FEnabled);
  for (float v : {FPosition.X, FPosition.Y, FSize.X, FSize.Y, FRotation, FScale, FScaleX, FScaleY, FAlpha}) {
    Stream.WriteValue<float>(v);
  }
  Stream.WriteValue<uint8_t>(FAnchor);
  for (float v : {FCenter.X, FCenter.Y}) Stream.WriteValue<float>(v);
  for (const TPHXGuiEvent* e : {&FOnMouseEntered, &FOnMouseExited, &FOnMousePressed, &FOnMouseReleased}) {
    WriteWideString(Stream, *e);
  }
  FLocalPolygon->SaveToStream(Stream);
  FWorldPolygon->SaveToStream(Stream);
  FPivot->SaveToStream(Stream);
}

void TPHXControl::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyNone, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXControl::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

}  // namespace phxGuiEngine
