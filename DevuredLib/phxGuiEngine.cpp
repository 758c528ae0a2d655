#include "DevuredLib/phxGuiEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxGuiControls.h"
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

TPHXGuiPrimitives& GuiPrimitives() {
  static TPHXGuiPrimitives primitives;
  return primitives;
}

void UseEnginePrimitives() {
  TPHXGuiPrimitives& p = GuiPrimitives();
  p.Line = [](float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha, uint32_t FX) {
    zgl::pr2d_Line(X1, Y1, X2, Y2, Color, Alpha, FX);
  };
  p.Rect = [](float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha, uint32_t FX) {
    zgl::pr2d_Rect(X, Y, W, H, Color, Alpha, FX);
  };
  p.Circle = [](float X, float Y, float Radius, uint32_t Color, uint8_t Alpha, uint16_t Quality,
                uint32_t FX) { zgl::pr2d_Circle(X, Y, Radius, Color, Alpha, Quality, FX); };
}

// ---- TPHXGuiPolygon ---------------------------------------------------------------------------

void TPHXGuiPolygon::SetSize(int32_t AValue) {
  if (AValue < 0) AValue = 0;
  if (AValue == FSize) return;
  std::unique_ptr<TVector2f[]> block;
  if (AValue > 0) {
    block.reset(new TVector2f[static_cast<size_t>(AValue)]);
    std::copy(FList.get(), FList.get() + std::min(FSize, AValue), block.get());
  }
  FList = std::move(block);
  FSize = AValue;
}

void TPHXGuiPolygon::Clear() {
  FSize = 0;
  FList.reset();
}

void TPHXGuiPolygon::Add(const TVector2f& Point) {
  SetSize(FSize + 1);
  FList[FSize - 1] = Point;
}

void TPHXGuiPolygon::Delete(int32_t Index) {
  if (Index < 0 || Index >= FSize) return;
  std::copy(FList.get() + Index + 1, FList.get() + FSize, FList.get() + Index);
  --FSize;
}

void TPHXGuiPolygon::Assign(const TPHXGuiPolygon& Shape) {
  if (&Shape == this) return;
  SetSize(Shape.FSize);
  std::copy(Shape.FList.get(), Shape.FList.get() + Shape.FSize, FList.get());
}

FastGEO::TPolygon2D TPHXGuiPolygon::GetPolygon2D() const {
  FastGEO::TPolygon2D result(static_cast<size_t>(FSize));
  for (int32_t i = 0; i < FSize; ++i) result[i] = {FList[i].X, FList[i].Y};
  return result;
}

void TPHXGuiPolygon::Translate(const TVector2f& Vector) {
  for (int32_t i = 0; i < FSize; ++i) {
    FList[i].X += Vector.X;
    FList[i].Y += Vector.Y;
  }
}

void TPHXGuiPolygon::Transform(const TMatrix4f& Matrix) {
  for (int32_t i = 0; i < FSize; ++i) {
    TVector2f p = FList[i];
    FList[i].X = p.X * Matrix[0] + p.Y * Matrix[4] + Matrix[12];
    FList[i].Y = p.X * Matrix[1] + p.Y * Matrix[5] + Matrix[13];
  }
}

bool TPHXGuiPolygon::PointInside(const TVector2f& Point) const {
  bool inside = false;
  int32_t j = FSize - 1;
  for (int32_t i = 0; i < FSize; j = i++) {
    const TVector2f& pi = FList[i];
    const TVector2f& pj = FList[j];
    bool counts = (pi.Y <= Point.Y && Point.Y < pj.Y) || (pj.Y <= Point.Y && Point.Y < pi.Y);
    if (counts && Point.X < pi.X + (pj.X - pi.X) * (Point.Y - pi.Y) / (pj.Y - pi.Y)) {
      inside = !inside;
    }
  }
  return inside;
}

void TPHXGuiPolygon::CreateBox(float Width, float Height) {
  SetSize(4);
  FList[0] = {0, 0};
  FList[1] = {Width, 0};
  FList[2] = {Width, Height};
  FList[3] = {0, Height};
}

void TPHXGuiPolygon::CreateCircle(float Radius, int32_t NumVertices) {
  SetSize(NumVertices);
  if (NumVertices < 1) return;
  const float step = static_cast<float>(2 * M_PI / NumVertices);
  float angle = static_cast<float>(M_PI / NumVertices);
  for (int32_t k = 0; k < NumVertices; ++k) {
    FList[k] = {Radius * std::cos(angle), Radius * std::sin(angle)};
    angle += step;
  }
}

TVector2f TPHXGuiPolygon::GetCenter() const {
  if (FSize == 0) return {0, 0};
  TVector2f lo = FList[0], hi = FList[0];
  for (int32_t i = 1; i < FSize; ++i) {
    lo.X = std::min(lo.X, FList[i].X);
    lo.Y = std::min(lo.Y, FList[i].Y);
    hi.X = std::max(hi.X, FList[i].X);
    hi.Y = std::max(hi.Y, FList[i].Y);
  }
  return {(lo.X + hi.X) / 2, (lo.Y + hi.Y) / 2};
}

void TPHXGuiPolygon::Draw() const {
  const auto& line = GuiPrimitives().Line;
  if (FSize < 3 || !line) return;
  for (int32_t i = 0; i < FSize; ++i) {
    const TVector2f& a = FList[i];
    const TVector2f& b = FList[(i + 1) % FSize];
    line(a.X, a.Y, b.X, b.Y, 0xFF0000, 255, 0);
  }
}

void TPHXGuiPolygon::SaveToStream(TStream& Stream) const {
  Stream.WriteValue<int32_t>(FSize);
  Stream.WriteBuffer(FList.get(), static_cast<int64_t>(sizeof(TVector2f)) * FSize);
}

void TPHXGuiPolygon::LoadFromStream(TStream& Stream) {
  int32_t count = Stream.ReadValue<int32_t>();
  CheckStreamCount(Stream, count, sizeof(TVector2f), "polygon point");
  SetSize(count);
  Stream.ReadBuffer(FList.get(), static_cast<int64_t>(sizeof(TVector2f)) * count);
}

void TPHXGuiPolygon::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

void TPHXGuiPolygon::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
  LoadFromStream(file);
}

// ---- TPivot -----------------------------------------------------------------------------------

bool TabDown = false;

void TPivot::SaveToStream(TStream& Stream) const {
  Stream.WriteValue<int32_t>(FX);
  Stream.WriteValue<int32_t>(FY);
  Stream.WriteValue<uint8_t>(FCenter ? 1 : 0);
}

void TPivot::LoadFromStream(TStream& Stream) {
  FX = Stream.ReadValue<int32_t>();
  FY = Stream.ReadValue<int32_t>();
  FCenter = Stream.ReadValue<uint8_t>() != 0;
}

void TPivot::Draw(float ALeft, float ATop) const {
  if (!TabDown) return;
  const TPHXGuiPrimitives& pr = GuiPrimitives();
  const float x = ALeft + FX, y = ATop + FY;
  if (pr.Circle) {
    pr.Circle(x, y, 20, 0x7FFF00, 255, 32, PR2D_SMOOTH);
    pr.Circle(x, y, 4, 0x7FFF00, 255, 32, PR2D_FILL);
  }
  if (!pr.Rect) return;
  const struct {
    float dx, dy;
    uint32_t color;
  } marks[] = {
      {-4, -30, 0xFF0000}, {22, -4, 0xFF0000}, {-7, 22, 0xFF0000}, {3, 22, 0xFF0000}, {-30, -4, 0xFFFF00}};
  for (const auto& m : marks) pr.Rect(x + m.dx, y + m.dy, 8, 8, m.color, 255, PR2D_FILL);
}

// ---- names ------------------------------------------------------------------------------------

namespace {

bool IsNameStart(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }
bool IsNameChar(char C) { return IsNameStart(C) || (C >= '0' && C <= '9'); }

[[noreturn]] void Fail(const std::string& Message) { throw platform::Exception(Message); }

// Seconds that end every running tween at once.
constexpr float kFinishTweens = 10000000.0f;

}  // namespace

bool CheckControlName(const std::string& Name) {
  if (Name.empty()) return true;
  if (!IsNameStart(Name[0])) return false;
  return std::all_of(Name.begin() + 1, Name.end(), IsNameChar);
}

// ---- TPHXControl: life ------------------------------------------------------------------------

TPHXControl::TPHXControl(TPHXGuiEngine* AEngine, TPHXContainer* AParent)
    : FEngine(AEngine), FParent(AParent) {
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
  FScaleX = 0;  // forces the first transform below
  SetScaleX(1);
  SetScaleY(1);
}

TPHXControl::~TPHXControl() {
  if (FParent && FParent->GetControls()) {
    FParent->GetControls()->Remove(this);
    FParent = nullptr;
  }
}

void TPHXControl::Dead(bool MataDeVerdade) {
  SetVisible(false);
  SetEnabled(false);
  if (MataDeVerdade) SetSaveable(false);
  FisDead = true;
  if (GetAnimation().GetActive()) Update(kFinishTweens);
}

void TPHXControl::GenerateName() {
  const std::string base = GetDefaultName();
  if (!FParent || !FParent->GetControls()) {
    SetName(base);
    return;
  }
  for (int32_t n = 1;; ++n) {
    std::string candidate = base + std::to_string(n);
    if (!FParent->GetControls()->Find(candidate)) {
      SetName(candidate);
      return;
    }
  }
}

