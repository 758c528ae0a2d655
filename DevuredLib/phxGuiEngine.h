#pragma once
// The GUI engine's control model: hit polygons and pivots, the control base with its geometry,
// hierarchy, states, anchors, script properties and record, containers with their child lists,
// the control factory, tweens and button cross-fades, and the GUI engine that
// runs one tree.
//
// The scene layer sits above this library; where a control or engine must know about one of its
// classes, it asks the questions of phxGuiSceneHooks.h, which the scene classes answer. Likewise
// the engine asks its controls questions (acts on Enter, takes typed text, ...) instead of testing
// them for the standard control classes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/FastGEO.h"
#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxEvents.h"
#include "DevuredLib/phxGuiSceneHooks.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxMath.h"
#include "DevuredLib/phxScriptHandle.h"
#include "DevuredLib/phxScripting.h"
#include "DevuredLib/phxTypes.h"
#include "engine/zgl_camera_2d.h"

namespace phxFont {
class TPHXFont;
class TPHXFontList;
}  // namespace phxFont
namespace phxImage {
class TPHXImage;
class TPHXImageList;
class TPHXAnimation;
class TPHXAnimationSet;
}  // namespace phxImage
namespace phxSkin {
class TPHXSkin;
class TPHXSkinElement;
}  // namespace phxSkin
namespace phxGuiProject {
class TPHXGuiProject;
class TPHXActionList;
}  // namespace phxGuiProject
namespace phxGuiLocalization {
class TPHXGuiTranslations;
}
namespace phxGuiBinding {
class TPHXPropertyTable;
}

namespace phxGuiEngine {

using namespace phxTypes;
using namespace phxMath;
using namespace phxClasses;
using namespace phxStreams;

// ---- 2D primitives ----------------------------------------------------------------------------

// The engine's 2D primitive flags the debug signs use.
inline constexpr uint32_t PR2D_FILL = 0x10000;
inline constexpr uint32_t PR2D_SMOOTH = 0x20000;

// ---- hit polygons -----------------------------------------------------------------------------

// A list of points used as a hit shape; the block always holds exactly the point count, except
// after Delete, which keeps it.
class TPHXGuiPolygon {
 public:
  TPHXGuiPolygon() = default;
  virtual ~TPHXGuiPolygon() = default;
  TPHXGuiPolygon(const TPHXGuiPolygon&) = delete;
  TPHXGuiPolygon& operator=(const TPHXGuiPolygon&) = delete;

  int32_t GetSize() const { return FSize; }
  // Reallocates to exactly AValue points; new points are not set.
  void SetSize(int32_t AValue);
  void Clear();
  void Add(const TVector2f& Point);
  void Add(float X, float Y) { Add(TVector2f{X, Y}); }
  // Index must lie in 0..Size-1; others are ignored.
  void Delete(int32_t Index);
  void Assign(const TPHXGuiPolygon& Shape);
  // Raises "List index out of bounds (Index)" for an index outside 0..Size-1.
  TVector2f GetPoint(int32_t Index) const;
  const TVector2f* GetList() const { return FList.get(); }
  FastGEO::TPolygon2D GetPolygon2D() const;

  void Translate(const TVector2f& Vector);
  void Transform(const TMatrix4f& Matrix);
  // Even-odd rule: left and top edges of a rectangle inside, right and bottom outside.
  bool PointInside(const TVector2f& Point) const;

  void CreateBox(float Width, float Height);
  void CreateCircle(float Radius, int32_t NumVertices);
  // The middle of the points' bounding box.
  TVector2f GetCenter() const;
  // A red outline when there are at least three points.
  void Draw() const;

  // Int32 count, then X, Y pairs of float32.
  void SaveToStream(TStream& Stream) const;
  void LoadFromStream(TStream& Stream);
  void SaveToFile(const std::string& FileName) const;
  void LoadFromFile(const std::string& FileName);

 private:
  int32_t FSize = 0;
  std::unique_ptr<TVector2f[]> FList;
};

// ---- pivots -----------------------------------------------------------------------------------

// Editing signs of pivots are drawn only while this is set; nothing sets it.
extern bool TabDown;

class TPivot {
 public:
  TPivot() = default;
  virtual ~TPivot() = default;

  int32_t GetX() const { return FX; }
  int32_t GetY() const { return FY; }
  bool GetCenter() const { return FCenter; }
  void SetX(int32_t Value) { FX = Value; }
  void SetY(int32_t Value) { FY = Value; }
  void SetCenter(bool Value) { FCenter = Value; }

  // X, Y as Int32, then the centre flag as a byte.
  void SaveToStream(TStream& Stream) const;
  void LoadFromStream(TStream& Stream);
  void Draw(float ALeft, float ATop) const;

