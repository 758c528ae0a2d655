/*
 * Keeps a container's children as an ordered list of control pointers, forwards a container's
 * frame, render, layout, skin and persistence calls to its children, and creates controls by
 * registered class name. List order is z-order: Render draws children first to last and
 * ComponentAtIn hit-tests last to first, so later children sit on top. Adds and removals through
 * TPHXControlList are reported to the owning container through ControlAdded and ControlRemoved.
 * Loading reads a count followed by class-name-tagged records and builds each control through
 * TPHXControlFactory, whose registry is created on first use. The nesting depth of all lists being
 * read at once is capped by kMaxNesting.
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

// ---- TPHXControlList --------------------------------------------------------------------------

TPHXControlList::~TPHXControlList() { Clear(); }

// Appends at the end, the top of the z-order, and then tells the owning container.
void TPHXControlList::Add(TPHXControl* Control) {
  FList.push_back(Control);
  if (FParent) FParent->ControlAdded(Control);
}

void TPHXControlList::Insert(TPHXControl* Control, int32_t AIndex) {
  // Out-of-range indices are clamped: -3 inserts at the front, and anything past the count
  // appends.
  AIndex = std::clamp(AIndex, 0, GetCount());
  FList.insert(FList.begin() + AIndex, Control);
  if (FParent) FParent->ControlAdded(Control);
}

// Only the first occurrence is erased, and the control is not freed here.
void TPHXControlList::Remove(TPHXControl* Control) {
  auto it = std::find(FList.begin(), FList.end(), Control);
  if (it != FList.end()) FList.erase(it);
  if (FParent) FParent->ControlRemoved(Control);
}

// Invalid indices are ignored; the owner hears of the removal before the pointer is erased, and
// the control is not freed.
void TPHXControlList::Delete(int32_t Index) {
  if (Index < 0 || Index >= GetCount()) return;
  if (FParent) FParent->ControlRemoved(FList[Index]);
  FList.erase(FList.begin() + Index);
}

void TPHXControlList::Clear() {
  // A control being freed takes itself out of this list, so each is taken out first.
  while (!FList.empty()) {
    TPHXControl* control = FList.front();
    // The owner is told only of controls that still name a parent.
    if (control->GetParent() && FParent) FParent->ControlRemoved(control);
    // Erased before delete, so when the destructor removes the control from its parent's list it
    // no longer finds it here.
    FList.erase(FList.begin());
    delete control;
  }
}

int32_t TPHXControlList::IndexOf(const TPHXControl* Control) const {
  auto it = std::find(FList.begin(), FList.end(), Control);
  // Returns -1 when the control is absent.
  return it == FList.end() ? -1 : static_cast<int32_t>(it - FList.begin());
}

int32_t TPHXControlList::IndexOf(const std::string& Name) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    // Names are compared ASCII case-insensitively, and the first match wins.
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

namespace {

// How deep the lists being read nest now.
int32_t LoadingDepth = 0;

// Counts one level of nesting while it lives, and sets the list's loading flag.
class TLoadingLevel {
 public:
  // Throws before counting a level once the cap is reached, so a file nested too deep fails
  // instead of recursing further; FWasLoading keeps the flag's old value for restoring.
  explicit TLoadingLevel(bool& Loading) : FLoading(Loading), FWasLoading(Loading) {
    if (LoadingDepth >= TPHXControlList::kMaxNesting) {
      throw platform::Exception("Controls nest deeper than " + std::to_string(TPHXControlList::kMaxNesting) +
                                " levels.");
    }
    ++LoadingDepth;
    FLoading = true;
  }
  // Also runs while an exception from a nested load unwinds, so both the depth and the flag are
  // restored.
  ~TLoadingLevel() {
    --LoadingDepth;
    FLoading = FWasLoading;
  }
  TLoadingLevel(const TLoadingLevel&) = delete;
  TLoadingLevel& operator=(const TLoadingLevel&) = delete;

 private:
  bool& FLoading;
  bool FWasLoading;
};

}  // namespace

void TPHXControlList::LoadFromStream(TStream& Stream, bool AEmpty) {
  // FLoading stays set for the whole read; GenerateName checks it, so new children take their base
  // name, which their record then overwrites.
  TLoadingLevel level(FLoading);
  if (AEmpty) Clear();
  // A count of zero or less reads no records.
  int32_t count = Stream.ReadValue<int32_t>();
  for (int32_t i = 0; i < count; ++i) {
    std::string className = ReadString(Stream);
    // The control is created with FParent as its parent; the list itself does not add it here.
    TPHXControl* control = TPHXControlFactory::CreateControl(className, FEngine, FParent);
    if (!control) {
      throw platform::Exception("Failed to create control\rUnregistered controll class: " + className);
    }
    control->LoadFromStream(Stream);
    // Controls appended to existing content are marked unsaveable, so SaveToStream leaves them
    // out.
    if (!AEmpty) control->SetSaveable(false);
  }
}

void TPHXControlList::SaveToStream(TStream& Stream) {
  // Counts only saveable controls, matching the records written below, so a reader's loop reads
  // exactly these.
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
  // Reading a file replaces the list's contents.
  ReadFromFile(FileName, fmOpenRead | fmShareDenyNone, [this](TStream& file) { LoadFromStream(file, true); });
}

void TPHXControlList::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// ---- TPHXContainer ----------------------------------------------------------------------------

TPHXContainer::TPHXContainer(TPHXGuiEngine* AEngine, TPHXContainer* AParent) : TPHXControl(AEngine, AParent) {
  // The child list reports additions and removals to this container.
  FControls = std::make_unique<TPHXControlList>(AEngine, this);
  FMargins = std::make_unique<TPHXRecti>();
}

TPHXContainer::~TPHXContainer() {
  // FControls is moved out first, so it is null while the children are freed, and the null checks
  // in the children's destructors and in Update, Resized, Transform and SetSkin skip it.
  // SetParent(nullptr) keeps Clear from notifying a container that is being destroyed.
  std::unique_ptr<TPHXControlList> controls = std::move(FControls);
  controls->SetParent(nullptr);
  controls.reset();
}

void TPHXContainer::Clear() {
  if (FControls) FControls->Clear();
}

int32_t TPHXContainer::GetClientWidth() const {
  // Size minus margins, truncated: a width of 100.5 with margins of 5 and 5 gives 90.
  return static_cast<int32_t>(FSize.X - FMargins->GetLeft() - FMargins->GetRight());
}

int32_t TPHXContainer::GetClientHeight() const {
  return static_cast<int32_t>(FSize.Y - FMargins->GetTop() - FMargins->GetBottom());
}

void TPHXContainer::Resized() {
  TPHXControl::Resized();
  if (!FControls) return;
  // Each child re-measures its anchors against the new size.
  for (TPHXControl* c : FControls->GetList()) c->ApplyAnchor();
}

void TPHXContainer::Update(float FrameTime) {
  TPHXControl::Update(FrameTime);
  if (!FControls) return;
  // The children as the pass found them: one that moves itself to the front or back, or leaves,
  // during its own update moves no other child out of the pass; one freed is passed over (a new
  // control made in its memory has another serial), and one added waits for the next pass.
  struct TListed {
    TPHXControl* Control;
    uint64_t Serial;
  };
  std::vector<TListed> children;
  children.reserve(static_cast<size_t>(FControls->GetCount()));
  for (TPHXControl* child : FControls->GetList()) children.push_back({child, child->GetSerial()});
  for (size_t i = 0; i < children.size(); ++i) {
    const TListed& listed = children[i];
    // Fast path: a child still at its old index needs no search.
    const bool inPlace =
        int32_t(i) < FControls->GetCount() && FControls->GetItem(int32_t(i)) == listed.Control;
    // A child found nowhere in the list has left it or been freed, so its pointer is not touched.
    if (!inPlace && FControls->IndexOf(listed.Control) < 0) continue;
    // Only a listed child is alive, so only then may its serial be read.
    if (listed.Control->GetSerial() != listed.Serial) continue;
    listed.Control->Update(FrameTime);
  }
}

void TPHXContainer::Render(TPHXGuiRenderer* Renderer) {
  TPHXControl::Render(Renderer);
  // The grid hook draws over the container itself but under its children.
  if (FEngine->GetOnRenderGrid()) FEngine->GetOnRenderGrid()(Renderer, this);
  // Iterates a copy, so a child that changes the list while rendering does not break the loop.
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
    // Depth first: each container's name is followed by the names of its descendants.
    if (auto* container = dynamic_cast<TPHXContainer*>(c)) container->ListControls(AList);
  }
}

void TPHXContainer::Loaded() {
  TPHXControl::Loaded();
  for (TPHXControl* c : FControls->GetList()) c->Loaded();
  // Runs only after every descendant's Loaded.
  zgl::timer_Reset();
}

bool TPHXContainer::BeforeSave() {
  bool result = TPHXControl::BeforeSave();
  // The child call comes first, so every child runs BeforeSave even once result is already true.
  for (TPHXControl* c : FControls->GetList()) result = c->BeforeSave() || result;
  return result;
}

void TPHXContainer::LoadFromStream(TStream& Stream) {
  // Record order is the control's own fields, then margins, then children; SaveToStream writes the
  // same order.
  TPHXControl::LoadFromStream(Stream);
  FMargins->LoadFromStream(Stream);
  FControls->LoadFromStream(Stream, true);
  // Anchors are applied once the children exist.
  Resized();
}

void TPHXContainer::SaveToStream(TStream& Stream) {
  TPHXControl::SaveToStream(Stream);
  FMargins->SaveToStream(Stream);
  FControls->SaveToStream(Stream);
}

TPHXControl* ComponentAtIn(const TPHXControlList& Children, const TVector2f& Point,
                           TPHXControl* AComponentSelected, TPHXControl* AComponentIgnore) {
  // Walks last to first, so the topmost child is hit first.
  for (int32_t i = Children.GetCount() - 1; i >= 0; --i) {
    TPHXControl* child = Children[i];
    if (child == AComponentIgnore) continue;
    // The selected control is hit-tested even while hidden.
    if (!child->GetVisible() && child != AComponentSelected) continue;
    if (!child->GetFocusable()) continue;
    // A container's children are tried before the container's own shape, so a child wins over its
    // parent.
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
  // In design mode the raw mouse position is used even for camera containers; the integer
  // arguments are not read.
  const TVector2f point =
      FUseCamera && !FEngine->DesignMode() ? FEngine->GetMousePosCamera() : FEngine->GetMousePos();
  return ComponentAtIn(*FControls, point, AComponentSelected, AComponentIgnore);
}

TPHXControl* TPHXContainer::ComponentByName(const std::string& AName) const {
  for (TPHXControl* c : FControls->GetList()) {
    // Pre-order: a control is matched before its own children, and dead controls are passed over
    // while their children are still searched.
    if (!c->GetisDead() && SameTextAscii(c->GetName(), AName)) return c;
    if (auto* container = dynamic_cast<TPHXContainer*>(c)) {
      if (TPHXControl* found = container->ComponentByName(AName)) return found;
    }
  }
  return nullptr;
}

TPHXControl* TPHXContainer::ComponentByPath(const std::string& AName, int32_t Offset) const {
  // Offset is 1-based. For example, "Panel.Button" finds "Panel" here, then recurses with Offset
  // dot + 2 = 7, so start 6 reads "Button".
  const size_t start = Offset > 0 ? static_cast<size_t>(Offset - 1) : 0;
  if (start > AName.size()) return nullptr;
  const size_t dot = AName.find('.', start);
  TPHXControl* child =
      FControls->Find(AName.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
  // On the last segment the match, or null, is the result.
  if (dot == std::string::npos) return child;
  auto* container = dynamic_cast<TPHXContainer*>(child);
  // A segment that names a non-container ends the search with null.
  return container ? container->ComponentByPath(AName, static_cast<int32_t>(dot + 2)) : nullptr;
}

TPHXControl* TPHXContainer::ComponentByType(const std::string& AType) const {
  for (TPHXControl* c : FControls->GetList()) {
    // Matches the class name ASCII case-insensitively, depth first, skipping dead controls.
    if (!c->GetisDead() && SameTextAscii(c->GetClassName(), AType)) return c;
    if (auto* container = dynamic_cast<TPHXContainer*>(c)) {
      if (TPHXControl* found = container->ComponentByType(AType)) return found;
    }
  }
  return nullptr;
}

void TPHXContainer::ComponentsByType(const std::string& AType, std::vector<TPHXControl*>& AList) const {
  for (TPHXControl* c : FControls->GetList()) {
    // A control also matches when its parent class name equals AType.
    const bool matches = !c->GetisDead() && (SameTextAscii(c->GetClassName(), AType) ||
                                             SameTextAscii(c->GetClassParentName(), AType));
    if (matches) {
      AList.push_back(c);
    } else if (auto* container = dynamic_cast<TPHXContainer*>(c)) {
      container->ComponentsByType(AType, AList);
    }
  }
}

namespace {

// The first living control of that name, searching each container met before it, takes AControl
// in its place; true once done. The new control leaves the list it was in, and the replaced one,
// which its list owned, is freed: a control is never in two lists, none is lost, and one control
// replaces one.
bool ReplaceByName(TPHXContainer& Container, const std::string& AName, TPHXControl* AControl) {
  TPHXControlList& list = *Container.GetControls();
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    TPHXControl* c = list.GetItem(i);
    if (!c->GetisDead() && SameTextAscii(c->GetName(), AName)) {
      // A null AControl, or the control itself, counts as found and changes nothing.
      if (AControl && AControl != c) {
        // TakePlaceOf detaches c from its list first, so deleting it leaves the list as it now
        // stands.
        AControl->TakePlaceOf(c);
        delete c;
      }
      return true;
    }
    auto* container = dynamic_cast<TPHXContainer*>(c);
    if (container && ReplaceByName(*container, AName, AControl)) return true;
  }
  return false;
}

}  // namespace

void TPHXContainer::SetComponentByName(const std::string& AName, TPHXControl* AControl) {
  ReplaceByName(*this, AName, AControl);
}

// ---- TPHXControlFactory -----------------------------------------------------------------------

namespace {
std::unique_ptr<std::vector<TPHXControlFactoryItem>> ControlFactoryList;
}

void TPHXControlFactory::Initialize() {
  // The registry is created on first use, so Add works even before Initialize is called.
  if (!ControlFactoryList) ControlFactoryList = std::make_unique<std::vector<TPHXControlFactoryItem>>();
}

// Drops every registration; a later List() starts with an empty registry.
void TPHXControlFactory::Finalize() { ControlFactoryList.reset(); }

void TPHXControlFactory::Add(const std::string& AName, const TPHXControlClass& AControl) {
  // Duplicate names are kept, and CreateControl uses the first one.
  List().push_back({AName, AControl});
}

TPHXControl* TPHXControlFactory::CreateControl(const std::string& AClassName, TPHXGuiEngine* AEngine,
                                               TPHXContainer* AParent) {
  for (const TPHXControlFactoryItem& item : List()) {
    // The first registration with a matching name (ASCII case-insensitive) wins; the result is
    // null when none matches.
    if (SameTextAscii(item.Name, AClassName)) return item.Control(AEngine, AParent);
  }
  return nullptr;
}

int32_t TPHXControlFactory::Count() { return static_cast<int32_t>(List().size()); }

std::vector<TPHXControlFactoryItem>& TPHXControlFactory::List() {
  Initialize();
  return *ControlFactoryList;
}

}  // namespace phxGuiEngine