void TPHXControl::SetName(const std::string& AValue) {
  if (!CheckControlName(AValue)) Fail(AValue + " is not a valid name for the control.");
  FName = AValue;
}

// ---- TPHXControl: geometry --------------------------------------------------------------------

void TPHXControl::SetLeft(float AValue) {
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
  SetVisible(Value > 0);
}

void TPHXControl::SetVisible(bool AValue) {
  if (AValue == FVisible) return;
  FVisible = AValue;
  if (FVisible) {
    Show();
  } else {
    Hide();
  }
}

void TPHXControl::SetParent(TPHXContainer* AValue) {
  if (FParent && FParent->GetControls()) FParent->GetControls()->Remove(this);
  FParent = AValue;
  if (FParent && FParent->GetControls()) FParent->GetControls()->Add(this);
  Transform();
}

TVector2f TPHXControl::AnchorReference() const {
  if (FParent && FParent != FEngine->GetRoot()) return FParent->GetSize();
  TViewporti v = FEngine->GetViewport();
  return {static_cast<float>(v.Width), static_cast<float>(v.Height)};
}

void TPHXControl::SetAnchor(TPHXAnchor AValue) {
  const TVector2f ref = AnchorReference();
  if (AValue & anRight) FAnchorSize.Width = ref.X - ((AValue & anLeft) ? FSize.X : FPosition.X);
  if (AValue & anBottom) FAnchorSize.Height = ref.Y - ((AValue & anTop) ? FSize.Y : FPosition.Y);
  FAnchor = AValue;
}

void TPHXControl::ApplyAnchor() {
  const TVector2f ref = AnchorReference();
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
  FLocalTransform[12] = FPosition.X;
  FLocalTransform[13] = FPosition.Y;
  FLocalTransform[14] = 0;
  FWorldTransform =
      FParent ? Matrix_Multiply(FParent->GetWorldTransform(), FLocalTransform) : FLocalTransform;
  FWorldPolygon->Assign(*FLocalPolygon);
  FWorldPolygon->Translate({-FSize.X / 2, -FSize.Y / 2});
  FWorldPolygon->Transform(FWorldTransform);
  FWorldPolygon->Translate({FSize.X / 2, FSize.Y / 2});
}

const TPHXContainer* TPHXControl::ClientReference() const {
  if (FParent && SceneAs<const IPHXAnimationFrame>(this)) {
    auto* animation = SceneAs<const IPHXAnimationObject>(FParent);
    if (animation && animation->GetControl()) return animation->GetControl()->GetParent();
  }
  return FParent;
}

TRectf TPHXControl::GetClientRect() const {
  TRectf r{FPosition.X, 0, FPosition.Y, 0};
  if (const TPHXContainer* c = ClientReference()) {
    TRectf pr = c->GetClientRect();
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

float TPHXControl::GetFinalAlpha() const { return FAlpha * (FParent ? FParent->GetFinalAlpha() : 1); }

TPHXGuiAnimator& TPHXControl::GetAnimation() {
  if (!FAnimation) FAnimation = std::make_unique<TPHXGuiAnimator>(this);
  return *FAnimation;
}

bool TPHXControl::IsChildOf(const TPHXControl* Control) const {
  if (!Control) return true;
  for (const TPHXControl* c = this; c; c = c->FParent) {
    if (c == Control) return true;
  }
  return false;
}

bool TPHXControl::InModalControl() const {
  TPHXControl* modal = FEngine->GetModal();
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
  FParent->GetControls()->Remove(this);
  FParent->GetControls()->Insert(this, 0);
}

void TPHXControl::MoveToFront() {
  if (!FParent || !FParent->GetControls()) return;
  FParent->GetControls()->Remove(this);
  FParent->GetControls()->Add(this);
}

void TPHXControl::MoveUp() {
  if (!FParent || !FParent->GetControls()) return;
  TPHXControlList& list = *FParent->GetControls();
  int32_t index = list.IndexOf(this);
  if (index <= 0) return;
  list.Remove(this);
  list.Insert(this, index - 1);
}

void TPHXControl::MoveDown() {
  if (!FParent || !FParent->GetControls()) return;
  TPHXControlList& list = *FParent->GetControls();
  int32_t index = list.IndexOf(this);
  if (index < 0 || index >= list.GetCount() - 1) return;
  list.Remove(this);
  list.Insert(this, index + 1);
}

void TPHXControl::ChangePos(TPHXControl*) { MoveUp(); }

// ---- TPHXControl: hit tests -------------------------------------------------------------------

bool TPHXControl::PointInShape(float X, float Y) const {
  if (FWorldPolygon->GetSize() > 0) return FWorldPolygon->PointInside({X, Y});
  TRectf r = GetClientRect();
  return r.Left <= X && X <= r.Right && r.Top <= Y && Y <= r.Bottom;
}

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
  if (FEnabled) RunEvent(FOnMousePressed);
}
void TPHXControl::mouseReleased(const phxEvents::TPHXMouseEvent&) { RunEvent(FOnMouseReleased); }

void TPHXControl::ListControls(std::vector<std::string>& AList) { AList.push_back(FName); }

void TPHXControl::RenderName() {
  // The name label needs the engine's fonts, which the full engine provides.
}

void TPHXControl::Update(float FrameTime) {
  if (FDelaySetControlVisible > 0) {
    FDelaySetControlVisible -= FrameTime;
    if (!(FDelaySetControlVisible > 0)) {
      SetVisible(true);
      FDelaySetControlVisible = 0;
    }
  }
  if (FAnimation) FAnimation->Update(FrameTime);
  if (!zgl::mouse_Down(zgl::M_BLEFT) && (FControlStates & csPressed)) {
    SetControlStates(FControlStates & ~csPressed);
  }
  if (FisDead) Dead(true);
}

bool TPHXControl::BeforeSave() {
  if (!FAnimation) return false;
  TPHXGuiAnimator& a = *FAnimation;
  bool result = false;
  if (a.FAlphaDelay > 0 || a.FPositionDelay > 0 || a.FRotationDelay > 0 || a.FScaleDelay > 0) {
    a.FAlphaDelay = a.FPositionDelay = a.FRotationDelay = a.FScaleDelay = 0;
    Update(0);
    result = true;
  }
  if (a.GetState() & (asPosition | asRotation | asScale | asAlpha)) {
    a.Update(1000);
    result = true;
  }
  return result;
}

// ---- TPHXControl: script properties ------------------------------------------------------------

namespace {

const char* const kBaseProperties[] = {"Name", "Hint", "Tag",   "Visible", "Enabled",  "Saveable",
                                       "Left", "Top",  "Width", "Height",  "Rotation", "Alpha"};

[[noreturn]] void NotScriptable(const std::string& Name) {
  Fail("Property \"" + Name + "\" is not scriptable.");
}

}  // namespace

void TPHXControl::EnumProperties(std::vector<std::string>& List) {
  for (const char* name : kBaseProperties) List.push_back(name);
}

void TPHXControl::PushProperty(phxScripting::TPHXScriptProperty& Prop) {
  const std::string& n = Prop.GetName();
  auto is = [&](const char* Name) { return SameTextAscii(n, Name); };
  if (is("Name")) {
    Prop.pushString(FName);
  } else if (is("Hint")) {
    Prop.pushString(Utf16ToUtf8(FHint));
  } else if (is("Tag")) {
    Prop.pushInteger(FTag);
  } else if (is("Visible")) {
    Prop.pushBoolean(FVisible);
  } else if (is("Enabled")) {
    Prop.pushBoolean(FEnabled);
  } else if (is("Saveable")) {
    Prop.pushBoolean(FSaveable);
  } else if (is("Left")) {
    Prop.pushNumber(FPosition.X);
  } else if (is("Top")) {
    Prop.pushNumber(FPosition.Y);
  } else if (is("Width")) {
    Prop.pushNumber(FSize.X);
  } else if (is("Height")) {
    Prop.pushNumber(FSize.Y);
  } else if (is("Rotation")) {
    Prop.pushNumber(FRotation);
  } else if (is("Alpha")) {
    Prop.pushNumber(FAlpha);
  } else if (is("Scale")) {
    Prop.pushNumber(FScale);
  } else if (is("Focusable")) {
    // A control that is not a scene layer has no such flag and reads false.
    auto* layer = SceneAs<IPHXLayer>(this);
    Prop.pushBoolean(layer && layer->GetFocusable());
  } else if (is("Dragable")) {
    auto* dragable = SceneAs<IPHXDragableObject>(this);
    Prop.pushBoolean(dragable && dragable->GetDragable());
  } else if (is("AnimationActive")) {
    Prop.pushBoolean(GetAnimation().GetActive());
  } else if (is("ClassName")) {
    Prop.pushString(GetClassName());
  } else {
    NotScriptable(n);
  }
}

void TPHXControl::ReadProperty(phxScripting::TPHXScriptProperty& Prop) {
  const std::string& n = Prop.GetName();
  auto is = [&](const char* Name) { return SameTextAscii(n, Name); };
  if (is("Name")) {
    SetName(Prop.toString());
  } else if (is("Hint")) {
    FHint = Utf8ToUtf16(Prop.toString());
  } else if (is("Tag")) {
    FTag = Prop.toInteger();
  } else if (is("Visible")) {
    SetVisible(Prop.toBoolean());
  } else if (is("Enabled")) {
    SetEnabled(Prop.toBoolean());
  } else if (is("Saveable")) {
    SetSaveable(Prop.toBoolean());
  } else if (is("Left")) {
    SetLeft(static_cast<float>(Prop.toNumber()));
  } else if (is("Top")) {
    SetTop(static_cast<float>(Prop.toNumber()));
  } else if (is("Width")) {
    SetWidth(static_cast<float>(Prop.toNumber()));
  } else if (is("Height")) {
    SetHeight(static_cast<float>(Prop.toNumber()));
  } else if (is("Rotation")) {
    SetRotation(static_cast<float>(Prop.toNumber()));
  } else if (is("Alpha")) {
    SetAlpha(static_cast<float>(Prop.toNumber()));
  } else if (is("Scale")) {
    SetScale(static_cast<float>(Prop.toNumber()));
  } else if (is("Focusable")) {
    // Writing the flag of a control that is not a scene layer has no effect.
    if (auto* layer = SceneAs<IPHXLayer>(this)) layer->SetFocusable(Prop.toBoolean());
  } else if (is("Dragable")) {
    if (auto* dragable = SceneAs<IPHXDragableObject>(this)) dragable->SetDragable(Prop.toBoolean());
  } else {
    NotScriptable(n);
  }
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
  SetAnchor(anchor);
  SetVisible(visible);
  if (Header.Version >= 41) FPivot->LoadFromStream(Stream);
  Transform();
}

void TPHXControl::SaveToStream(TStream& Stream) {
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
  TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
  LoadFromStream(file);
}

void TPHXControl::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// ---- TPHXControlList --------------------------------------------------------------------------

TPHXControlList::~TPHXControlList() { Clear(); }

void TPHXControlList::Add(TPHXControl* Control) {
  FList.push_back(Control);
  if (FParent) FParent->ControlAdded(Control);
}

void TPHXControlList::Insert(TPHXControl* Control, int32_t AIndex) {
  AIndex = std::clamp(AIndex, 0, GetCount());
  FList.insert(FList.begin() + AIndex, Control);
  if (FParent) FParent->ControlAdded(Control);
}

void TPHXControlList::Remove(TPHXControl* Control) {
  auto it = std::find(FList.begin(), FList.end(), Control);
  if (it != FList.end()) FList.erase(it);
  if (FParent) FParent->ControlRemoved(Control);
}

void TPHXControlList::Delete(int32_t Index) {
  if (Index < 0 || Index >= GetCount()) return;
  if (FParent) FParent->ControlRemoved(FList[Index]);
  FList.erase(FList.begin() + Index);
}

void TPHXControlList::Clear() {
  // A control being freed takes itself out of this list, so each is taken out first.
  while (!FList.empty()) {
    TPHXControl* control = FList.front();
    if (control->GetParent() && FParent) FParent->ControlRemoved(control);
    FList.erase(FList.begin());
    delete control;
  }
}

int32_t TPHXControlList::IndexOf(const TPHXControl* Control) const {
  auto it = std::find(FList.begin(), FList.end(), Control);
  return it == FList.end() ? -1 : static_cast<int32_t>(it - FList.begin());
}

int32_t TPHXControlList::IndexOf(const std::string& Name) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (SameTextAscii(FList[i]->GetName(), Name)) return i;
  }
  return -1;
}