 private:
  int32_t FX = 0;
  bool FCenter = true;
  int32_t FY = 0;
};

// ---- control states, anchors, events -----------------------------------------------------------

enum TPHXControlState : uint8_t {
  csFocused = 1,
  csHover = 2,
  csPressed = 4,
  csDragged = 8,
  csDown = 16,
  csInitialized = 32,
  csNamed = 64,
};
// A set of TPHXControlState bits.
using TPHXControlStates = uint8_t;

enum TPHXAnchorKind : uint8_t { anLeft = 1, anRight = 2, anTop = 4, anBottom = 8 };
// A set of TPHXAnchorKind bits.
using TPHXAnchor = uint8_t;

// The name of a script function run for a control event; empty means none.
using TPHXGuiEvent = std::string;

struct TSizef {
  float Width, Height;
};

// The head of every control record.
struct TPHXGuiHeader {
  char Ident[6];
  uint32_t Version;
};
inline constexpr uint32_t PHXGUI_VERSION = 90;

// Names: empty, or a letter or underscore followed by letters, digits and underscores (ASCII).
bool CheckControlName(const std::string& Name);

class TPHXControl;
class TPHXContainer;
class TPHXControlList;
class TPHXGuiEngine;
class TPHXGuiAnimator;
class TPHXGuiRenderer;
using phxGuiProject::TPHXGuiProject;

// A control class's name and its parent class's name, as the factory and the type lookups see them.
#define PHX_GUI_CLASS(ClassName, ParentName)                              \
 public:                                                                  \
  static const char* StaticClassName() { return #ClassName; }             \
  std::string GetClassName() const override { return #ClassName; }        \
  std::string GetClassParentName() const override { return #ParentName; } \
                                                                          \
 private:

// ---- the control base -------------------------------------------------------------------------

// Every control of a tree. Create controls with NewControl: the C++ constructor sets the
// defaults and makes the owned parts, then AfterCreate joins the parent, takes a name, the
// engine's skin and the first transform with every override of the final class in place.
class TPHXControl : public virtual IPHXSceneControl {
 public:
  TPHXControl(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  virtual ~TPHXControl();
  TPHXControl(const TPHXControl&) = delete;
  TPHXControl& operator=(const TPHXControl&) = delete;

  static const char* StaticClassName() { return "TPHXControl"; }
  virtual std::string GetClassName() const { return "TPHXControl"; }
  virtual std::string GetClassParentName() const { return "TPersistent"; }
  // The construction steps that run with the final class's overrides (see NewControl).
  virtual void AfterCreate();
  // A number no other control of this run has had (its script handle's): it tells a freed control
  // from a new one made in the same memory.
  uint64_t GetSerial() const { return FScriptHandle.GetSerial(); }
  // What scripts' tables of the control name it by.
  const phxScriptHandle::TPHXScriptHandle& GetScriptHandle() const { return FScriptHandle; }

  // -- virtual operations
  virtual void SetLeft(float AValue);
  virtual void SetTop(float AValue);
  virtual std::string GetDefaultName() const { return GetClassName(); }
  virtual bool GetFocusable() const { return true; }
  virtual void Moved() {}
  virtual void Resized() {}
  virtual void SetControlStates(TPHXControlStates Value) { FControlStates = Value; }
  // Adds the names of the base control's listed script properties ("Name" to "Alpha").
  virtual void EnumProperties(std::vector<std::string>& List);
  // The script properties of the control's class (phxGuiBinding.h tells how a class gets its own).
  virtual const phxGuiBinding::TPHXPropertyTable& ScriptProperties() const;
  virtual void controlDragged(const phxEvents::TPHXMouseEvent&, TPHXControl*) {}
  virtual void controlDropped(const phxEvents::TPHXMouseEvent&, TPHXControl*) {}
  virtual void keyCharacter(const phxEvents::TPHXKeyboardEvent&) {}
  virtual void mouseEntered(const phxEvents::TPHXMouseEvent& Event);
  virtual void mouseExited(const phxEvents::TPHXMouseEvent& Event);
  virtual void mouseDragged(const phxEvents::TPHXMouseEvent&) {}
  virtual void mouseMoved(const phxEvents::TPHXMouseEvent&) {}
  virtual void mouseWheel(const phxEvents::TPHXMouseEvent&) {}
  virtual void SetEnabled(bool Value) { FEnabled = Value; }
  virtual void SetVisible(bool AValue);
  virtual void Show() {}
  virtual void Hide() {}
  virtual void RenderName();
  virtual void LoadFromStream(TStream& Stream);
  virtual void SaveToStream(TStream& Stream);
  virtual void Update(float FrameTime);
  virtual void Render(TPHXGuiRenderer*) {}
  virtual void RenderFront(TPHXGuiRenderer*) {}
  virtual void Transform();
  virtual void SetLocale(const std::string&) {}
  virtual void SetSkin(phxSkin::TPHXSkin*) {}
  virtual void SetEngine(TPHXGuiEngine*) {}
  virtual bool DrawFoco() { return false; }
  virtual bool DrawSelection() { return false; }
  virtual TRectf GetClientRect() const;
  virtual void keyPressed(const phxEvents::TPHXKeyboardEvent&) {}
  virtual void ListControls(std::vector<std::string>& AList);
  virtual void mousePressed(const phxEvents::TPHXMouseEvent& Event);
  virtual void mouseReleased(const phxEvents::TPHXMouseEvent& Event);
  virtual void keyReleased(const phxEvents::TPHXKeyboardEvent&) {}
  virtual void Loaded() {}
  virtual bool BeforeSave();

  // -- what the engine and other controls ask instead of testing for a class
  // Enter, pressed while this control or a sibling holds the focus, runs EnterPressed (a default
  // button's click).
  virtual bool ActsOnEnter() const { return false; }
  virtual void EnterPressed() {}
  // Focusing the control starts the keyboard's text reading from TypedText (an edit box).
  virtual bool TakesTypedText() const { return false; }
  virtual std::string TypedText() const { return {}; }
  // The control does not take the hover while the scene holds an object (a button).
  virtual bool YieldsHoverToHeldObject() const { return false; }
  // A dragged action bar was dropped onto this control: another action bar takes one more button.
  virtual void TakeDroppedActionBar() {}
  // A scroll bar, which a list box follows; only the standard scroll bar class answers true.
  virtual bool IsScrollBar() const { return false; }

  // -- script properties: pushes the named property's value onto the script property's Lua state,
  // or sets the property from it; a name no class of the control knows raises
  // "Property \"<name>\" is not scriptable."
  void PushProperty(phxScripting::TPHXScriptProperty& Prop);
  void ReadProperty(phxScripting::TPHXScriptProperty& Prop);

  // -- life
  // Hides, disables and flags the control; unsaveable too when MataDeVerdade; running tweens
  // end at once.
  void Dead(bool MataDeVerdade);
  void GenerateName();

  // -- identity
  TPHXGuiEngine* GetEngine() const { return FEngine; }
  TPHXContainer* GetParent() const { return FParent; }
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& AValue);
  const std::u16string& GetHint() const { return FHint; }
  void SetHint(const std::u16string& Value) { FHint = Value; }
  int32_t GetTag() const { return FTag; }
  void SetTag(int32_t Value) { FTag = Value; }
  TPHXControlStates GetControlStates() const { return FControlStates; }

  // -- geometry
  TVector2f GetPosition() const { return FPosition; }
  void SetPosition(const TVector2f& Value);
  float GetLeft() const { return FPosition.X; }
  float GetTop() const { return FPosition.Y; }
  TVector2f GetSize() const { return FSize; }
  void SetSize(const TVector2f& Value);
  float GetWidth() const { return FSize.X; }
  float GetHeight() const { return FSize.Y; }
  void SetWidth(float AValue);
  void SetHeight(float AValue);
  TVector2f GetCenter() const { return FCenter; }
  void SetCenter(const TVector2f& Value) { FCenter = Value; }
  float GetRotation() const { return FRotation; }
  void SetRotation(float AValue);
  float GetScale() const { return FScale; }
  void SetScale(float Value);
  float GetScaleX() const { return FScaleX; }
  float GetScaleY() const { return FScaleY; }
  void SetScaleX(float Value);
  void SetScaleY(float Value);
  float GetAlpha() const { return FAlpha; }
  void SetAlpha(float Value);
  // Alpha without the visibility rule (tweens write it so).
  void SetAlphaField(float Value) { FAlpha = Value; }
  bool GetVisible() const { return FVisible; }
  bool GetEnabled() const { return FEnabled; }
  void SetControlVisible(float ADelay) { FDelaySetControlVisible = ADelay; }
  float GetDelaySetControlVisible() const { return FDelaySetControlVisible; }
  TPHXAnchor GetAnchor() const { return FAnchor; }
  void SetAnchor(TPHXAnchor AValue);
  TSizef GetAnchorSize() const { return FAnchorSize; }
  void ApplyAnchor();
  bool GetUseCamera() const { return FUseCamera; }
  void SetUseCamera(bool Value) { FUseCamera = Value; }
  bool GetSaveable() const { return FSaveable; }
  void SetSaveable(bool Value) { FSaveable = Value; }
  bool GetisDead() const { return FisDead; }
  void SetisDead(bool Value) { FisDead = Value; }
  void SetParent(TPHXContainer* AValue);
  TPivot& GetPivot() { return *FPivot; }
  void SetPivot(const TPivot& Value) { *FPivot = Value; }
  TPHXGuiPolygon& GetLocalPolygon() { return *FLocalPolygon; }
  TPHXGuiPolygon& GetWorldPolygon() { return *FWorldPolygon; }
  const TMatrix4f& GetLocalTransform() const { return FLocalTransform; }
  const TMatrix4f& GetWorldTransform() const { return FWorldTransform; }

  // -- events
  const TPHXGuiEvent& GetOnMouseEntered() const { return FOnMouseEntered; }
  const TPHXGuiEvent& GetOnMouseExited() const { return FOnMouseExited; }
  const TPHXGuiEvent& GetOnMousePressed() const { return FOnMousePressed; }
  const TPHXGuiEvent& GetOnMouseReleased() const { return FOnMouseReleased; }
  void SetOnMouseEntered(const TPHXGuiEvent& V) { FOnMouseEntered = V; }
  void SetOnMouseExited(const TPHXGuiEvent& V) { FOnMouseExited = V; }
  void SetOnMousePressed(const TPHXGuiEvent& V) { FOnMousePressed = V; }
  void SetOnMouseReleased(const TPHXGuiEvent& V) { FOnMouseReleased = V; }

  // -- focus and queries
  void Focus();
  float GetClientAngle() const;
  float GetFinalAlpha() const;
  TPHXGuiAnimator& GetAnimation();
  bool HasAnimation() const { return FAnimation != nullptr; }
  bool IsChildOf(const TPHXControl* Control) const;
  bool InModalControl() const;
  bool InFocusedControl() const;
  TVector2i ClientToScreen(int32_t X, int32_t Y) const;
  TVector2f ClientToScreen(float X, float Y) const;
  TVector2i ScreenToClient(int32_t X, int32_t Y) const;
  TVector2f ScreenToClient(float X, float Y) const;

  // -- z-order within the parent
  void SendToBack();
  void MoveToFront();
  // Takes Other's place in its parent's list, leaving the list it was in; Other leaves the tree
  // (the caller frees it). Nobody is notified. Nothing happens when Other has no parent.
  void TakePlaceOf(TPHXControl* Other);
  void MoveUp();
  void MoveDown();
  void ChangePos(TPHXControl* AControl2);

  // -- hit tests
  bool PointInControl(int32_t X, int32_t Y, bool ASomentePoligono) const;
  bool PointInControl(float X, float Y) const;

  // -- snapshots for keyframe animation
  void SaveProperties();
  void LoadProperties();

  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);

  float SaveLeft = 0, SaveTop = 0, SaveAlpha = 0, SaveScale = 0, SaveScaleX = 0, SaveScaleY = 0,
        SaveRotation = 0;
  bool SaveVisible = false;
  TPHXGuiHeader Header{};

 protected:
  // The Lua function of an event, run with this control through the engine.
  void RunEvent(const TPHXGuiEvent& Event);
  bool PointInShape(float X, float Y) const;

  TPHXGuiEngine* FEngine;
  TPHXContainer* FParent = nullptr;
  std::unique_ptr<TPHXGuiAnimator> FAnimation;
  TPHXControlStates FControlStates = 0;
  std::string FName;
  std::u16string FHint;
  int32_t FTag = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TVector2f FSize{32, 32};
  float FScale = 1;
  float FRotation = 0;
  TPHXAnchor FAnchor = anLeft | anTop;
  TVector2f FCenter{0, 0};
  TPHXGuiEvent FOnMouseEntered, FOnMouseExited, FOnMousePressed, FOnMouseReleased;
  TSizef FAnchorSize{0, 0};
  std::unique_ptr<TPHXGuiPolygon> FLocalPolygon;
  std::unique_ptr<TPHXGuiPolygon> FWorldPolygon;
  bool FSaveable = true;
  bool FisDead = false;
  std::unique_ptr<TPivot> FPivot;
  float FScaleX = 1, FScaleY = 1;
  bool FUseCamera = false;
  TMatrix4f FLocalTransform = Matrix_Identity;
  TMatrix4f FWorldTransform = Matrix_Identity;
  TVector2f FPosition{0, 0};
  float FAlpha = 1;
  float FDelaySetControlVisible = 0;

 private:
  phxScriptHandle::TPHXScriptHandle FScriptHandle;
  // Width and height of the area anchors measure against.
  TVector2f AnchorReference() const;
  // The parent the client rectangle is measured in (keyframe controls measure elsewhere).
  const TPHXContainer* ClientReference() const;
};

// Creates a control of class T under AParent (which then owns it; without a parent the caller
// does) and runs the steps of construction that need T's overrides.
template <class T, class... TArgs>
T* NewControl(TPHXGuiEngine* AEngine, TPHXContainer* AParent, TArgs&&... Args) {
  std::unique_ptr<T> control(new T(AEngine, AParent, std::forward<TArgs>(Args)...));
  control->AfterCreate();
  return control.release();
}

// ---- child lists and containers ---------------------------------------------------------------

// The children of a container in drawing order (index 0 first). The list owns its controls.
class TPHXControlList {
 public:
  TPHXControlList(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : FParent(AParent), FEngine(AEngine) {}
  virtual ~TPHXControlList();
  TPHXControlList(const TPHXControlList&) = delete;
  TPHXControlList& operator=(const TPHXControlList&) = delete;

  TPHXGuiEngine* GetEngine() const { return FEngine; }
  TPHXContainer* GetParent() const { return FParent; }
  // Detaches the list from its container (the container is being destroyed).
  void SetParent(TPHXContainer* Value) { FParent = Value; }
  int32_t GetCount() const { return static_cast<int32_t>(FList.size()); }
  TPHXControl* GetItem(int32_t Index) const { return FList[Index]; }
  TPHXControl* operator[](int32_t Index) const { return FList[Index]; }
  const std::vector<TPHXControl*>& GetList() const { return FList; }

  void Add(TPHXControl* Control);
  void Insert(TPHXControl* Control, int32_t AIndex);
  // Takes the control out (not freed); the container hears of it even when it was absent.
  void Remove(TPHXControl* Control);
  void Delete(int32_t Index);
  // Frees every control.
  void Clear();
  int32_t IndexOf(const TPHXControl* Control) const;
  int32_t IndexOf(const std::string& Name) const;
  TPHXControl* Find(const std::string& Name) const;
  bool Find(const std::string& Name, TPHXControl*& Control) const;
  bool Contains(const std::string& Name) const { return IndexOf(Name) >= 0; }
  // Replaces the entry at Index without telling anyone (used by name replacement).
  void Replace(int32_t Index, TPHXControl* Control) { FList[Index] = Control; }

  // Int32 count, then per control its class name and its record. Lists nested deeper than
  // kMaxNesting raise "Controls nest deeper than 256 levels." instead of exhausting the stack.
  void LoadFromStream(TStream& Stream, bool AEmpty);
  void SaveToStream(TStream& Stream);
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);
  // While the list reads its controls: each control takes the name its record holds, so none
  // is generated for it.
  bool GetLoading() const { return FLoading; }

  static constexpr int32_t kMaxNesting = 256;

 private:
  std::vector<TPHXControl*> FList;
  TPHXContainer* FParent;
  TPHXGuiEngine* FEngine;
  bool FLoading = false;
};

class TPHXContainer : public TPHXControl {
  PHX_GUI_CLASS(TPHXContainer, TPHXControl)

 public:
  TPHXContainer(TPHXGuiEngine* AEngine, TPHXContainer* AParent);
  ~TPHXContainer() override;

  void Moved() override { TPHXControl::Moved(); }
  void Resized() override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  void Update(float FrameTime) override;
  void Render(TPHXGuiRenderer* Renderer) override;
  void RenderFront(TPHXGuiRenderer* Renderer) override;
  void Transform() override;
  void SetLocale(const std::string& Locale) override;
  void SetSkin(phxSkin::TPHXSkin* Skin) override;
  void SetEngine(TPHXGuiEngine* Engine) override;
  void ListControls(std::vector<std::string>& AList) override;
  void Loaded() override;
  bool BeforeSave() override;
  virtual void ControlAdded(TPHXControl*) {}
  virtual void ControlRemoved(TPHXControl*) {}
  virtual void SalvaCena() {}

  void Clear();
  TPHXControlList* GetControls() const { return FControls.get(); }
  const TPHXRecti& GetMargins() const { return *FMargins; }
  void SetMargins(const TPHXRecti& AValue) { FMargins->SetValue(AValue.GetValue()); }
  int32_t GetClientWidth() const;
  int32_t GetClientHeight() const;

  TPHXControl* ComponentAt(int32_t X, int32_t Y, TPHXControl* AComponentSelected,
                           TPHXControl* AComponentIgnore);
  TPHXControl* ComponentByName(const std::string& AName) const;
  // Offset is the 1-based character where the segment to look up starts.
  TPHXControl* ComponentByPath(const std::string& AName, int32_t Offset = 1) const;
  TPHXControl* ComponentByType(const std::string& AType) const;
  void ComponentsByType(const std::string& AType, std::vector<TPHXControl*>& AList) const;
  void SetComponentByName(const std::string& AName, TPHXControl* AControl);

 protected:
  std::unique_ptr<TPHXRecti> FMargins;
  std::unique_ptr<TPHXControlList> FControls;
};

// The topmost hit control among Children (the last drawn first), searching containers inside
// first; the walk of containers and of the engine's root.
TPHXControl* ComponentAtIn(const TPHXControlList& Children, const TVector2f& Point,
                           TPHXControl* AComponentSelected, TPHXControl* AComponentIgnore);

// ---- control factory --------------------------------------------------------------------------

using TPHXControlClass = std::function<TPHXControl*(TPHXGuiEngine*, TPHXContainer*)>;

struct TPHXControlFactoryItem {
  std::string Name;
  TPHXControlClass Control;
};

// The process-wide registry of control classes by class name; filled at start-up.
class TPHXControlFactory {
 public:
  static void Initialize();
  static void Finalize();
  static void Add(const std::string& AName, const TPHXControlClass& AControl);
  template <class T>
  static void Add() {
    Add(T::StaticClassName(),
        [](TPHXGuiEngine* E, TPHXContainer* P) -> TPHXControl* { return NewControl<T>(E, P); });
  }
  // The first class registered under that name (any letter case), or nullptr.
  static TPHXControl* CreateControl(const std::string& AClassName, TPHXGuiEngine* AEngine,
                                    TPHXContainer* AParent);
  static int32_t Count();
  static std::vector<TPHXControlFactoryItem>& List();
};

// ---- the engine -------------------------------------------------------------------------------

using TPHXGuiRenderEvent = std::function<void(TPHXGuiRenderer* Renderer, TPHXControl* Control)>;

// Names of the images SelectOrLoadImage loaded, of every image it handed out, and of the sound
// effects written beside a saved project; made by GuiEngineInitialization, freed by
// GuiEngineFinalization (nullptr outside that span).
extern std::unique_ptr<phxScripting::TPHXStringList> AutoLoadedImages;
extern std::unique_ptr<phxScripting::TPHXStringList> LevelImages;
extern std::unique_ptr<phxScripting::TPHXStringList> SfxList;
// The module's start-up work: the control factory's list and the three name lists.
void GuiEngineInitialization();
// The module's shutdown work: frees the three lists and the control factory's list.
void GuiEngineFinalization();

// Frames counted after a main project load before the script's "Update" starts to run.
inline constexpr int32_t WAIT_TO_UPDATE_FRAMES = 50;

// Runs one control tree: owns the project and a Lua state, draws with the skin, fonts, images
// and animations it is given, and each frame updates, renders and routes input. The scene
// engine's extended engine derives from it and overrides PreLoading, ClearScript, Init, Update,
// Render, HandleEvent, mousePressed and mouseReleased, calling these as its base.
class TPHXGuiEngine : public virtual IPHXSceneEngine {
 public:
  explicit TPHXGuiEngine(void* Device = nullptr);
  virtual ~TPHXGuiEngine();
  TPHXGuiEngine(const TPHXGuiEngine&) = delete;
  TPHXGuiEngine& operator=(const TPHXGuiEngine&) = delete;

  // -- the virtual operations
  virtual void KeyText(const phxEvents::TPHXKeyboardEvent& Event);
  // Run by the project loader before a main load; nothing here.
  virtual void PreLoading() {}
  // A fresh Lua state in place of the current one.
  virtual void ClearScript();
  // Publishes the engine and the root's children to Lua, runs the project script and, with
  // ACallLoaded, the tree's Loaded and the script's "Loaded".
  virtual void Init(bool ACallLoaded);
  // Input lock, the script's "Update", the tree, the modal windows kept answerable, Enter for
  // default buttons, the camera reset.
  virtual void Update(float FrameTime);
  virtual void Render();
  virtual void RenderFront();
  // Routes an event to the handlers below; an exception inside is swallowed and forgets the
  // hover, pressed and focused controls.
  virtual void HandleEvent(const phxEvents::TPHXEvent& Event);
  virtual void keyReleased(const phxEvents::TPHXKeyboardEvent& Event);
  virtual void mouseMoved(const phxEvents::TPHXMouseEvent& Event);
  virtual void mousePressed(const phxEvents::TPHXMouseEvent& Event);
  virtual void mouseReleased(const phxEvents::TPHXMouseEvent& Event);
  virtual void keyPressed(const phxEvents::TPHXKeyboardEvent& Event);

  // -- scripts
  // Runs the script function Event with Sender; its numeric result, else 0. Never raises: a
  // missing or failing function sets the error message.
  virtual int32_t ExecuteEvent(TPHXControl* Sender, const TPHXGuiEvent& Event);
  void ExecuteScript(const std::string& Script);

  // -- tree access
  TPHXGuiProject* GetProject() const { return FProject.get(); }
  // Takes another project, binding it to this engine (the engine owns it).
  void SetProject(std::unique_ptr<TPHXGuiProject> Value);
  TPHXContainer* GetRoot() const;
  phxGuiProject::TPHXActionList* GetActions() const;
  phxGuiLocalization::TPHXGuiTranslations* GetLanguages() const;
  // Logs "<project file> - Component <name> not found..." when absent.
  TPHXControl* ComponentByName(const std::string& AName) const;
  TPHXControl* ComponentByType(const std::string& AType) const;
  // The popups first, then the root's lookup; X and Y are not used.
  TPHXControl* ComponentAt(int32_t X, int32_t Y, TPHXControl* AComponentSelected,
                           TPHXControl* AComponentIgnore);
  float GetAlpha() const;
  void SetAlpha(float Value);
  bool GetVisible() const;
  void SetVisible(bool Value);

  // -- settings
  void* GetDevice() const { return FDevice; }
  TPHXGuiRenderer* GetRenderer() const { return FRenderer.get(); }
  phxSkin::TPHXSkin* GetSkin() const { return FSkin; }
  void SetSkin(phxSkin::TPHXSkin* Skin);
  const std::string& GetLocale() const { return FLocale; }
  void SetLocale(const std::string& Locale);
  TViewporti GetViewport() const { return FViewport; }
  // Also sizes the root.
  void SetViewport(const TViewporti& Value);
  // The viewport's size alone, as a loaded project sets it.
  void SetViewportSize(int32_t Width, int32_t Height);
  phxScripting::TPHXScript* GetScript() const { return FScript.get(); }
  // What scripts' tables of the engine name it by.
  const phxScriptHandle::TPHXScriptHandle& GetScriptHandle() const { return FScriptHandle; }
  phxFont::TPHXFontList* GetFonts() const { return FFonts; }
  void SetFonts(phxFont::TPHXFontList* Value) { FFonts = Value; }
  phxImage::TPHXImageList* GetImages() const { return FImages; }
  void SetImages(phxImage::TPHXImageList* Value) { FImages = Value; }
  phxImage::TPHXAnimationSet* GetAnimations() const { return FAnimations; }
  void SetAnimations(phxImage::TPHXAnimationSet* Value) { FAnimations = Value; }
  std::vector<TPHXControl*>& GetPopups() { return FPopups; }
  std::vector<TPHXControl*>& GetListeners() { return FListeners; }
  const TPHXGuiRenderEvent& GetOnRenderGrid() const { return FOnRenderGrid; }
  void SetOnRenderGrid(const TPHXGuiRenderEvent& Value) { FOnRenderGrid = Value; }
  const std::string& GetErrorMessage() const { return FErrorMessage; }
  void SetErrorMessage(const std::string& Value) { FErrorMessage = Value; }
  TVector2f GetMousePos() const { return FMousePos; }
  void SetMousePos(const TVector2f& Value) { FMousePos = Value; }
  TVector2f GetMousePosCamera() const { return FMousePosCamera; }
  void SetMousePosCamera(const TVector2f& Value) { FMousePosCamera = Value; }
  TPHXControl* GetSourceControl() const { return FSourceControl; }
  void SetSourceControl(TPHXControl* Value) { FSourceControl = Value; }
  float GetTravaGuiTickCont() const { return FTravaGuiTickCont; }
  // Ignores mouse input for Value seconds of frame time.
  void SetTravaGuiTickCont(float Value) { FTravaGuiTickCont = Value; }
  // The stored folder, else the parent of the project file's folder (no trailing delimiter).
  std::string GetDataFolder() const;
  // Kept with a trailing delimiter; empty clears it.
  void SetDataFolder(const std::string& Value);
  // The folder images and fonts are looked up from, with a trailing delimiter.
  std::string GetParentDirectory() const;
  // With true at once; with false Update eases the zoom back to 1, then the position to 0.
  void ResetaCamera(bool Adeumavez);
  // The extended engine's design-mode flag; false for an engine that is not one.
  bool DesignMode();

  // -- resources
  // APath + AImageName + ".png", ".jpg" or ".phximg", the first that exists, loaded into the
  // image list; nullptr when none exists.
  phxImage::TPHXImage* LoadImageIfExists(const std::string& APath, const std::string& AImageName);
  // The named image of the image list, else loaded from the asset folders.
  virtual phxImage::TPHXImage* SelectOrLoadImage(const std::string& AImageName);
  // The named font of the font list, else loaded from the fonts folder; never a built-in font.
  virtual phxFont::TPHXFont* SelectOrLoadFont(const std::string& AFontName);
  // "arial8px": the font the library draws with itself, which no file holds.
  static bool IsBuiltInFont(const std::string& AFontName);
  // What the controls read into this engine name, each once in the order first read: a picture as
  // its image and piece (no piece: the image whole), a font by its name. They are what the
  // project's windows are drawn with, named whether or not the engine has lists to load them into.
  struct TNamedPicture {
    std::string Image;
    std::string Piece;
    bool operator==(const TNamedPicture&) const = default;
  };
  const std::vector<TNamedPicture>& GetNamedPictures() const { return FNamedPictures; }
  const std::vector<std::string>& GetNamedFonts() const { return FNamedFonts; }
  void NoteNamedPicture(const std::string& Image, const std::string& Piece);
  void NoteNamedFont(const std::string& Name);

  // -- interaction state
  TPHXControl* GetHover() const { return FHover; }
  TPHXControl* GetFocused() const { return FFocused; }
  TPHXControl* GetPressed() const { return FPressed; }
  TPHXControl* GetDragged() const { return FDragged; }
  void SetHover(TPHXControl* Control);
  void SetFocused(TPHXControl* Control);
  void SetPressed(TPHXControl* Control);
  void SetDragged(TPHXControl* Control);
  // Sets hover, focused, pressed and dragged to none without touching the controls' states.
  void ForgetInteraction();
  // While the engine runs an event, an update or a script event, a main load hands the controls
  // it replaces here: they are freed once the outermost of those calls has returned, so the
  // handler that loaded (a button's click, say) runs on in a control that still exists.
  bool GetBusy() const { return FBusy > 0; }
  void DiscardLater(TPHXControl* Control);
  // Every reference the engine holds to Control goes: hover, focus, pressed, dragged, the source
  // control, the modal stack, the game dialogs, popups and listeners. A control runs it as it is
  // destroyed.
  void ForgetControl(const TPHXControl* Control);

  // -- modal windows and game dialogs
  TPHXControl* GetModal() const { return FModals.empty() ? nullptr : FModals.back(); }
  void SetModal(TPHXControl* Control, bool IsModal);
  const std::vector<TPHXControl*>& GetModals() const { return FModals; }
  // The last listed game dialog whose modal flag is set.
  TPHXControl* GetGameDialog() const;
  std::vector<TPHXControl*>& GetGamesDialog() { return *FGamesDialog; }
  void SetGamesDialog(std::vector<TPHXControl*>* Value) { FGamesDialog = Value; }
  bool NaoTemGameDialogModal() const;
  bool TemModalEControlEstaNoModal(const TPHXControl* Control) const;
  bool TemGameDialogeControlEstaNoGameDialog(const TPHXControl* Control) const;

  // -- the engine's rules, asked of its controls; an extended engine may refine them
  // Whether a mouse handler may deliver to C (modal stack and game dialogs).
  virtual bool Accepts(const TPHXControl* C) const;
  // Whether C may become the hover control: one that yields to a held scene object does not
  // while the scene holds one.
  virtual bool MayTakeHover(const TPHXControl* C) const;
  // The scene's root container when it is the root's first child; nullptr otherwise.
  TPHXControl* GetGameContainer() const;
  // Whether there is a scene container and the player has selected or holds an object in it.
  bool SceneHoldsObject() const;

  // Frames since the last main project load, up to WAIT_TO_UPDATE_FRAMES.
  int32_t WaitToUpdate = 0;
  // A gradual camera reset is running.
  bool CameraNeedReset = false;
  zgl::zglTCamera2D Camera;

 protected:
  phxScriptHandle::TPHXScriptHandle FScriptHandle{phxScriptHandle::TPHXScriptKind::skEngine, this};
  void* FDevice;
  std::unique_ptr<TPHXGuiProject> FProject;
  phxSkin::TPHXSkin* FSkin = nullptr;
  std::string FLocale;
  std::unique_ptr<phxScripting::TPHXScript> FScript;
  phxFont::TPHXFontList* FFonts = nullptr;
  phxImage::TPHXImageList* FImages = nullptr;
  phxImage::TPHXAnimationSet* FAnimations = nullptr;
  TViewporti FViewport{0, 0, 1024, 768};
  std::vector<TPHXControl*> FPopups;
  std::vector<TPHXControl*> FListeners;
  std::unique_ptr<TPHXGuiRenderer> FRenderer;
  std::vector<TPHXControl*> FModals;
  std::vector<TPHXControl*> FOwnGamesDialog;
  std::vector<TPHXControl*>* FGamesDialog = &FOwnGamesDialog;
  TPHXGuiRenderEvent FOnRenderGrid;
  std::string FErrorMessage;
  TVector2f FMousePos{0, 0};
  TVector2f FMousePosCamera{0, 0};
  TPHXControl* FSourceControl = nullptr;
  std::string FDataFolder;
  float FTravaGuiTickCont = 0;
  TPHXControl* FHover = nullptr;
  TPHXControl* FFocused = nullptr;
  TPHXControl* FPressed = nullptr;
  TPHXControl* FDragged = nullptr;
  std::vector<TNamedPicture> FNamedPictures;
  std::vector<std::string> FNamedFonts;

  // Counts one running event, update or script event while it lives; the last to end frees what
  // a main load discarded meanwhile.
  class TBusy {
   public:
    explicit TBusy(TPHXGuiEngine& Engine) : FEngine(Engine) { ++FEngine.FBusy; }
    ~TBusy();
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

   private:
    TPHXGuiEngine& FEngine;
  };

 private:
  int32_t FBusy = 0;
  std::vector<std::unique_ptr<TPHXControl>> FDiscarded;
  // Runs the script's global "Update" once the project has been loaded long enough.
  void RunScriptUpdate(float FrameTime);
  // Enter runs the OnClick of a default button beside (or inside) the focused control; true
  // when one ran from the focused control's siblings.
  bool RunEnterButtons();
  void StepCameraReset(float FrameTime);
  // A modal window holds the whole screen, so it must be one the player sees and can answer: one
  // hidden, faded out or taken out of the tree without closing (and with no fade under way to
  // bring it back) gives its modal state back; one left wholly outside the screen with nothing
  // moving it comes to the middle of the screen.
  void KeepModalsAnswerable();
  // Moves the focus to the next visible sibling, wrapping around.
  void FocusNextSibling();
};

// ---- tweens -----------------------------------------------------------------------------------

enum TPHXGuiAnimationState : uint8_t { asPosition = 1, asRotation = 2, asScale = 4, asAlpha = 8 };
using TPHXGuiAnimationStates = uint8_t;

// A task that starts later; Update reports when it is done.
class TPHXGuiAnimationDelayed {
 public:
  virtual ~TPHXGuiAnimationDelayed() = default;
  virtual bool Update(TPHXControl*, float) { return false; }
};

// A position tween that starts once its delay has run out.
class TPHXGuiAnimationDelayedPosition : public TPHXGuiAnimationDelayed {
 public:
  TPHXGuiAnimationDelayedPosition(const TVector2f& Start, const TVector2f& Target, float Delay,
                                  float Duration)
      : FPositionDuration(Duration), FPositionStart(Start), FPositionTarget(Target), FPositionDelay(Delay) {}
  bool Update(TPHXControl* AControl, float AMoveCount) override;

  TVector2f GetPositionStart() const { return FPositionStart; }
  TVector2f GetPositionTarget() const { return FPositionTarget; }
  float GetPositionDelay() const { return FPositionDelay; }
  float GetPositionDuration() const { return FPositionDuration; }
  void SetPositionStart(const TVector2f& V) { FPositionStart = V; }
  void SetPositionTarget(const TVector2f& V) { FPositionTarget = V; }
  void SetPositionDelay(float V) { FPositionDelay = V; }
  void SetPositionDuration(float V) { FPositionDuration = V; }

 private:
  float FPositionDuration;
  TVector2f FPositionStart, FPositionTarget;
  float FPositionDelay;
};

// Four independent tweens of a control (position, rotation, scale, alpha) with a start delay
// each, and pending delayed tasks.
class TPHXGuiAnimator {
 public:
  explicit TPHXGuiAnimator(TPHXControl* Control) : FControl(Control) {}
  virtual ~TPHXGuiAnimator() = default;

  void AnimatePosition(const TVector2f& Start, const TVector2f& Target, float Delay, float Duration,
                       bool DelayIfAlreadyAnimating);
  void AnimateRotation(float Start, float Target, float Delay, float Duration);
  void AnimateScale(float Start, float Target, float Delay, float Duration);
  void AnimateAlpha(float Start, float Target, float Delay, float Duration, bool IgnoreIfFading);
  void Update(float FrameTime);
  // Drops every tween and every delayed one where they stand: the control keeps the look it has.
  void Stop();

  TPHXControl* GetControl() const { return FControl; }
  bool GetActive() const { return FState != 0; }
  TPHXGuiAnimationStates GetState() const { return FState; }
  int32_t GetDelayedCount() const { return static_cast<int32_t>(FList.size()); }

  // The four start delays, which saving clears so that a saved state is final.
  float FPositionDelay = 0, FRotationDelay = 0, FScaleDelay = 0, FAlphaDelay = 0;

 private:
  struct TTween {
    float Time, Delay, Duration;
  };
  // Advances a tween's time and gives the interpolation weight of the target (0 during the
  // delay); clears Bit once the tween has passed its end.
  float Advance(float& Time, float Delay, float Duration, TPHXGuiAnimationState Bit, float FrameTime);

  TPHXControl* FControl;
  TPHXGuiAnimationStates FState = 0;
  TVector2f FPositionStart{0, 0}, FPositionTarget{0, 0};
  float FPositionDuration = 0, FPositionTime = 0;
  float FRotationStart = 0, FRotationTarget = 0, FRotationDuration = 0, FRotationTime = 0;
  float FScaleStart = 0, FScaleTarget = 0, FScaleDuration = 0, FScaleTime = 0;
  float FAlphaStart = 0, FAlphaTarget = 0, FAlphaDuration = 0, FAlphaTime = 0;
  std::vector<std::unique_ptr<TPHXGuiAnimationDelayed>> FList;
};

// ---- renderer ---------------------------------------------------------------------------------

// What every control's Render receives; controls draw at once, so it holds the skin and a
// vertex buffer for the nine-slice form.
class TPHXGuiRenderer {
 public:
  explicit TPHXGuiRenderer(void* Device = nullptr) : FDevice(Device) {}
  virtual ~TPHXGuiRenderer() = default;
  void Clear() { FBuffer.Clear(); }
  void Flush() {}
  void Render(TPHXControl* Control);
  void SetSkin(phxSkin::TPHXSkin* Value) { FSkin = Value; }
  phxSkin::TPHXSkin* GetSkin() const { return FSkin; }
  void* GetDevice() const { return FDevice; }
  TPHXVertexList& GetBuffer() { return FBuffer; }
  float GetLayer() const { return FLayer; }

 private:
  void* FDevice;
  TPHXVertexList FBuffer;
  phxSkin::TPHXSkin* FSkin = nullptr;
  float FLayer = 0;
};

// ---- skin sets --------------------------------------------------------------------------------

// The base of the controls' skin sets: the skin applied last (not owned).
class TPHXGuiSkin {
 public:
  // The control is not kept.
  explicit TPHXGuiSkin(TPHXControl*) {}
  virtual ~TPHXGuiSkin() = default;
  phxSkin::TPHXSkin* GetSkin() const { return FSkin; }
  virtual void SetSkin(phxSkin::TPHXSkin* Skin) { FSkin = Skin; }

 private:
  phxSkin::TPHXSkin* FSkin = nullptr;
};

// ---- button cross-fades -----------------------------------------------------------------------

// The fade between two skin elements a button shows when its state changes among normal,
// hover and pressed.
class TPHXGuiTransition {
 public:
  explicit TPHXGuiTransition(TPHXControl* Control) : FControl(Control) {}
  virtual ~TPHXGuiTransition() = default;

  // Called with the old and the new state set before the owner stores the new one.
  void SetControlStates(TPHXControlStates PrvValue, TPHXControlStates NewValue);
  void Update(float FrameTime);
  void Render(TPHXVertexList* Dest, const TVector3f& Position, float Alpha, const TVector2f& Size);

  // Duration (float32), then Enabled (byte).
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;

  TPHXControl* GetControl() const { return FControl; }
  bool GetActive() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  float GetPosition() const { return FPosition; }
  phxSkin::TPHXSkinElement* GetSrcElement() const { return FSrcElement; }
  phxSkin::TPHXSkinElement* GetDstElement() const { return FDstElement; }
  phxSkin::TPHXSkinElement* GetNormal() const { return FNormal; }
  phxSkin::TPHXSkinElement* GetHover() const { return FHover; }
  phxSkin::TPHXSkinElement* GetPressed() const { return FPressed; }
  void SetNormal(phxSkin::TPHXSkinElement* V) { FNormal = V; }
  void SetHover(phxSkin::TPHXSkinElement* V) { FHover = V; }
  void SetPressed(phxSkin::TPHXSkinElement* V) { FPressed = V; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool V) { FEnabled = V; }
  float GetDuration() const { return FDuration; }
  void SetDuration(float V) { FDuration = V; }

 private:
  phxSkin::TPHXSkinElement* ElementOf(TPHXControlStates States) const;

  TPHXControl* FControl;
  bool FEnabled = false;
  bool FActive = false;
  float FDuration = 0.2f;
  float FPosition = 0;
  phxSkin::TPHXSkinElement* FSrcElement = nullptr;
  phxSkin::TPHXSkinElement* FDstElement = nullptr;
  phxSkin::TPHXSkinElement* FHover = nullptr;
  phxSkin::TPHXSkinElement* FPressed = nullptr;
  phxSkin::TPHXSkinElement* FNormal = nullptr;
};

// ---- resource references ----------------------------------------------------------------------

// A control's font by name, with its two gradient colours and an offset.
class TPHXGuiFont {
 public:
  explicit TPHXGuiFont(TPHXControl* AControl);
  virtual ~TPHXGuiFont() = default;

  TPHXControl* GetControl() const { return FControl; }
  phxFont::TPHXFont* GetFont() const { return FFont; }
  // What scripts' tables of the font setting name it by.
  const phxScriptHandle::TPHXScriptHandle& GetScriptHandle() const { return FScriptHandle; }
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& AValue);
  uint32_t GetColor1() const { return FColor1; }
  uint32_t GetColor2() const { return FColor2; }
  void SetColor1(uint32_t V) { FColor1 = V; }
  void SetColor2(uint32_t V) { FColor2 = V; }
  float GetOffsetX() const { return FOffset.X; }
  float GetOffsetY() const { return FOffset.Y; }
  void SetOffsetX(float V) { FOffset.X = V; }
  void SetOffsetY(float V) { FOffset.Y = V; }

  void TextOut(const std::string& Text, float X, float Y);
  void TextOut(const std::string& Text, float X, float Y, float Alpha);
  void TextOut(const TRectf& Rect, const std::string& Text, float Alpha, TPHXTextAlign Align, bool AWrap,
               int32_t AMarginX, int32_t AMarginY, float AScale);

  // Name, Color1, Color2 (UInt32), OffsetX, OffsetY (float32).
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;

 private:
  phxFont::TPHXFontList* Fonts() const;

  phxScriptHandle::TPHXScriptHandle FScriptHandle{phxScriptHandle::TPHXScriptKind::skFont, this};
  TPHXControl* FControl;
  std::string FName;
  phxFont::TPHXFont* FFont = nullptr;
  uint32_t FColor1 = 0xFFFFFFFF;
  uint32_t FColor2 = 0xFFFFFFFF;
  TVector2f FOffset{0, 0};
};

// A control's picture: an image and pattern by name, bound to the engine's image list.
class TPHXGuiPicture {
 public:
  explicit TPHXGuiPicture(TPHXGuiEngine* AEngine);
  virtual ~TPHXGuiPicture() = default;

  TPHXGuiEngine* GetEngine() const { return FEngine; }
  // What scripts' tables of the picture setting name it by.
  const phxScriptHandle::TPHXScriptHandle& GetScriptHandle() const { return FScriptHandle; }
  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }
  phxImage::TPHXImage* GetphxImage() const { return FphxImage; }
  int32_t GetphxPattern() const { return FphxPattern; }
  const std::string& GetImage() const { return FImage; }
  const std::string& GetPattern() const { return FPattern; }
  void SetImageName(const std::string& AValue);
  void SetPatternName(const std::string& Value);
  void SetImage(phxImage::TPHXImage* Value);
  void SetPattern(int32_t Value);
  void UpdateSize();

  void Draw(float X, float Y);
  // Without an image, binds again by name instead of drawing.
  void DrawAlpha(float X, float Y, float Alpha);

  // Image name, then pattern name.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;

 private:
  phxScriptHandle::TPHXScriptHandle FScriptHandle{phxScriptHandle::TPHXScriptKind::skImage, this};
  TPHXGuiEngine* FEngine;
  std::string FImage;
  std::string FPattern;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  phxImage::TPHXImage* FphxImage = nullptr;
  int32_t FphxPattern = 0;
};

// A control's frame animation by name, with its own play state.
class TPHXGuiAnimation {
 public:
  explicit TPHXGuiAnimation(TPHXGuiEngine* AEngine);
  virtual ~TPHXGuiAnimation() = default;

  TPHXGuiEngine* GetEngine() const { return FEngine; }
  phxImage::TPHXAnimationState& GetState() { return FState; }
  phxImage::TPHXAnimation* GetphxAnimation() const { return FAnimationObj; }
  phxImage::TPHXImage* GetphxImage() const { return FImageObj; }
  const std::string& GetAnimation() const { return FAnimation; }
  const std::string& GetImage() const { return FImage; }
  void SetAnimationName(const std::string& Value);
  void SetImageName(const std::string& Value);
  void SetAnimation(phxImage::TPHXAnimation* Value);
  void SetImage(phxImage::TPHXImage* Value) { FImageObj = Value; }

  void Reset();
  void Update(float FrameTime);
  void Draw(float X, float Y, float Scale, float Angle);
  void DrawAlpha(float X, float Y, float Alpha);

  // The animation name.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;

 private:
  // The pattern of the current frame.
  int32_t FramePattern() const;

  TPHXGuiEngine* FEngine;
  std::string FAnimation;
  phxImage::TPHXAnimationState FState;
  phxImage::TPHXAnimation* FAnimationObj = nullptr;
  std::string FImage;
  phxImage::TPHXImage* FImageObj = nullptr;
};

}  // namespace phxGuiEngine