TPHXControl* TPHXControlList::Find(const std::string& Name) const {
  int32_t index = IndexOf(Name);
  return index < 0 ? nullptr : FList[index];
}

bool TPHXControlList::Find(const std::string& Name, TPHXControl*& Control) const {
  Control = Find(Name);
  return Control != nullptr;
}

void TPHXControlList::LoadFromStream(TStream& Stream, bool AEmpty) {
  if (AEmpty) Clear();
  int32_t count = Stream.ReadValue<int32_t>();
  for (int32_t i = 0; i < count; ++i) {
    std::string className = ReadString(Stream);
    TPHXControl* control = TPHXControlFactory::CreateControl(className, FEngine, FParent);
    if (!control) {
      Fail("Failed to create control\rUnregistered controll class: " + className);
    }
    control->LoadFromStream(Stream);
    if (!AEmpty) control->SetSaveable(false);
  }
}

void TPHXControlList::SaveToStream(TStream& Stream) {
  int32_t count = static_cast<int32_t>(
      std::count_if(FList.begin(), FList.end(), [](TPHXControl* c) { return c->GetSaveable(); }));
  Stream.WriteValue<int32_t>(count);
  for (TPHXControl* control : FList) {
    if (!control->GetSaveable()) continue;
    WriteString(Stream, control->GetClassName());
    control->SaveToStream(Stream);
  }
}

void TPHXControlList::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
  LoadFromStream(file, true);
}

void TPHXControlList::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// ---- TPHXContainer ----------------------------------------------------------------------------

TPHXContainer::TPHXContainer(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXControl(AEngine, AParent) {
  FControls = std::make_unique<TPHXControlList>(AEngine, this);
  FMargins = std::make_unique<TPHXRecti>();
}

TPHXContainer::~TPHXContainer() {
  std::unique_ptr<TPHXControlList> controls = std::move(FControls);
  controls->SetParent(nullptr);
  controls.reset();
}

void TPHXContainer::Clear() {
  if (FControls) FControls->Clear();
}

int32_t TPHXContainer::GetClientWidth() const {
  return static_cast<int32_t>(FSize.X - FMargins->GetLeft() - FMargins->GetRight());
}

int32_t TPHXContainer::GetClientHeight() const {
  return static_cast<int32_t>(FSize.Y - FMargins->GetTop() - FMargins->GetBottom());
}

void TPHXContainer::Resized() {
  TPHXControl::Resized();
  if (!FControls) return;
  for (TPHXControl* c : FControls->GetList()) c->ApplyAnchor();
}

void TPHXContainer::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  if (!FControls) return;
  // A child may take itself out of the list while it updates: walk by index and step back
  // over a removal so that no child is skipped or updated twice.
  const int32_t count = FControls->GetCount();
  for (int32_t i = 0, visited = 0; visited < count && i < FControls->GetCount(); ++visited) {
    TPHXControl* child = FControls->GetItem(i);
    child->Update(FrameTime);
    if (i < FControls->GetCount() && FControls->GetItem(i) == child) ++i;
  }
}

void TPHXContainer::Render(TPHXGuiRenderer* Renderer) {
  TPHXControl::Render(Renderer);
  if (FEngine->GetOnRenderGrid()) FEngine->GetOnRenderGrid()(Renderer, this);
  for (TPHXControl* c : std::vector<TPHXControl*>(FControls->GetList())) {
    if (c->GetVisible()) c->Render(Renderer);
  }
}

void TPHXContainer::RenderFront(TPHXGuiRenderer* Renderer) {
  TPHXControl::RenderFront(Renderer);
  for (TPHXControl* c : std::vector<TPHXControl*>(FControls->GetList())) {
    if (c->GetVisible()) c->RenderFront(Renderer);
  }
}

void TPHXContainer::Transform() {
  TPHXControl::Transform();
  if (!FControls) return;
  for (TPHXControl* c : FControls->GetList()) c->Transform();
}

void TPHXContainer::SetLocale(const std::string& Locale) {
  TPHXControl::SetLocale(Locale);
  for (TPHXControl* c : FControls->GetList()) c->SetLocale(Locale);
}

void TPHXContainer::SetSkin(phxSkin::TPHXSkin* Skin) {
  TPHXControl::SetSkin(Skin);
  if (!FControls) return;
  for (TPHXControl* c : FControls->GetList()) c->SetSkin(Skin);
}

void TPHXContainer::SetEngine(TPHXGuiEngine* Engine) {
  TPHXControl::SetEngine(Engine);
  for (TPHXControl* c : FControls->GetList()) c->SetEngine(Engine);
}

void TPHXContainer::ListControls(std::vector<std::string>& AList) {
  for (TPHXControl* c : FControls->GetList()) {
    AList.push_back(c->GetName());
    if (auto* container = dynamic_cast<TPHXContainer*>(c)) container->ListControls(AList);
  }
}

void TPHXContainer::Loaded() {
  TPHXControl::Loaded();
  for (TPHXControl* c : FControls->GetList()) c->Loaded();
  zgl::timer_Reset();
}

bool TPHXContainer::BeforeSave() {
  bool result = TPHXControl::BeforeSave();
  for (TPHXControl* c : FControls->GetList()) result = c->BeforeSave() || result;
  return result;
}

void TPHXContainer::LoadFromStream(TStream& Stream) {
  TPHXControl::LoadFromStream(Stream);
  FMargins->LoadFromStream(Stream);
  FControls->LoadFromStream(Stream, true);
  Resized();
}

void TPHXContainer::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  FMargins->SaveToStream(Stream);
  FControls->SaveToStream(Stream);
}

TPHXControl* ComponentAtIn(const TPHXControlList& Children, const TVector2f& Point,
                           TPHXControl* AComponentSelected, TPHXControl* AComponentIgnore) {
  for (int32_t i = Children.GetCount() - 1; i >= 0; --i) {
    TPHXControl* child = Children[i];
    if (child == AComponentIgnore) continue;
    if (!child->GetVisible() && child != AComponentSelected) continue;
    if (!child->GetFocusable()) continue;
    if (auto* container = dynamic_cast<TPHXContainer*>(child)) {
      if (TPHXControl* hit = container->ComponentAt(0, 0, AComponentSelected, AComponentIgnore)) {
        return hit;
      }
    }
    if (child->PointInControl(Point.X, Point.Y)) return child;
  }
  return nullptr;
}

TPHXControl* TPHXContainer::ComponentAt(int32_t, int32_t, TPHXControl* AComponentSelected,
                                        TPHXControl* AComponentIgnore) {
  const TVector2f point =
      FUseCamera && !FEngine->DesignMode() ? FEngine->GetMousePosCamera() : FEngine->GetMousePos();
  return ComponentAtIn(*FControls, point, AComponentSelected, AComponentIgnore);
}

TPHXControl* TPHXContainer::ComponentByName(const std::string& AName) const {
  for (TPHXControl* c : FControls->GetList()) {
    if (!c->GetisDead() && SameTextAscii(c->GetName(), AName)) return c;
    if (auto* container = dynamic_cast<TPHXContainer*>(c)) {
      if (TPHXControl* found = container->ComponentByName(AName)) return found;
    }
  }
  return nullptr;
}

TPHXControl* TPHXContainer::ComponentByPath(const std::string& AName, int32_t Offset) const {
  const size_t start = Offset > 0 ? static_cast<size_t>(Offset - 1) : 0;
  if (start > AName.size()) return nullptr;
  const size_t dot = AName.find('.', start);
  TPHXControl* child =
      FControls->Find(AName.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
  if (dot == std::string::npos) return child;
  auto* container = dynamic_cast<TPHXContainer*>(child);
  return container ? container->ComponentByPath(AName, static_cast<int32_t>(dot + 2)) : nullptr;
}

TPHXControl* TPHXContainer::ComponentByType(const std::string& AType) const {
  for (TPHXControl* c : FControls->GetList()) {
    if (!c->GetisDead() && SameTextAscii(c->GetClassName(), AType)) return c;
    if (auto* container = dynamic_cast<TPHXContainer*>(c)) {
      if (TPHXControl* found = container->ComponentByType(AType)) return found;
    }
  }
  return nullptr;
}

void TPHXContainer::ComponentsByType(const std::string& AType, std::vector<TPHXControl*>& AList) const {
  for (TPHXControl* c : FControls->GetList()) {
    const bool matches = !c->GetisDead() && (SameTextAscii(c->GetClassName(), AType) ||
                                             SameTextAscii(c->GetClassParentName(), AType));
    if (matches) {
      AList.push_back(c);
    } else if (auto* container = dynamic_cast<TPHXContainer*>(c)) {
      container->ComponentsByType(AType, AList);
    }
  }
}

void TPHXContainer::SetComponentByName(const std::string& AName, TPHXControl* AControl) {
  for (int32_t i = 0; i < FControls->GetCount(); ++i) {
    TPHXControl* c = FControls->GetItem(i);
    if (!c->GetisDead() && SameTextAscii(c->GetName(), AName)) {
      FControls->Replace(i, AControl);
      return;
    }
    if (auto* container = dynamic_cast<TPHXContainer*>(c)) {
      container->SetComponentByName(AName, AControl);
    }
  }
}

// ---- TPHXControlFactory -----------------------------------------------------------------------

namespace {
std::unique_ptr<std::vector<TPHXControlFactoryItem>> ControlFactoryList;
}

void TPHXControlFactory::Initialize() {
  if (!ControlFactoryList) ControlFactoryList = std::make_unique<std::vector<TPHXControlFactoryItem>>();
}

void TPHXControlFactory::Finalize() { ControlFactoryList.reset(); }

void TPHXControlFactory::Add(const std::string& AName, const TPHXControlClass& AControl) {
  List().push_back({AName, AControl});
}

TPHXControl* TPHXControlFactory::CreateControl(const std::string& AClassName, TPHXGuiEngine* AEngine,
                                               TPHXContainer* AParent) {
  for (const TPHXControlFactoryItem& item : List()) {
    if (SameTextAscii(item.Name, AClassName)) return item.Control(AEngine, AParent);
  }
  return nullptr;
}

int32_t TPHXControlFactory::Count() { return static_cast<int32_t>(List().size()); }

std::vector<TPHXControlFactoryItem>& TPHXControlFactory::List() {
  Initialize();
  return *ControlFactoryList;
}

// ---- TPHXGuiEngine: module state --------------------------------------------------------------

std::unique_ptr<phxScripting::TPHXStringList> AutoLoadedImages;
std::unique_ptr<phxScripting::TPHXStringList> LevelImages;
std::unique_ptr<phxScripting::TPHXStringList> SfxList;

void GuiEngineInitialization() {
  TPHXControlFactory::Initialize();
  AutoLoadedImages = std::make_unique<phxScripting::TPHXStringList>();
  LevelImages = std::make_unique<phxScripting::TPHXStringList>();
  SfxList = std::make_unique<phxScripting::TPHXStringList>();
}

void GuiEngineFinalization() {
  AutoLoadedImages.reset();
  LevelImages.reset();
  SfxList.reset();
  TPHXControlFactory::Finalize();
}

namespace {

void AddOnce(phxScripting::TPHXStringList* List, const std::string& Name) {
  if (List && List->IndexOf(Name) < 0) List->Add(Name);
}

bool IsSeparator(char C) { return C == '/' || C == '\\'; }

// The path with "\.." appended, made absolute and normalised, without a trailing separator.
std::string ExpandParent(const std::string& Path) {
  std::string p = Path + "/..";
  std::replace(p.begin(), p.end(), '\\', '/');
  std::string out = std::filesystem::absolute(std::filesystem::path(p)).lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// The folder part of a file name, with its trailing separator.
std::string ExtractFilePath(const std::string& FileName) {
  size_t i = FileName.size();
  while (i > 0 && !IsSeparator(FileName[i - 1])) --i;
  return FileName.substr(0, i);
}

std::string WithDelimiter(const std::string& Path) {
  return !Path.empty() && IsSeparator(Path.back()) ? Path : Path + "/";
}

void ClearState(TPHXControl* Control, TPHXControlStates State) {
  if (Control) Control->SetControlStates(Control->GetControlStates() & ~State);
}

void AddState(TPHXControl* Control, TPHXControlStates State) {
  if (Control) Control->SetControlStates(Control->GetControlStates() | State);
}

// A standard button (or subclass) that Enter presses.
phxGuiControls::TPHXButton* AsEnterButton(TPHXControl* Control) {
  auto* button = dynamic_cast<phxGuiControls::TPHXButton*>(Control);
  return button && button->GetEnterButtonExecute() ? button : nullptr;
}

}  // namespace

// ---- TPHXGuiEngine: life ----------------------------------------------------------------------

TPHXGuiEngine::TPHXGuiEngine(void* Device)
    : FDevice(Device),
      FScript(std::make_unique<phxScripting::TPHXScript>()),
      FRenderer(std::make_unique<TPHXGuiRenderer>(Device)) {
  FProject = std::make_unique<TPHXGuiProject>(this);
}

TPHXGuiEngine::~TPHXGuiEngine() {
  ForgetInteraction();
  FPopups.clear();
  FListeners.clear();
  FModals.clear();
  FOwnGamesDialog.clear();
  FScript.reset();
  FRenderer.reset();
  FProject.reset();
}

void TPHXGuiEngine::ClearScript() {
  FScript.reset();
  FScript = std::make_unique<phxScripting::TPHXScript>();
}

void TPHXGuiEngine::Init(bool ACallLoaded) {
  FModals.clear();
  FGamesDialog->clear();
  TPHXContainer* root = GetRoot();
  if (root) {
    FProject->SetSkin(FProject->GetSkin());
    root->SetWidth(static_cast<float>(FViewport.Width));
    root->SetHeight(static_cast<float>(FViewport.Height));
  }
  if (FScript) {
    lua_State* L = FScript->GetLuaState();
    const phxScripting::TLuaApi& lua = phxScripting::Lua();
    phxGuiBinding::Lua_PushEngine(L, this);
    lua.setGlobal(L, "TPHXGuiEngine");
    if (root) {
      for (TPHXControl* child : root->GetControls()->GetList()) {
        phxGuiBinding::Lua_PushControl(L, child);
        lua.setGlobal(L, child->GetName());
      }
    }
    if (FProject && !FProject->GetScript().empty()) FScript->RunString(FProject->GetScript());
  }
  if (ACallLoaded) {
    if (root) root->Loaded();
    ExecuteEvent(nullptr, "Loaded");
  }
}

// ---- TPHXGuiEngine: frame ---------------------------------------------------------------------

void TPHXGuiEngine::Update(float FrameTime) {
  if (FTravaGuiTickCont > 0) FTravaGuiTickCont -= FrameTime;
  if (TPHXContainer* root = GetRoot()) {
    if (WaitToUpdate < WAIT_TO_UPDATE_FRAMES) ++WaitToUpdate;
    if (FScript && WaitToUpdate >= WAIT_TO_UPDATE_FRAMES) RunScriptUpdate(FrameTime);
    root->Update(FrameTime);
  }
  if (RunEnterButtons()) return;
  if (CameraNeedReset) StepCameraReset(FrameTime);
}

void TPHXGuiEngine::RunScriptUpdate(float FrameTime) {
  lua_State* L = FScript->GetLuaState();
  const phxScripting::TLuaApi& lua = phxScripting::Lua();
  lua.getGlobal(L, "Update");
  if (!lua.isFunction(L, -1)) {
    lua.pop(L, 1);
    return;
  }
  lua.lua_pushnumber(L, FrameTime);
  if (lua.lua_pcall(L, 1, 0, 0) != 0) {
    const std::string error = lua.toText(L, -1);
    lua.pop(L, 1);
    FErrorMessage = "Script error: " + error;
    throw platform::Exception(FErrorMessage);
  }
}

bool TPHXGuiEngine::RunEnterButtons() {
  if (!zgl::key_Press(zgl::K_ENTER) || !FFocused || !FFocused->GetParent()) return false;
  const std::vector<TPHXControl*> siblings = FFocused->GetParent()->GetControls()->GetList();
  for (TPHXControl* sibling : siblings) {
    if (auto* button = AsEnterButton(sibling)) {
      ExecuteEvent(sibling, button->GetOnClick());
      return true;
    }
  }
  if (auto* container = dynamic_cast<TPHXContainer*>(FFocused)) {
    const std::vector<TPHXControl*> children = container->GetControls()->GetList();
    for (TPHXControl* child : children) {
      if (auto* button = AsEnterButton(child)) ExecuteEvent(child, button->GetOnClick());
    }
  }
  return false;
}

namespace {
// Moves Value towards Target by at most Step; true when it moved.
bool Approach(float& Value, float Target, float Step) {
  if (Value > Target) {
    Value = std::max(Target, Value - Step);
    return true;
  }
  if (Value < Target) {
    Value = std::min(Target, Value + Step);
    return true;
  }
  return false;
}
}  // namespace

void TPHXGuiEngine::StepCameraReset(float FrameTime) {
  constexpr float ZOOM_PER_SECOND = 1;
  constexpr float PIXELS_PER_SECOND = 500;
  const bool zoomXMoved = Approach(Camera.Zoom.X, 1, ZOOM_PER_SECOND * FrameTime);
  const bool zoomYMoved = Approach(Camera.Zoom.Y, 1, ZOOM_PER_SECOND * FrameTime);
  if (zoomXMoved || zoomYMoved) return;
  Approach(Camera.X, 0, PIXELS_PER_SECOND * FrameTime);
  Approach(Camera.Y, 0, PIXELS_PER_SECOND * FrameTime);
  if (Camera.X == 0 && Camera.Y == 0 && std::fabs(Camera.Zoom.X - 1) < 0.0001f &&
      std::fabs(Camera.Zoom.Y - 1) < 0.0001f) {
    CameraNeedReset = false;
  }
}

void TPHXGuiEngine::ResetaCamera(bool Adeumavez) {
  if (!Adeumavez) {
    CameraNeedReset = true;
    return;
  }
  Camera.Zoom = {1, 1};
  Camera.X = 0;
  Camera.Y = 0;
}

void TPHXGuiEngine::Render() {
  TPHXContainer* root = GetRoot();
  if (!root || !root->GetVisible()) return;
  FRenderer->Clear();
  root->Render(FRenderer.get());
  FRenderer->Flush();
  RenderFront();
}

void TPHXGuiEngine::RenderFront() {
  TPHXContainer* root = GetRoot();
  if (root && root->GetVisible()) root->RenderFront(FRenderer.get());
}

// ---- TPHXGuiEngine: input ---------------------------------------------------------------------

void TPHXGuiEngine::HandleEvent(const phxEvents::TPHXEvent& Event) {
  using namespace phxEvents;
  // Key handlers see the modifiers of the event with its key.
  TPHXKeyboardEvent key = Event.Keyboard;
  key.Shift = Event.Shift;
  try {
    switch (Event.Event) {
      case PHX_DEVICE_RESIZED:
        FViewport.Width = Event.Device.Width;
        FViewport.Height = Event.Device.Height;
        if (TPHXContainer* root = GetRoot()) {
          for (TPHXControl* child : root->GetControls()->GetList()) child->ApplyAnchor();
        }
        break;
      case PHX_MOUSE_PRESSED:
        mousePressed(Event.Mouse);
        break;
      case PHX_MOUSE_RELEASED:
        mouseReleased(Event.Mouse);
        break;
      case PHX_MOUSE_MOVED:
        mouseMoved(Event.Mouse);
        break;
      case PHX_KEY_PRESSED:
        keyPressed(key);
        break;
      case PHX_KEY_RELEASED:
        keyReleased(key);
        break;
      case PHX_KEY_TEXT:
        KeyText(key);
        break;
      default:
        break;
    }
  } catch (const std::exception&) {
    FHover = nullptr;
    FPressed = nullptr;
    FFocused = nullptr;
  }
}

TPHXControl* TPHXGuiEngine::ComponentAt(int32_t X, int32_t Y, TPHXControl* AComponentSelected,
                                        TPHXControl* AComponentIgnore) {
  for (TPHXControl* popup : FPopups) {
    if (!popup->GetVisible() || popup == AComponentIgnore) continue;
    const TVector2f point = popup->GetUseCamera() && !DesignMode() ? FMousePosCamera : FMousePos;
    if (popup->PointInControl(point.X, point.Y)) return popup;
  }
  TPHXContainer* root = GetRoot();
  return root ? root->ComponentAt(X, Y, AComponentSelected, AComponentIgnore) : nullptr;
}

bool TPHXGuiEngine::Accepts(const TPHXControl* C) const {
  if (!C || !C->GetVisible()) return false;
  const TPHXControl* modal = GetModal();
  if (modal) {
    if (C->IsChildOf(modal)) return true;
  } else {
    const TPHXControl* dialog = GetGameDialog();
    if (!dialog || C->IsChildOf(dialog) || SceneAs<const IPHXInventoryObject>(C) ||
        (C->GetParent() && SceneAs<const IPHXGameDialog>(C->GetParent()))) {
      return true;
    }
  }
  auto* fontButton = SceneAs<const IPHXButtonFont>(C);
  return fontButton && fontButton->GetFocusableWithGameDialog();
}

void TPHXGuiEngine::mouseMoved(const phxEvents::TPHXMouseEvent& Event) {
  if (FTravaGuiTickCont > 0) return;
  TPHXControl* c = ComponentAt(0, 0, nullptr, nullptr);
  if (FHover && c != FHover) {
    try {
      FHover->mouseExited(Event);
      SetHover(nullptr);
    } catch (const std::exception&) {
      // A control failing to leave does not keep the pointer from moving on.
    }
  }
  if (Accepts(c)) {
    if (c != FHover) c->mouseEntered(Event);
    SetHover(c);
    if (FHover) FHover->mouseMoved(Event);
  } else {
    SetHover(nullptr);
  }
  if (FDragged) {
    AddState(FDragged, csDragged);
    FDragged->controlDragged(Event, c);
    FDragged->mouseDragged(Event);
  }
}

void TPHXGuiEngine::mousePressed(const phxEvents::TPHXMouseEvent& Event) {
  if (FTravaGuiTickCont > 0) return;
  TPHXControl* c = ComponentAt(0, 0, nullptr, nullptr);
  if (!Accepts(c)) {
    SetFocused(nullptr);
    return;
  }
  SetFocused(c);
  SetPressed(c);
  SetDragged(c);
  FFocused->SetControlStates(FFocused->GetControlStates() ^ csDown);
  if (c != FHover) SetHover(c);
  c->mousePressed(Event);
}

void TPHXGuiEngine::mouseReleased(const phxEvents::TPHXMouseEvent& Event) {
  if (FTravaGuiTickCont > 0) return;
  TPHXControl* c = ComponentAt(0, 0, nullptr, nullptr);
  if (!Accepts(c)) return;
  SetPressed(nullptr);
  SetHover(c);
  if (FHover) {
    FHover->mouseReleased(Event);
  } else if (FFocused) {
    FFocused->mouseReleased(Event);
  }
  if (FDragged) {
    FDragged->controlDropped(Event, c);
    SetDragged(nullptr);
  }
}

namespace {
// Every enabled listener but the focused control, then the focused control.
template <class THandler>
void DeliverKey(const std::vector<TPHXControl*>& Listeners, TPHXControl* Focused, THandler Handler) {
  const std::vector<TPHXControl*> listeners = Listeners;
  for (TPHXControl* listener : listeners) {
    if (listener != Focused && listener->GetEnabled()) Handler(listener);
  }
  if (Focused) Handler(Focused);
}
}  // namespace

void TPHXGuiEngine::keyPressed(const phxEvents::TPHXKeyboardEvent& Event) {
  DeliverKey(FListeners, FFocused, [&](TPHXControl* c) { c->keyPressed(Event); });
}

void TPHXGuiEngine::KeyText(const phxEvents::TPHXKeyboardEvent& Event) {
  DeliverKey(FListeners, FFocused, [&](TPHXControl* c) { c->keyCharacter(Event); });
}

void TPHXGuiEngine::keyReleased(const phxEvents::TPHXKeyboardEvent& Event) {
  if (Event.Key == phxEvents::VK_TAB && FFocused && FFocused->GetParent()) {
    FocusNextSibling();
    return;
  }
  DeliverKey(FListeners, FFocused, [&](TPHXControl* c) { c->keyReleased(Event); });
}

void TPHXGuiEngine::FocusNextSibling() {
  const TPHXControlList& siblings = *FFocused->GetParent()->GetControls();
  const int32_t count = siblings.GetCount();
  const int32_t start = siblings.IndexOf(FFocused);
  for (int32_t step = 1; step <= count; ++step) {
    TPHXControl* candidate = siblings[(start + step) % count];
    if (candidate->GetVisible()) {
      SetFocused(candidate);
      return;
    }
  }
}

// ---- TPHXGuiEngine: interaction state ---------------------------------------------------------

void TPHXGuiEngine::SetHover(TPHXControl* Control) {
  ClearState(FHover, csHover);
  if (Control && dynamic_cast<phxGuiControls::TPHXButton*>(Control)) {
    TPHXContainer* root = GetRoot();
    if (root && root->GetControls()->GetCount() > 0) {
      auto* scene = SceneAs<IPHXGameContainer>(root->GetControls()->GetItem(0));
      if (scene && scene->GetObjectSelected()) return;
    }
  }
  FHover = Control;
  AddState(FHover, csHover);
}

void TPHXGuiEngine::SetPressed(TPHXControl* Control) {
  ClearState(FPressed, csPressed);
  FPressed = Control;
  AddState(FPressed, csPressed);
}

void TPHXGuiEngine::SetDragged(TPHXControl* Control) {
  ClearState(FDragged, csDragged);
  FDragged = Control;
  AddState(FDragged, csDragged);
}

void TPHXGuiEngine::SetFocused(TPHXControl* Control) {
  try {
    ClearState(FFocused, csFocused);
  } catch (const std::exception&) {
    // The previous control's refusal does not keep the focus from moving.
  }
  FFocused = Control;
  AddState(FFocused, csFocused);
  zgl::key_EndReadText();
  if (auto* edit = dynamic_cast<phxGuiControls::TPHXEdit*>(FFocused)) {
    zgl::key_BeginReadText(edit->GetText(), -1);
  }
}

void TPHXGuiEngine::ForgetInteraction() {
  FHover = nullptr;
  FFocused = nullptr;
  FPressed = nullptr;
  FDragged = nullptr;
}

void TPHXGuiEngine::SetModal(TPHXControl* Control, bool IsModal) {
  auto it = std::find(FModals.begin(), FModals.end(), Control);
  if (IsModal && it == FModals.end()) FModals.push_back(Control);
  if (!IsModal && it != FModals.end()) FModals.erase(it);
  TPHXControl* modal = GetModal();
  if (FHover && FHover != modal) SetHover(nullptr);
  if (FFocused && FFocused != modal && FFocused->GetParent() != modal) {
    ClearState(FFocused, csFocused);
    SetFocused(nullptr);
  }
}

TPHXControl* TPHXGuiEngine::GetGameDialog() const {
  for (auto it = FGamesDialog->rbegin(); it != FGamesDialog->rend(); ++it) {
    auto* dialog = SceneAs<IPHXGameDialog>(*it);
    if (dialog && dialog->GetModal()) return *it;
  }
  return nullptr;
}

bool TPHXGuiEngine::NaoTemGameDialogModal() const { return !(GetGameDialog() && FModals.empty()); }

bool TPHXGuiEngine::TemModalEControlEstaNoModal(const TPHXControl* Control) const {
  const TPHXControl* modal = GetModal();
  return modal && Control && Control->IsChildOf(modal);
}

bool TPHXGuiEngine::TemGameDialogeControlEstaNoGameDialog(const TPHXControl* Control) const {
  if (!Control) return false;
  const TPHXControl* dialog = GetGameDialog();
  if (!GetModal()) {
    if ((dialog && Control->IsChildOf(dialog)) || SceneAs<const IPHXInventoryObject>(Control) ||
        (Control->GetParent() && SceneAs<const IPHXGameDialog>(Control->GetParent()))) {
      return true;
    }
  }
  auto* fontButton = SceneAs<const IPHXButtonFont>(Control);
  return fontButton && Control->GetEnabled() && fontButton->GetFocusableWithGameDialog() && !GetModal() &&
         !dialog;
}

// ---- TPHXGuiEngine: scripts -------------------------------------------------------------------

int32_t TPHXGuiEngine::ExecuteEvent(TPHXControl* Sender, const TPHXGuiEvent& Event) {
  if (!FScript || Event.empty()) return 0;
  const std::string notFound = "The function " + Event + " not found in the script.";
  lua_State* L = FScript->GetLuaState();
  const phxScripting::TLuaApi& lua = phxScripting::Lua();
  lua.getGlobal(L, Event);
  if (!lua.isFunction(L, -1)) {
    lua.pop(L, 1);
    FErrorMessage = notFound;
    return 0;
  }
  phxGuiBinding::Lua_PushControl(L, Sender);
  if (lua.lua_pcall(L, 1, 1, 0) != 0) {
    FErrorMessage = "Script error: " + lua.toText(L, -1);
    lua.pop(L, 1);
    FErrorMessage = notFound;
    return 0;
  }
  int32_t result = 0;
  if (lua.lua_isnumber(L, -1)) result = static_cast<int32_t>(lua.lua_tointeger(L, -1));
  lua.pop(L, 1);
  return result;
}

void TPHXGuiEngine::ExecuteScript(const std::string& Script) {
  if (FScript && !Script.empty()) FScript->RunString(Script);
}

// ---- TPHXGuiEngine: tree access and settings --------------------------------------------------

void TPHXGuiEngine::SetProject(std::unique_ptr<TPHXGuiProject> Value) {
  ForgetInteraction();
  FProject = std::move(Value);
  if (!FProject) return;
  FProject->SetEngine(this);
  FProject->SetSkin(FSkin);
  FProject->SetLocale(FLocale);
  SetViewport({0, 0, FProject->GetWidth(), FProject->GetHeight()});
}

TPHXContainer* TPHXGuiEngine::GetRoot() const { return FProject ? FProject->GetRoot() : nullptr; }

phxGuiProject::TPHXActionList* TPHXGuiEngine::GetActions() const {
  return FProject ? FProject->GetActions() : nullptr;
}

phxGuiLocalization::TPHXGuiTranslations* TPHXGuiEngine::GetLanguages() const {
  return FProject ? FProject->GetTranslations() : nullptr;
}

TPHXControl* TPHXGuiEngine::ComponentByName(const std::string& AName) const {
  TPHXContainer* root = GetRoot();
  TPHXControl* found = root ? root->ComponentByName(AName) : nullptr;
  if (!found) {
    zgl::log_Add((FProject ? FProject->GetFileName() : std::string()) + " - Component " + AName +
                 " not found...");
  }
  return found;
}

TPHXControl* TPHXGuiEngine::ComponentByType(const std::string& AType) const {
  TPHXContainer* root = GetRoot();
  return root ? root->ComponentByType(AType) : nullptr;
}

float TPHXGuiEngine::GetAlpha() const {
  TPHXContainer* root = GetRoot();
  return root ? root->GetAlpha() : 0;
}

void TPHXGuiEngine::SetAlpha(float Value) {
  if (TPHXContainer* root = GetRoot()) root->SetAlpha(Value);
}

bool TPHXGuiEngine::GetVisible() const {
  TPHXContainer* root = GetRoot();
  return root && root->GetVisible();
}

void TPHXGuiEngine::SetVisible(bool Value) {
  if (TPHXContainer* root = GetRoot()) root->SetVisible(Value);
}

void TPHXGuiEngine::SetSkin(phxSkin::TPHXSkin* Skin) {
  FSkin = Skin;
  FRenderer->SetSkin(Skin);
  if (FProject) FProject->SetSkin(Skin);
}

void TPHXGuiEngine::SetLocale(const std::string& Locale) {
  FLocale = Locale;
  if (FProject) FProject->SetLocale(Locale);
}

void TPHXGuiEngine::SetViewport(const TViewporti& Value) {
  FViewport = Value;
  TPHXContainer* root = GetRoot();
  if (!root) return;
  root->SetWidth(static_cast<float>(Value.Width));
  root->SetHeight(static_cast<float>(Value.Height));
}

void TPHXGuiEngine::SetViewportSize(int32_t Width, int32_t Height) {
  FViewport.Width = Width;
  FViewport.Height = Height;
}

bool TPHXGuiEngine::DesignMode() {
  auto* extended = SceneAs<IPHXGuiEngineEX>(this);
  return extended && extended->GetDesignMode();
}

void TPHXGuiEngine::SetDataFolder(const std::string& Value) {
  FDataFolder = Value.empty() ? std::string() : WithDelimiter(Value);
}

std::string TPHXGuiEngine::GetDataFolder() const {
  if (!FDataFolder.empty()) return FDataFolder;
  const std::string fileName = FProject ? FProject->GetFileName() : std::string();
  return ExpandParent(ExtractFilePath(fileName));
}

std::string TPHXGuiEngine::GetParentDirectory() const {
  if (!FProject) return std::string();
  if (!FProject->GetDiretorioBase().empty()) return FProject->GetDiretorioBase();
  const std::string& base =
      FProject->GetGuiDefaultPath().empty() ? FProject->GetFileName() : FProject->GetGuiDefaultPath();
  std::string folder = WithDelimiter(ExpandParent(ExpandParent(base)));
  if (folder.find("data") == std::string::npos) folder += "data/";
  return folder;
}

// ---- TPHXGuiEngine: resources -----------------------------------------------------------------

phxImage::TPHXImage* TPHXGuiEngine::LoadImageIfExists(const std::string& APath,
                                                      const std::string& AImageName) {
  if (!FImages) return nullptr;
  for (const char* extension : {".png", ".jpg", ".phximg"}) {
    const std::string fileName = APath + AImageName + extension;
    if (zgl::file_Exists(fileName)) return FImages->LoadImage(fileName);
  }
  return nullptr;
}

phxImage::TPHXImage* TPHXGuiEngine::SelectOrLoadImage(const std::string& AImageName) {
  phxImage::TPHXImage* image = FImages ? FImages->Find(AImageName) : nullptr;
  if (!image) {
    const std::string p = GetParentDirectory();
    for (const std::string& folder :
         {p, p + "images/", p + "images/backgrounds/", p + "images/Intros/", p + "images/story/"}) {
      image = LoadImageIfExists(folder, AImageName);
      if (image) break;
    }
    if (image) {
      AddOnce(AutoLoadedImages.get(), image->GetName());
      const std::string lowered = LowerAscii(AImageName);
      if (FProject && !FProject->ImagesControlLoading->TemImagem(lowered)) {
        FProject->ImagesControlLoading->Adiciona(lowered, image->GetFileName());
      }
    } else {
      zgl::log_Add("Could not load image " + AImageName);
    }
  }
  if (image) AddOnce(LevelImages.get(), image->GetName());
  return image;
}

phxFont::TPHXFont* TPHXGuiEngine::SelectOrLoadFont(const std::string& AFontName) {
  if (AFontName == "arial8px") return nullptr;
  if (phxFont::TPHXFont* font = FFonts ? FFonts->Find(AFontName) : nullptr) return font;
  const std::string p = GetParentDirectory();
  zgl::log_Add("Loading Font - " + p + AFontName);
  std::vector<std::string> candidates;
  if (phxFont::Japan) {
    candidates.push_back(p + "fontsjp/" + AFontName + ".phxfnt");
    candidates.push_back(p + "fontsjp/" + AFontName + ".zfi");
  }
  candidates.push_back(p + "fonts/" + AFontName + ".phxfnt");
  candidates.push_back(p + "fonts/" + AFontName + ".zfi");
  for (const std::string& fileName : candidates) {
    if (FFonts && zgl::file_Exists(fileName)) return FFonts->LoadFont(fileName);
  }
  zgl::log_Add("Could not load font " + p + "fonts/" + AFontName + ".phxfnt");
  return nullptr;
}

// ---- TPHXGuiAnimator --------------------------------------------------------------------------

bool TPHXGuiAnimationDelayedPosition::Update(TPHXControl* AControl, float AMoveCount) {
  FPositionDelay -= AMoveCount;
  if (FPositionDelay >= 0) return false;
  AControl->GetAnimation().AnimatePosition(FPositionStart, FPositionTarget, 0, FPositionDuration, false);
  return true;
}

void TPHXGuiAnimator::AnimatePosition(const TVector2f& Start, const TVector2f& Target, float Delay,
                                      float Duration, bool DelayIfAlreadyAnimating) {
  if (Delay > 0 && DelayIfAlreadyAnimating) {
    FList.push_back(std::make_unique<TPHXGuiAnimationDelayedPosition>(Start, Target, Delay, Duration));
    return;
  }
  FState |= asPosition;
  FPositionStart = Start;
  FPositionTarget = Target;
  FPositionDelay = Delay;
  FPositionDuration = Duration;
  FPositionTime = 0;
}

void TPHXGuiAnimator::AnimateRotation(float Start, float Target, float Delay, float Duration) {
  FState |= asRotation;
  FRotationStart = Start;
  FRotationTarget = Target;
  FRotationDelay = Delay;
  FRotationDuration = Duration;
  FRotationTime = 0;
}

void TPHXGuiAnimator::AnimateScale(float Start, float Target, float Delay, float Duration) {
  FState |= asScale;
  FScaleStart = Start;
  FScaleTarget = Target;
  FScaleDelay = Delay;
  FScaleDuration = Duration;
  FScaleTime = 0;
}

void TPHXGuiAnimator::AnimateAlpha(float Start, float Target, float Delay, float Duration,
                                   bool IgnoreIfFading) {
  if (IgnoreIfFading && (FState & asAlpha) && std::fabs(FAlphaTarget - Target) <= 1e-12) return;
  FState |= asAlpha;
  FAlphaStart = Start;
  FAlphaTarget = Target;
  FAlphaDelay = Delay;
  FAlphaDuration = Duration;
  FAlphaTime = 0;
}

float TPHXGuiAnimator::Advance(float& Time, float Delay, float Duration, TPHXGuiAnimationState Bit,
                               float FrameTime) {
  Time += FrameTime;
  if (!(Time > Delay)) return 0;
  if (Time <= Delay + Duration) return (Time - Delay) / Duration;
  FState &= ~Bit;
  return 1;
}

namespace {
float Lerp(float Start, float Target, float S) { return (1 - S) * Start + S * Target; }
}  // namespace

void TPHXGuiAnimator::Update(float FrameTime) {
  if (!FControl) return;
  for (int32_t i = static_cast<int32_t>(FList.size()) - 1; i >= 0; --i) {
    if (FList[i]->Update(FControl, FrameTime)) FList.erase(FList.begin() + i);
  }
  const TPHXGuiAnimationStates running = FState;
  if (running & asPosition) {
    float s = Advance(FPositionTime, FPositionDelay, FPositionDuration, asPosition, FrameTime);
    FControl->SetLeft(Lerp(FPositionStart.X, FPositionTarget.X, s));
    FControl->SetTop(Lerp(FPositionStart.Y, FPositionTarget.Y, s));
  }
  if (running & asRotation) {
    float s = Advance(FRotationTime, FRotationDelay, FRotationDuration, asRotation, FrameTime);
    FControl->SetRotation(Lerp(FRotationStart, FRotationTarget, s));
  }
  float scale = 1;
  if (running & asScale) {
    float s = Advance(FScaleTime, FScaleDelay, FScaleDuration, asScale, FrameTime);
    scale = Lerp(FScaleStart, FScaleTarget, s);
    FControl->SetScale(scale);
    FControl->SetVisible(scale >= 0.01f);
  }
  if (running & asAlpha) {
    float s = Advance(FAlphaTime, FAlphaDelay, FAlphaDuration, asAlpha, FrameTime);
    const float alpha = Lerp(FAlphaStart, FAlphaTarget, s);
    FControl->SetAlphaField(alpha);
    FControl->SetVisible(scale >= 0.01f && alpha >= 0.01f);
  }
}

// ---- TPHXGuiRenderer --------------------------------------------------------------------------

void TPHXGuiRenderer::Render(TPHXControl* Control) {
  if (!Control->GetVisible()) return;
  Clear();
  Control->Render(this);
  Flush();
}

// ---- TPHXGuiTransition ------------------------------------------------------------------------

phxSkin::TPHXSkinElement* TPHXGuiTransition::ElementOf(TPHXControlStates States) const {
  if (States & csPressed) return FPressed;
  if (States & csHover) return FHover;
  return FNormal;
}

void TPHXGuiTransition::SetControlStates(TPHXControlStates PrvValue, TPHXControlStates NewValue) {
  if (!FEnabled || PrvValue == NewValue || !(FDuration > 0)) return;
  phxSkin::TPHXSkinElement* src = ElementOf(PrvValue);
  phxSkin::TPHXSkinElement* dst = ElementOf(NewValue);
  if (src != FSrcElement && dst != FDstElement && src != dst) {
    // Turning back (or going on from where the fade was heading) keeps the progress made.
    FPosition = src == FDstElement ? FDuration - FPosition : 0;
    FSrcElement = src;
    FDstElement = dst;
  }
  FActive = FSrcElement && FDstElement;
}

void TPHXGuiTransition::Update(float FrameTime) {
  if (!FActive) return;
  FPosition += FrameTime;
  if (FPosition >= FDuration) {
    FActive = false;
    FSrcElement = nullptr;
    FDstElement = nullptr;
  }
}

void TPHXGuiTransition::Render(TPHXVertexList* Dest, const TVector3f& Position, float Alpha,
                               const TVector2f& Size) {
  if (!FSrcElement || !FDstElement || !(FDuration > 0)) return;
  const float t = FPosition / FDuration;
  FSrcElement->Render(Dest, Position, Size, (1 - t) * Alpha, 0xFFFFFF);
  FDstElement->Render(Dest, Position, Size, t * Alpha, 0xFFFFFF);
}

void TPHXGuiTransition::LoadFromStream(TStream& Stream) {
  FDuration = Stream.ReadValue<float>();
  FEnabled = Stream.ReadValue<uint8_t>() != 0;
}

void TPHXGuiTransition::SaveToStream(TStream& Stream) const {
  Stream.WriteValue<float>(FDuration);
  Stream.WriteValue<uint8_t>(FEnabled ? 1 : 0);
}

// ---- TPHXGuiFont ------------------------------------------------------------------------------

namespace {
TColor4f OpaqueOf(uint32_t Color, float Alpha) {
  return {GetRValue(Color) / 255.0f, GetGValue(Color) / 255.0f, GetBValue(Color) / 255.0f, Alpha};
}
}  // namespace

TPHXGuiFont::TPHXGuiFont(TPHXControl* AControl) : FControl(AControl) {
  PHXAssert(AControl != nullptr, "Creating a gui font without a owning control is not allowed");
  phxFont::TPHXFontList* fonts = Fonts();
  if (fonts && fonts->GetCount() > 0) {
    FFont = fonts->GetList()[0];
    FName = FFont->GetName();
  }
}

phxFont::TPHXFontList* TPHXGuiFont::Fonts() const { return FControl->GetEngine()->GetFonts(); }

void TPHXGuiFont::SetName(const std::string& AValue) {
  FName = AValue;
  if (Fonts() && !AValue.empty()) FFont = Fonts()->Find(AValue);
}

void TPHXGuiFont::TextOut(const std::string& Text, float X, float Y) { TextOut(Text, X, Y, 1); }

void TPHXGuiFont::TextOut(const std::string& Text, float X, float Y, float Alpha) {
  if (!FFont) return;
  FFont->TextOut(X + FOffset.X, Y + FOffset.Y, Utf8ToUtf16(Text), OpaqueOf(FColor1, Alpha),
                 OpaqueOf(FColor2, Alpha), 0, 1);
}

void TPHXGuiFont::TextOut(const TRectf& Rect, const std::string& Text, float Alpha, TPHXTextAlign Align,
                          bool AWrap, int32_t AMarginX, int32_t AMarginY, float AScale) {
  if (!FFont) return;
  const TRectf r{Rect.Left + FOffset.X + AMarginX, Rect.Right + FOffset.X - AMarginX,
                 Rect.Top + FOffset.Y + AMarginY, Rect.Bottom + FOffset.Y - AMarginY};
  const TColor4f top = OpaqueOf(FColor1, Alpha), bottom = OpaqueOf(FColor2, Alpha);
  if (AWrap) {
    FFont->WrapTextCenter(r, Text, alCenter, top, bottom, -1, AScale);
  } else {
    FFont->TextOut(r, Utf8ToUtf16(Text), Align, top, bottom, AScale);
  }
}

void TPHXGuiFont::LoadFromStream(TStream& Stream) {
  const std::string name = ReadString(Stream);
  if (!name.empty() && Fonts() && !Fonts()->Find(name)) {
    FControl->GetEngine()->SelectOrLoadFont(name);
  }
  FColor1 = Stream.ReadValue<uint32_t>();
  FColor2 = Stream.ReadValue<uint32_t>();
  FOffset.X = Stream.ReadValue<float>();
  FOffset.Y = Stream.ReadValue<float>();
  SetName(name);
}

void TPHXGuiFont::SaveToStream(TStream& Stream) const {
  WriteWideString(Stream, FName);
  Stream.WriteValue<uint32_t>(FColor1);
  Stream.WriteValue<uint32_t>(FColor2);
  for (float v : {FOffset.X, FOffset.Y}) Stream.WriteValue<float>(v);
}

// ---- TPHXGuiPicture ---------------------------------------------------------------------------

TPHXGuiPicture::TPHXGuiPicture(TPHXGuiEngine* AEngine) : FEngine(AEngine) {
  if (!AEngine) Fail("Creating a gui icon without a owning engine is not allowed");
}

void TPHXGuiPicture::SetImageName(const std::string& AValue) {
  FImage = AValue;
  if (FEngine->GetImages() && !AValue.empty()) {
    FphxImage = FEngine->GetImages()->Find(AValue);
    UpdateSize();
  }
}

void TPHXGuiPicture::SetPatternName(const std::string& Value) {
  FPattern = Value;
  if (!FphxImage) return;
  FphxPattern = FphxImage->GetPatterns().IndexOf(Value);
  UpdateSize();
}

void TPHXGuiPicture::SetImage(phxImage::TPHXImage* Value) {
  FphxImage = Value;
  if (Value) FImage = Value->GetName();
  UpdateSize();
}

void TPHXGuiPicture::SetPattern(int32_t Value) {
  FphxPattern = Value;
  try {
    if (FphxImage && Value >= 0 && Value < FphxImage->GetPatterns().GetCount()) {
      FPattern = FphxImage->GetPatterns()[Value].Name;
    }
  } catch (const std::exception&) {
    // A pattern that cannot be read leaves the name as it was.
  }
  UpdateSize();
}

void TPHXGuiPicture::UpdateSize() {
  if (!FphxImage) {
    FWidth = FHeight = 0;
  } else if (FphxPattern < 0 || FphxPattern >= FphxImage->GetPatterns().GetCount()) {
    FWidth = FphxImage->GetWidth();
    FHeight = FphxImage->GetHeight();
  } else {
    FWidth = FphxImage->GetPatterns()[FphxPattern].Width;
    FHeight = FphxImage->GetPatterns()[FphxPattern].Height;
  }
}

void TPHXGuiPicture::Draw(float X, float Y) {
  const auto& draw = GuiPrimitives().DrawImage;
  if (FphxImage && draw) draw(FphxImage, FphxPattern, X, Y, 255, 1, 0);
}

void TPHXGuiPicture::DrawAlpha(float X, float Y, float Alpha) {
  if (!FphxImage) {
    SetImageName(FImage);
    SetPatternName(FPattern);
    return;
  }
  const auto& draw = GuiPrimitives().DrawImage;
  if (draw) {
    draw(FphxImage, FphxPattern, X, Y, static_cast<uint8_t>(platform::RoundToInt(Alpha * 255)), 1, 0);
  }
}

void TPHXGuiPicture::LoadFromStream(TStream& Stream) {
  ReadString(Stream, FImage);
  ReadString(Stream, FPattern);
  FphxImage = nullptr;
  if (FEngine->GetImages() && !FImage.empty()) {
    auto* extended = SceneAs<IPHXGuiEngineEX>(FEngine);
    if (extended && extended->GetAutoLoadImages()) {
      FphxImage = FEngine->SelectOrLoadImage(FImage);
    }
    if (FphxImage) {
      FphxPattern = FphxImage->GetPatterns().IndexOf(FPattern);
      if (FphxPattern == -1 && FphxImage->GetPatterns().GetCount() == 1) FphxPattern = 0;
    }
  }
  UpdateSize();
}

void TPHXGuiPicture::SaveToStream(TStream& Stream) const {
  WriteWideString(Stream, FImage);
  WriteWideString(Stream, FPattern);
}

// ---- TPHXGuiAnimation -------------------------------------------------------------------------

TPHXGuiAnimation::TPHXGuiAnimation(TPHXGuiEngine* AEngine) : FEngine(AEngine) {
  if (!AEngine) Fail("Creating a gui animation without a owning engine is not allowed");
}

void TPHXGuiAnimation::SetAnimationName(const std::string& Value) {
  FAnimation = Value;
  if (!FEngine->GetAnimations() || Value.empty()) return;
  FAnimationObj = FEngine->GetAnimations()->Find(Value);
  if (FAnimationObj) SetImageName(FAnimationObj->GetImageName());
}

void TPHXGuiAnimation::SetImageName(const std::string& Value) {
  FImage = Value;
  if (FEngine->GetImages() && !Value.empty()) FImageObj = FEngine->GetImages()->Find(Value);
}

void TPHXGuiAnimation::SetAnimation(phxImage::TPHXAnimation* Value) {
  FAnimationObj = Value;
  if (!Value) return;
  FAnimation = Value->GetName();
  FImage = Value->GetImageName();
  if (!FImage.empty() && FEngine->GetImages()) FImageObj = FEngine->GetImages()->Find(FImage);
}

void TPHXGuiAnimation::Reset() {
  if (FAnimationObj) FAnimationObj->Reset(FState);
}

void TPHXGuiAnimation::Update(float FrameTime) {
  if (FAnimationObj) FAnimationObj->Update(FState, FrameTime);
}

int32_t TPHXGuiAnimation::FramePattern() const {
  const auto& frames = FAnimationObj->GetFrames();
  if (FState.Index < 0 || FState.Index >= frames.GetCount()) return 0;
  return frames.GetItem(FState.Index).Pattern;
}

void TPHXGuiAnimation::Draw(float X, float Y, float Scale, float Angle) {
  if (!FImageObj) SetAnimationName(FAnimation);
  const auto& draw = GuiPrimitives().DrawImage;
  if (FAnimationObj && FImageObj && draw) draw(FImageObj, FramePattern(), X, Y, 255, Scale, Angle);
}

void TPHXGuiAnimation::DrawAlpha(float X, float Y, float Alpha) {
  const auto& draw = GuiPrimitives().DrawImage;
  if (FAnimationObj && FImageObj && draw) {
    draw(FImageObj, FramePattern(), X, Y, static_cast<uint8_t>(platform::RoundToInt(Alpha * 255)), 1, 0);
  }
}

void TPHXGuiAnimation::LoadFromStream(TStream& Stream) {
  SetAnimationName(ReadString(Stream));
  Reset();
}

void TPHXGuiAnimation::SaveToStream(TStream& Stream) const { WriteWideString(Stream, FAnimation); }

}  // namespace phxGuiEngine
